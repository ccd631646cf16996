// The Standalone application: JUCE's own Standalone application, except that the saved settings
// are checked before JUCE's holder reads them (StandaloneSettings) and written only whole
// (StandaloneSettingsFile), that the plug-in's state is saved however it ends, signals
// included (StandaloneQuitSignals), and that without a display it says so and ends. Compiled
// into the Standalone target only, which defines JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP.
#include "StandaloneQuitSignals.h"
#include "StandaloneSettings.h"
#include "StandaloneSettingsFile.h"
#include "stateformat/UserConfigFolder.h"

#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include <cstdlib>

namespace
{
// Why there is no display to show the window on, or an empty text when there is one.
juce::String missingDisplay()
{
    if (! juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        return {};
    const auto* name = std::getenv ("DISPLAY");
    if (name == nullptr || *name == 0)
        return "Kavro cannot start: DISPLAY is unset, so there is no display to show its window on.";
    return "Kavro cannot start: the display \"" + juce::String (name) + "\" cannot be opened.";
}

class KavroStandaloneApp final : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return JucePlugin_Name; }
    const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String&) override
    {
        // JUCE asks gsettings for the desktop's scale and theme, and its dconf backend keeps a
        // cache in the home folder, making the folder when it is missing: where Kavro keeps no
        // files, gsettings keeps none either.
        const auto folder = userConfigFolder();
        if (folder == juce::File())
            setenv ("GSETTINGS_BACKEND", "memory", 0);

        // Nothing is made, read or written without a window to show.
        if (const auto why = missingDisplay(); why.isNotEmpty())
        {
            juce::Logger::writeToLog (why);
            setApplicationReturnValue (1);
            quit();
            return;
        }

        quitSignals = std::make_unique<StandaloneQuitSignals> ([this] { systemRequestedQuit(); });

        // Without a folder for per-user files, or with a file that cannot be moved aside, the
        // settings live in memory only.
        if (const auto settingsFile = folder.getChildFile (getApplicationName() + ".settings");
            folder != juce::File() && StandaloneSettings::keepFaultyFileAside (settingsFile))
            settings = std::make_unique<StandaloneSettingsFile> (settingsFile);

        mainWindow = std::make_unique<juce::StandaloneFilterWindow> (
            getApplicationName(),
            juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
            settings != nullptr ? &settings->getValues() : nullptr, false);
        mainWindow->setVisible (true);
    }

    // Every way out ends here, so the plug-in's state is saved here, while the window still holds
    // it; the window's going adds its position and the audio set-up, and the settings file is then
    // written a last time. The quit signals are let go only after that: until then another one
    // is part of the same request, or ends a shutdown that hangs.
    void shutdown() override
    {
        if (mainWindow != nullptr)
            mainWindow->pluginHolder->savePluginState();

        mainWindow = nullptr;
        settings = nullptr;
        quitSignals = nullptr;
    }

    void systemRequestedQuit() override
    {
        if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
        {
            juce::Timer::callAfterDelay (100, []
            {
                if (auto* app = juce::JUCEApplicationBase::getInstance())
                    app->systemRequestedQuit();
            });
        }
        else
        {
            quit();
        }
    }

private:
    std::unique_ptr<StandaloneQuitSignals> quitSignals;
    std::unique_ptr<StandaloneSettingsFile> settings;
    std::unique_ptr<juce::StandaloneFilterWindow> mainWindow;
};
} // namespace

juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication() { return new KavroStandaloneApp(); }
