// Temporary file names taken on several threads at once, as hosts build instances side by side,
// and in two processes at once: every writer gets a name of its own. Runs under ThreadSanitizer in
// the sanitizer build too.
#include "ChildProcess.h"
#include "stateformat/SafeFileWrite.h"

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

// Two processes that have each given out as many names, as two hosts freshly started: a forked
// child starts from this process's count and this process takes its names after the child's.
TEST (TemporaryFileNames, WritersInTwoProcessesNeverShareOne)
{
    constexpr int namesEach = 100;
    const auto target = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Drum Bus.qor");
    const auto childList = target.getSiblingFile ("names of the child.txt");

    const auto code = kavro::test::runInChild ([&]
    {
        juce::StringArray names;
        for (int i = 0; i < namesEach; ++i)
            names.add (temporaryFileFor (target).getFullPathName());
        return childList.replaceWithText (names.joinIntoString ("\n")) ? 0 : 1;
    });
    ASSERT_EQ (code, 0);

    juce::StringArray childNames;
    childNames.addLines (childList.loadFileAsString());
    ASSERT_EQ (childNames.size(), namesEach);
    for (int i = 0; i < namesEach; ++i)
    {
        const auto name = temporaryFileFor (target).getFullPathName();
        EXPECT_FALSE (childNames.contains (name)) << name;
    }
}
