// The Standalone application: JUCE's own Standalone application, except that the saved settings
// are checked before JUCE's holder reads them (StandaloneSettings), and that the plug-in's state
// is saved however it ends, signals included (StandaloneQuitSignals). Compiled into the
// Standalone target only, which defines JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP.
#include "StandaloneQuitSignals.h"
#include "StandaloneSettings.h"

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
        appProperties.setStorageParameters (options);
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
        auto* settings = StandaloneSettings::keepFaultyFileAside (settingsFile) ? appProperties.getUserSettings() : nullptr;
        mainWindow = std::make_unique<juce::StandaloneFilterWindow> (
            getApplicationName(),
            juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
            settings, false);
        mainWindow->setVisible (true);
    }

    // Every way out ends here, so the plug-in's state is saved here, while the window still holds
    // it; the settings file is then written once, through a temporary file moved over the old one.
    void shutdown() override
    {
        quitSignals = nullptr; // a signal from now on ends the process at once

        if (mainWindow != nullptr)
            mainWindow->pluginHolder->savePluginState();

        mainWindow = nullptr;
        appProperties.saveIfNeeded();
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
    juce::ApplicationProperties appProperties;
    juce::File settingsFile;
    std::unique_ptr<StandaloneQuitSignals> quitSignals;
    std::unique_ptr<juce::StandaloneFilterWindow> mainWindow;
};
} // namespace

juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication() { return new KavroStandaloneApp(); }
