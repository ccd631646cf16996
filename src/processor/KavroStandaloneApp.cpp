// The Standalone application: JUCE's own Standalone application, except that the saved settings
// are checked before JUCE's holder reads them (StandaloneSettings) and written only whole
// (StandaloneSettingsFile), and that the plug-in's state is saved however it ends, signals
// included (StandaloneQuitSignals). Compiled into the Standalone target only, which defines
// JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP.
#include "StandaloneQuitSignals.h"
#include "StandaloneSettings.h"
#include "StandaloneSettingsFile.h"

#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

namespace
{
class KavroStandaloneApp final : public juce::JUCEApplication
{
public:
    KavroStandaloneApp()
    {
        juce::PropertiesFile::Options options;
        options.applicationName = getApplicationName();
        options.filenameSuffix = ".settings";
        options.osxLibrarySubFolder = "Application Support";
        options.folderName = "~/.config";
        settingsFile = options.getDefaultFile();
    }

    const juce::String getApplicationName() override { return JucePlugin_Name; }
    const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String&) override
    {
        quitSignals = std::make_unique<StandaloneQuitSignals> ([this] { systemRequestedQuit(); });

        // A file that cannot be moved aside is not read at all: the settings then live in memory.
        if (StandaloneSettings::keepFaultyFileAside (settingsFile))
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
    juce::File settingsFile;
    std::unique_ptr<StandaloneQuitSignals> quitSignals;
    std::unique_ptr<StandaloneSettingsFile> settings;
    std::unique_ptr<juce::StandaloneFilterWindow> mainWindow;
};
} // namespace

juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication() { return new KavroStandaloneApp(); }
