#pragma once

#include "TempHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace kavro::test
{
// Points HOME, for its lifetime, at a home folder whose name is not UTF-8 (a Latin-1 "é"), alone
// in a new folder of its own, and removes both afterwards.
class Latin1Home
{
public:
    Latin1Home() : home (parent.folder() / name)
    {
        std::filesystem::create_directory (home);
        setenv ("HOME", home.c_str(), 1);
    }

    // Kavro keeps no files there: the home folder holds no folder of Kavro's (the desktop's own
    // tools may cache there), and nothing appears beside it, such as a name with a TAB for the
    // letter.
    void expectNoFilesOfKavros() const
    {
        EXPECT_FALSE (std::filesystem::exists (home / ".config"));
        std::vector<std::string> beside;
        for (const auto& entry : std::filesystem::directory_iterator (parent.folder()))
            beside.push_back (entry.path().filename().string());
        EXPECT_EQ (beside, std::vector<std::string> { name });
    }

private:
    static constexpr const char* name = "jos\xe9";
    const TempHome parent; // gives HOME back and removes the folders at the end
    const std::filesystem::path home;
};
} // namespace kavro::test
