/*
 * Defines the C library's chmod and chown functions anew, so that a test can make them fail on
 * demand. Each definition passes its arguments to a shared helper that reads a static switch and
 * either reports a refusal or forwards to the real function. The chmod family takes one more step
 * on the way, which counts the call.
 */
#include "RefusedSystemCalls.h"

#include <cerrno>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavro::test
{
std::atomic<bool> RefusedSystemCalls::chmod { false }, RefusedSystemCalls::chown { false };
std::atomic<int> RefusedSystemCalls::chmodCalls { 0 };
} // namespace kavro::test

namespace
{
using Switches = kavro::test::RefusedSystemCalls;

template <typename Function>
Function* next (const char* name)
{
    // RTLD_NEXT starts the search after the object holding this code. A default lookup could find
    // the definition below again and recurse without end.
    return reinterpret_cast<Function*> (dlsym (RTLD_NEXT, name));
}

// Runs the C library's call unless the switch refuses it.
template <typename Function, typename... Args>
int passOrRefuse (const std::atomic<bool>& refuse, const char* name, Args... args)
{
    if (refuse)
    {
        // Callers see what a real failure gives them: -1 with the reason in errno.
        errno = EPERM;
        return -1;
    }
    return next<Function> (name) (args...);
}

template <typename Function, typename... Args>
int countedChmod (const char* name, Args... args)
{
    ++Switches::chmodCalls;
    return passOrRefuse<Function> (Switches::chmod, name, args...);
}
} // namespace

// C linkage keeps the names unmangled, so that calls by these names bind here. Signatures must
// stay those of the system headers.
extern "C"
{
int chmod (const char* path, mode_t mode) noexcept { return countedChmod<int (const char*, mode_t)> ("chmod", path, mode); }
int fchmod (int fd, mode_t mode) noexcept { return countedChmod<int (int, mode_t)> ("fchmod", fd, mode); }
int fchmodat (int dir, const char* path, mode_t mode, int flags) noexcept
{
    return countedChmod<int (int, const char*, mode_t, int)> ("fchmodat", dir, path, mode, flags);
}

int chown (const char* path, uid_t uid, gid_t gid) noexcept
{
    return passOrRefuse<int (const char*, uid_t, gid_t)> (Switches::chown, "chown", path, uid, gid);
}
int fchown (int fd, uid_t uid, gid_t gid) noexcept
{
    return passOrRefuse<int (int, uid_t, gid_t)> (Switches::chown, "fchown", fd, uid, gid);
}
int lchown (const char* path, uid_t uid, gid_t gid) noexcept
{
    return passOrRefuse<int (const char*, uid_t, gid_t)> (Switches::chown, "lchown", path, uid, gid);
}
int fchownat (int dir, const char* path, uid_t uid, gid_t gid, int flags) noexcept
{
    return passOrRefuse<int (int, const char*, uid_t, gid_t, int)> (Switches::chown, "fchownat", dir, path, uid, gid, flags);
}
}
