#pragma once

#include "stateformat/UserConfigFolder.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <atomic>

// Only the first preset store of a process writes every embedded factory preset.
inline std::atomic<bool> embeddedPresetsWrittenThisProcess { false };
// The outcome of the most recent store construction; the preset browser shows a notice while set.
inline std::atomic<bool> factoryPresetsUpdateFailed { false };

// The preset store on disk: <application data>/Qorvane/<product>/Presets with "Factory" and
// "User". Construction creates the folders and brings the factory presets in line with the
// copies embedded in the plug-in. Without an application-data folder (juce::File()) the store
// keeps no files: its folders are juce::File() too, and it finds, writes and deletes nothing.
class PresetManager
{
public:
    PresetManager (juce::AudioProcessorValueTreeState& state, const juce::String& productName,
                   const juce::File& applicationDataFolder = userConfigFolder());
    ~PresetManager();

    // Whether the most recent store construction of the process left factory presets outdated.
    static bool factoryUpdateFailed() noexcept { return factoryPresetsUpdateFailed.load (std::memory_order_relaxed); }

    // The file a preset key names, or an empty file when the key is not usable. A key typed in
    // other letter case finds a file that exists only in another case (loading and display).
    juce::File resolvePresetFile (const juce::String& key) const;

    // As resolvePresetFile, but only ever the file of exactly the key's letter case: what a
    // delete or a write may reach.
    juce::File resolvePresetFileExactly (const juce::String& key) const;

    // Reads, validates and applies a preset file; false leaves the parameter state untouched.
    bool loadPresetFile (const juce::File& file);

    // The key of every preset file below the presets folder, sorted ignoring letter case.
    juce::StringArray listPresetKeys() const;

    // Appends a "PARAM" child at the parameter's default when the tree has none for it.
    void ensureParamChild (juce::ValueTree& tree, const juce::String& parameterId) const;

    juce::AudioProcessorValueTreeState& valueTreeState;
    const juce::File presetRoot;
    const juce::File factoryDir;
    const juce::File userDir;

    static constexpr const char* manifestFileName = ".Qorvane-shipped-presets-v1.txt";

private:
    // The file's parameter tree, checked and repaired, or an invalid tree when the file is refused.
    juce::ValueTree readPresetTree (const juce::File& file) const noexcept;

    using FileFinder = juce::File (*) (const juce::File& folder, const juce::String& relativePath);
    juce::File resolve (const juce::String& key, FileFinder find) const;

    void installEmbeddedPresets();
    bool syncShippedPresets();
    bool deleteStalePresets (const juce::StringArray& oldPaths, const juce::StringArray& currentPaths);
    juce::File factoryFileFor (const juce::String& shippedPath) const;
    bool isFactoryPresetFile (const juce::File& file) const;

    JUCE_DECLARE_NON_COPYABLE (PresetManager)
};
