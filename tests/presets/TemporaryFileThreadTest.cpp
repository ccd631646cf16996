// Temporary file names taken on several threads at once, as hosts build instances side by side:
// every writer gets a name of its own. Runs under ThreadSanitizer in the sanitizer build too.
#include "presets/SafeFileWrite.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

TEST (TemporaryFileNames, WritersOnSeveralThreadsNeverShareOne)
{
    constexpr int writers = 8, namesEach = 2000;
    const auto target = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Drum Bus.qor");

    std::vector<std::vector<juce::String>> names ((size_t) writers);
    std::vector<std::thread> threads;
    for (auto& own : names)
        threads.emplace_back ([&target, &own]
                              {
                                  for (int i = 0; i < namesEach; ++i)
                                      own.push_back (temporaryFileFor (target).getFullPathName());
                              });
    for (auto& t : threads)
        t.join();

    std::set<juce::String> distinct;
    for (const auto& own : names)
        distinct.insert (own.begin(), own.end());
    EXPECT_EQ (distinct.size(), (size_t) (writers * namesEach));
}
