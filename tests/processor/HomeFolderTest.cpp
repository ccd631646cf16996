// Kavro under home folders it cannot keep files in (one whose name is not UTF-8, one that does not
// exist): it loads, processes and round-trips its state, makes nothing there or beside it, and says
// why in one log line. An existing home folder without ~/.config still gets its files.
#include "common/TempHome.h"
#include "common/Watchdog.h"
#include "presets/ChildProcess.h"
#include "processor/KavroAudioProcessor.h"
#include "stateformat/FaithfulUtf8.h"
#include "stateformat/ParameterIds.h"
#include "stateformat/UserConfigFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>

namespace
{
namespace fs = std::filesystem;

// Every entry below the folder, links not followed, relative to it.
std::set<std::string> entriesBelow (const fs::path& folder)
{
    std::set<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator (folder))
        entries.insert (entry.path().lexically_relative (folder).string());
    return entries;
}

struct LoggedLines : juce::Logger
{
    juce::StringArray lines;
    void logMessage (const juce::String& message) override { lines.add (message); }
};

// As a host uses the plug-in: made, prepared, fed a sine, its state taken and given back.
bool runsLikeAHost()
{
    KavroAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    float peak = 0.0f;
    for (int block = 0; block < 20; ++block)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                buffer.setSample (ch, i, 0.5f * std::sin (0.05f * (float) (block * 512 + i)));
        processor.processBlock (buffer, midi);
        peak = std::max (peak, buffer.getMagnitude (0, 512));
    }

    juce::MemoryBlock state;
    processor.getStateInformation (state);
    auto* gain = processor.getParameters()[0];
    const auto saved = gain->getValue();
    gain->setValueNotifyingHost (saved < 0.5f ? 0.9f : 0.1f);
    processor.setStateInformation (state.getData(), (int) state.getSize());
    return peak > 0.1f && std::isfinite (peak) && gain->getValue() == saved;
}

struct HomeCase
{
    const char* what;
    const char* name;     // the home folder, inside a folder of the test's own
    bool exists;
    const char* logLine;  // what the one log line says; nullptr: no line, and the files are kept
};

const HomeCase homeCases[] {
    { "a name in Latin-1", "jos\xe9", true, "Kavro keeps no files: the home folder's name (HOME) is not UTF-8." },
    { "a home folder that does not exist", "nonexistent", false, "does not exist" },
    { "a name in UTF-8, without ~/.config", "jos\xc3\xa9", true, nullptr },
};
} // namespace

TEST (HomeFolder, KavroKeepsFilesOnlyInAHomeFolderThatExistsAndIsNamedInUtf8)
{
    for (const auto& c : homeCases)
    {
        SCOPED_TRACE (c.what);
        const kavro::test::TempHome parent;
        const auto home = parent.folder() / c.name;
        if (c.exists)
        {
            ASSERT_TRUE (fs::create_directory (home));
        }
        setenv ("HOME", home.c_str(), 1);

        EXPECT_EQ (kavro::test::runInChild ([&]
        {
            LoggedLines log;
            juce::Logger::setCurrentLogger (&log);
            int failure = 0;
            {
                // A path check that recursed or looped without end on the name would stall here.
                const kavro::test::Watchdog watchdog (c.what, std::chrono::seconds (30));
                if (! runsLikeAHost())
                    failure = 1;
                else if ((userConfigFolder() == juce::File()) != (c.logLine != nullptr))
                    failure = 2;
            }
            juce::Logger::setCurrentLogger (nullptr);
            if (failure != 0)
                return failure;
            if (c.logLine == nullptr)
                return log.lines.isEmpty() ? 0 : 3;
            return log.lines.size() == 1 && log.lines[0].contains (c.logLine) ? 0 : 4;
        }), 0);

        if (c.logLine != nullptr)
        {
            // Nothing made there, nor at a mangled name beside it.
            const std::set<std::string> only { c.exists ? std::set<std::string> { c.name } : std::set<std::string>() };
            EXPECT_EQ (entriesBelow (parent.folder()), only);
        }
        else
        {
            EXPECT_TRUE (fs::is_regular_file (home / ".config/Qorvane/Kavro/Presets/Factory/Default.qor"));
        }
    }
}

TEST (HomeFolder, OnlyNamesJuceReadsBackByteForByteCount)
{
    struct Row { const char* bytes; bool faithful; };
    const Row rows[] {
        { "/home/jos\xc3\xa9", true },  { "/home/jos\xe9", false },   { "/home/jos\xe9/x", false },
        { "/home/\xc0\xaf", false },    { "/home/\xe2\x82", false },  { "/home/plain", true },
        { "", true },
    };
    for (const auto& r : rows)
        EXPECT_EQ (isFaithfulUtf8 (r.bytes, std::strlen (r.bytes)), r.faithful) << r.bytes;
}
