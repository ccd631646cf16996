#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The Standalone's settings file (~/.config/Kavro.settings), held in JUCE's PropertiesFile for
// JUCE's Standalone holder, but never written by it: its save moves a file over the old one
// without checking that every byte reached it, so a full disk or a quota would leave a cut-short
// file that the next start must set aside. This class writes the file itself, through the
// plug-in's checked write, a few seconds after each change and once more when it goes. A write
// that fails leaves the old file as it was and the values in memory, to be written at the next
// save, and logs the file and the system's reason.
class StandaloneSettingsFile final : private juce::ChangeListener,
                                     private juce::Timer
{
public:
    static constexpr int defaultSaveDelayMs = 3000;

    // Reads the file, which must have passed StandaloneSettings::findFault.
    explicit StandaloneSettingsFile (const juce::File& file, int saveDelayMs = defaultSaveDelayMs);
    // Writes what is not written yet, the last write of the file.
    ~StandaloneSettingsFile() override;

    juce::PropertiesFile& getValues() noexcept { return values; }

    // Writes the file when a value changed since the last whole write; false when that write failed.
    bool save();

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void timerCallback() override;

    const int saveDelayMs;
    juce::PropertiesFile values;

    JUCE_DECLARE_NON_COPYABLE (StandaloneSettingsFile)
};
