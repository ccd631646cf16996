// The built VST3 and LV2 bundles, loaded through JUCE's own hosting code as a host loads them.
#include "common/Latin1Home.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <map>
#include <thread>

namespace juce
{
// JUCE's Linux message loop: handles one waiting X event or message; false when none was waiting.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
// JUCE 7's XEmbedComponent, in which the LV2 host holds the plug-in's window, answers a resize of
// that window with an asynchronous call that keeps a plain pointer to itself. A host closes its
// editor only once every waiting event and message is handled, or that call lands on freed memory.
void dispatchUntilIdle()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

struct ExpectedParameter
{
    const char* name;
    const char* defaultText;
};

const ExpectedParameter expectedParameters[] {
    { "Input", "0.00 dB" },  { "Output", "0.00 dB" },     { "Bypass", "Off" },
    { "Clamp", "0.00 dB" },  { "Release", "150 ms" },     { "HPF", "Off" },
    { "LPF", "Off" },        { "Limiter Mode", "Safe" },  { "Channel Mode (ignored in mono)", "Stereo" },
    { "Warm", "Off" },       { "Clara", "Off" },          { "Mode", "Modern" },
    { "Trafo", "Off" },      { "Tube", "Off" },           { "Grit", "Off" },
    { "FX", "Off" },
};

struct FormatCase
{
    const char* label;
    bool canChangeLayout; // JUCE's LV2 wrapper publishes one fixed port set: the stereo default
    std::function<std::unique_ptr<juce::AudioPluginFormat>()> makeFormat;
    std::function<juce::String (juce::AudioPluginFormat&)> locate;
};

std::ostream& operator<< (std::ostream& os, const FormatCase& c) { return os << c.label; }

FormatCase vst3Case()
{
    return { "VST3", true,
             [] { return std::make_unique<juce::VST3PluginFormat>(); },
             [] (juce::AudioPluginFormat&) { return juce::String (KAVRO_VST3_BUNDLE); } };
}

FormatCase lv2Case()
{
    return { "LV2", false,
             [] { return std::make_unique<juce::LV2PluginFormat>(); },
             [] (juce::AudioPluginFormat& format) {
                 format.searchPathsForPlugins (juce::FileSearchPath (KAVRO_LV2_FOLDER), true, false);
                 return juce::String (KAVRO_LV2_URI);
             } };
}

class HostedPlugin : public ::testing::TestWithParam<FormatCase>
{
protected:
    void SetUp() override
    {
        format = GetParam().makeFormat();
        const auto identifier = GetParam().locate (*format);
        juce::OwnedArray<juce::PluginDescription> found;
        format->findAllTypesForFile (found, identifier);
        ASSERT_EQ (found.size(), 1) << identifier;
        description = *found[0];
        instantiate();
    }

    // A new instance in place of the one the test has.
    void instantiate()
    {
        instance.reset();
        juce::String error;
        instance = format->createInstanceFromDescription (description, 48000.0, 512, error);
        ASSERT_NE (instance, nullptr) << error;
    }

    // The host opens the editor, lets it show for a while, and closes it again.
    void openAndCloseTheEditor (int rounds, int showMs)
    {
        for (int round = 0; round < rounds; ++round)
        {
            std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
            ASSERT_NE (editor, nullptr);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (showMs);
            dispatchUntilIdle();
            editor.reset();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        }
    }

    void TearDown() override
    {
        instance.reset();
        format.reset();
    }

    // Runs a stereo or mono sine through the plug-in and returns the largest difference.
    float passThroughError (int channels, const std::function<void()>& oncePrepared = {})
    {
        instance->prepareToPlay (48000.0, 512);
        if (oncePrepared)
            oncePrepared();
        juce::AudioBuffer<float> buffer (channels, 512);
        juce::MidiBuffer midi;

        // A host may restore the plug-in's state as it activates it; the short fade that
        // follows a newly applied state runs over silence here.
        for (int block = 0; block < 4; ++block)
        {
            buffer.clear();
            instance->processBlock (buffer, midi);
        }

        float worst = 0.0f;
        for (int block = 0; block < 40; ++block)
        {
            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < 512; ++i)
                    buffer.setSample (ch, i, input (ch, block * 512 + i));
            instance->processBlock (buffer, midi);
            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < 512; ++i)
                    worst = std::max (worst, std::abs (buffer.getSample (ch, i) - input (ch, block * 512 + i)));
        }
        instance->releaseResources();
        return worst;
    }

    // The plug-in's own parameter of this name. Under LV2 JUCE's host also names the standard
    // enabled port "Bypass": that one is the host's switch, getBypassParameter().
    juce::AudioProcessorParameter* parameterNamed (const juce::String& name) const
    {
        for (auto* p : instance->getParameters())
            if (p->getName (100) == name && (GetParam().canChangeLayout || p != instance->getBypassParameter()))
                return p;
        return nullptr;
    }

    static float input (int channel, int n)
    {
        return 0.5f * std::sin (2.0f * juce::MathConstants<float>::pi * (440.0f + 110.0f * (float) channel) * (float) n / 48000.0f);
    }

    std::unique_ptr<juce::AudioPluginFormat> format;
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};
} // namespace

TEST_P (HostedPlugin, DescribesItselfAsKavroByQorvane)
{
    EXPECT_EQ (description.name, "Kavro");
    EXPECT_EQ (description.manufacturerName, "Qorvane");
    if (GetParam().canChangeLayout)
    {
        EXPECT_EQ (description.version, "1.5.4");
    }
    EXPECT_FALSE (description.isInstrument);
}

TEST_P (HostedPlugin, ShowsTheSixteenParametersWithNamesDefaultsAndTexts)
{
    // VST3 keeps the plug-in's order. LV2 lists parameters by their own order and adds the
    // standard "enabled" port, which JUCE's wrapper maps onto bypassOn and names "Bypass".
    const auto& parameters = instance->getParameters();
    const int lv2EnabledPort = GetParam().canChangeLayout ? 0 : 1;
    ASSERT_EQ (parameters.size(), (int) std::size (expectedParameters) + lv2EnabledPort);

    std::map<juce::String, int> seen;
    for (int i = 0; i < parameters.size(); ++i)
    {
        auto* p = parameters[i];
        const auto name = p->getName (100);
        ++seen[name];
        const auto* expected = std::find_if (std::begin (expectedParameters), std::end (expectedParameters),
                                             [&] (const auto& e) { return name == e.name; });
        ASSERT_NE (expected, std::end (expectedParameters)) << name;
        // LV2 has no text conversion: JUCE's LV2 host prints the port values itself.
        if (! GetParam().canChangeLayout)
            continue;
        EXPECT_EQ (name, expectedParameters[i].name);
        EXPECT_EQ (p->getText (p->getDefaultValue(), 100), expected->defaultText) << name;
        EXPECT_EQ (p->getCurrentValueAsText(), expected->defaultText) << name;
    }
    for (const auto& e : expectedParameters)
        EXPECT_EQ (seen[e.name], juce::String (e.name) == "Bypass" ? 1 + lv2EnabledPort : 1) << e.name;
}

TEST_P (HostedPlugin, AcceptsStereoAndMonoAndRefusesMismatchedLayouts)
{
    using Set = juce::AudioChannelSet;
    auto layoutOf = [] (Set in, Set out) {
        juce::AudioProcessor::BusesLayout l;
        l.inputBuses.add (in);
        l.outputBuses.add (out);
        return l;
    };
    EXPECT_TRUE (instance->checkBusesLayoutSupported (layoutOf (Set::stereo(), Set::stereo())));
    EXPECT_EQ (instance->getTotalNumInputChannels(), 2);
    EXPECT_EQ (instance->getTotalNumOutputChannels(), 2);
    EXPECT_FALSE (instance->checkBusesLayoutSupported (layoutOf (Set::stereo(), Set::mono())));
    if (! GetParam().canChangeLayout)
        return;
    EXPECT_TRUE (instance->setBusesLayout (layoutOf (Set::mono(), Set::mono())));
    EXPECT_EQ (instance->getTotalNumOutputChannels(), 1);
    EXPECT_TRUE (instance->setBusesLayout (layoutOf (Set::stereo(), Set::stereo())));
    EXPECT_EQ (instance->getTotalNumOutputChannels(), 2);
}

TEST_P (HostedPlugin, ReportsNoLatencyAndPassesStereoAndMonoThroughUnchanged)
{
    instance->prepareToPlay (48000.0, 512);
    EXPECT_EQ (instance->getLatencySamples(), 0);
    instance->releaseResources();

    EXPECT_LT (passThroughError (2), 1.0e-6f);
    if (! GetParam().canChangeLayout)
        return;

    using Set = juce::AudioChannelSet;
    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add (Set::mono());
    mono.outputBuses.add (Set::mono());
    ASSERT_TRUE (instance->setBusesLayout (mono));
    EXPECT_LT (passThroughError (1), 1.0e-6f);
}

TEST_P (HostedPlugin, HonoursKavrosBypassAndTheHostsBypassSwitch)
{
    auto* output = parameterNamed ("Output");
    auto* bypass = parameterNamed ("Bypass");
    auto* hostSwitch = instance->getBypassParameter();
    ASSERT_NE (output, nullptr);
    ASSERT_NE (bypass, nullptr);
    ASSERT_NE (hostSwitch, nullptr);

    output->setValue (0.4f); // -6 dB
    EXPECT_GT (passThroughError (2), 0.1f);

    bypass->setValue (1.0f);
    EXPECT_LT (passThroughError (2), 1.0e-6f);
    bypass->setValue (0.0f);
    EXPECT_GT (passThroughError (2), 0.1f);

    // Under VST3 the host's switch is Kavro's Bypass; under LV2 it bypasses on its own and
    // leaves Kavro's Bypass as it was.
    // JUCE's LV2 host makes a new plug-in instance as it prepares, with the ports at their
    // defaults: the switch is moved once the instance is prepared.
    EXPECT_LT (passThroughError (2, [hostSwitch] { hostSwitch->setValue (1.0f); }), 1.0e-6f);
    EXPECT_EQ (bypass->getValue(), GetParam().canChangeLayout ? 1.0f : 0.0f);
}

// A host that opens and closes the editor while audio runs and automation moves parameters:
// the message thread changes what listens to the processor while the audio thread and the
// host's automation reach the plug-in.
TEST_P (HostedPlugin, SurvivesTheEditorOpeningAndClosingWhileAudioRunsAndParametersMove)
{
    instance->prepareToPlay (48000.0, 512);
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };

    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        for (int n = 0; running; n += 512)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 512; ++i)
                    buffer.setSample (ch, i, input (ch, n + i));
            instance->processBlock (buffer, midi);
            ++blocks;
        }
    });

    std::thread automation ([&] {
        juce::Random random (12);
        const auto& parameters = instance->getParameters();
        while (running)
        {
            auto* p = parameters[random.nextInt (parameters.size())];
            p->setValue (random.nextFloat());
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    });

    openAndCloseTheEditor (50, 20);

    running = false;
    audio.join();
    automation.join();
    instance->releaseResources();
    EXPECT_GT (blocks.load(), 50);
}

// A host under a home folder whose name is not UTF-8 loads the plug-in, runs audio through it and
// gives it back the state it saved; Kavro keeps no files there.
TEST_P (HostedPlugin, RunsAndKeepsItsStateUnderAHomeFolderNotNamedInUtf8)
{
    const kavro::test::Latin1Home latin1;
    ASSERT_NO_FATAL_FAILURE (instantiate());

    auto* output = parameterNamed ("Output");
    ASSERT_NE (output, nullptr);
    output->setValue (0.4f); // -6 dB
    EXPECT_GT (passThroughError (2), 0.1f);

    juce::MemoryBlock state, again;
    instance->getStateInformation (state);
    instance->setStateInformation (state.getData(), (int) state.getSize());
    instance->getStateInformation (again);
    EXPECT_EQ (again, state);
    // Under LV2 the host's port holds the value, whatever a restored state says.
    if (GetParam().canChangeLayout)
    {
        output->setValue (0.5f);
        instance->setStateInformation (state.getData(), (int) state.getSize());
        EXPECT_NEAR (output->getValue(), 0.4f, 1.0e-4f);
    }
    instance.reset();
    latin1.expectNoFilesOfKavros();
}

// And opens and closes its editor there.
TEST_P (HostedPlugin, SurvivesTheEditorOpeningUnderAHomeFolderNotNamedInUtf8)
{
    const kavro::test::Latin1Home latin1;
    ASSERT_NO_FATAL_FAILURE (instantiate());
    openAndCloseTheEditor (3, 50);
    instance.reset();
    latin1.expectNoFilesOfKavros();
}

INSTANTIATE_TEST_SUITE_P (Bundles, HostedPlugin, ::testing::Values (vst3Case(), lv2Case()),
                          [] (const ::testing::TestParamInfo<FormatCase>& param) { return std::string (param.param.label); });
