/*
 * Gives a test a private HOME: the constructor creates the folder and redirects the variable, the
 * destructor deletes the folder and puts the variable back.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace kavro::test
{
// Points HOME at a new empty folder for its lifetime and removes the folder afterwards.
class TempHome
{
public:
    TempHome()
    {
        if (const char* old = std::getenv ("HOME"))
            previous = old;
        std::string pattern = (std::filesystem::temp_directory_path() / "kavro-home-XXXXXX").string();
        // mkdtemp writes the unique name over the X's in place, so the pattern is the real path
        // from here on.
        if (mkdtemp (pattern.data()) == nullptr)
            std::abort();
        path = pattern;
        setenv ("HOME", path.c_str(), 1);
    }

    ~TempHome()
    {
        // With an error code remove_all reports failure without throwing, which would end the
        // program in a destructor.
        std::error_code ignored;
        std::filesystem::remove_all (path, ignored);
        // Empty means that there was no HOME value to restore.
        if (previous.empty())
            unsetenv ("HOME");
        else
            setenv ("HOME", previous.c_str(), 1);
    }

    const std::filesystem::path& folder() const { return path; }

    TempHome (const TempHome&) = delete;
    TempHome& operator= (const TempHome&) = delete;

private:
    std::filesystem::path path;
    std::string previous;
};
} // namespace kavro::test
