#pragma once

#include <atomic>

namespace kavro::test
{
// While set, this process's chmod or chown calls (and their f-, l- and -at forms) fail with
// EPERM, as on a drive mounted for everyone (FAT, exFAT, NTFS) or one that reports another
// owner. Linking RefusedSystemCalls.cpp into a test program puts these calls in front of the C
// library's for the whole program; while unset they pass straight through to it.
struct RefusedSystemCalls
{
    static std::atomic<bool> chmod, chown;
    static std::atomic<int> chmodCalls; // every chmod call, refused or not

    RefusedSystemCalls() = default;
    ~RefusedSystemCalls()
    {
        chmod = false;
        chown = false;
    }
};
} // namespace kavro::test
