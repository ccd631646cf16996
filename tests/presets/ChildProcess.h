#pragma once

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kavro::test
{
// Runs body in a forked child and returns its exit code (-1 when it did not exit normally).
// Restrictions that the body places on itself (lower privileges, a file size limit) end with it.
inline int runInChild (const std::function<int()>& body)
{
    const auto pid = fork();
    if (pid == 0)
        _exit (body());

    int status = 0;
    if (pid < 0 || waitpid (pid, &status, 0) != pid || ! WIFEXITED (status))
        return -1;
    return WEXITSTATUS (status);
}

// As runInChild, for a body that a fault would make hang or read without end: the child is
// killed after the given seconds and gets at most 2 GiB of address space, so such a fault fails
// the test quickly instead of stalling it or exhausting the machine.
inline int runInChildWithin (unsigned int seconds, const std::function<int()>& body)
{
    return runInChild ([&]
    {
        alarm (seconds);
        constexpr rlim_t memoryBytes = rlim_t (2) << 30;
        const rlimit memory { memoryBytes, memoryBytes };
        setrlimit (RLIMIT_AS, &memory);
        return body();
    });
}

// Root may write anywhere, so a refused write is tested as the unprivileged user "nobody".
inline bool becomeUnprivileged()
{
    if (geteuid() != 0)
        return true;
    constexpr uid_t nobody = 65534;
    return setgid (nobody) == 0 && setuid (nobody) == 0;
}

// Any write past this many bytes fails, as on a full disk, until liftFileSizeLimit.
inline bool limitFileSize (rlim_t bytes)
{
    std::signal (SIGXFSZ, SIG_IGN);
    rlimit limit {};
    if (getrlimit (RLIMIT_FSIZE, &limit) != 0)
        return false;
    limit.rlim_cur = bytes;
    return setrlimit (RLIMIT_FSIZE, &limit) == 0;
}

// Writes of any size succeed again, as on a disk with room made.
inline bool liftFileSizeLimit()
{
    rlimit limit {};
    if (getrlimit (RLIMIT_FSIZE, &limit) != 0)
        return false;
    limit.rlim_cur = limit.rlim_max;
    return setrlimit (RLIMIT_FSIZE, &limit) == 0;
}

// No further file can be opened, as when a process has used up its file descriptors.
inline bool limitOpenFiles()
{
    const auto next = dup (0);
    if (next < 0)
        return false;
    close (next);
    const rlimit limit { (rlim_t) next, (rlim_t) next };
    return setrlimit (RLIMIT_NOFILE, &limit) == 0;
}
} // namespace kavro::test
