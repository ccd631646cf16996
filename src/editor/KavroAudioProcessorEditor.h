#pragma once

#include "dialogs/DialogOwner.h"
#include "editor/AaxAutomationEditor.h"
#include "editor/InfoPanelDismissLayer.h"
#include "editor/InfoPanelToggleButton.h"
#include "editor/KavroGRBar.h"
#include "editor/KavroLEDBar.h"
#include "editor/QorUiShortcuts.h"
#include "presets/PresetListCache.h"
#include "presets/PresetStepper.h"
#include "processor/MessageThreadPoller.h"
#include "rescale/JoinedUnderlay.h"
#include "ui/AnimatedKavroTextButton.h"
#include "ui/BarButton.h"
#include "ui/EphemeralOverlay.h"
#include "ui/GritBackgroundLayer.h"
#include "ui/InfoPanel.h"
#include "ui/InteractiveSlider.h"
#include "ui/KavroButtonLAF.h"
#include "ui/KavroKnobLAF.h"
#include "ui/KavroLookAndFeel.h"
#include "ui/KavroSmallWhiteKnobLAF.h"
#include "ui/KavroThumbLAF.h"
#include "ui/QorvaneHitboxLNF.h"
#include "ui/TransparentCalloutLaf_Global.h"

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <optional>

class KavroAudioProcessor;
class PresetManager;
struct PresetNotice;

// The plug-in's window content: one fixed 800 x 480 surface that the rescale shell shows
// scaled. It owns every control, the looks and images they draw with, the parameter
// attachments and the dialogs shown over it, and follows the processor's state.
class KavroAudioProcessorEditor : public qorAaxAutomation::Editor,
                                  public QorDialog::DialogOwner,
                                  public juce::ComponentListener,
                                  public juce::Button::Listener,
                                  public juce::ChangeListener,
                                  public juce::AudioProcessorValueTreeState::Listener,
                                  public juce::AsyncUpdater
{
public:
    explicit KavroAudioProcessorEditor (KavroAudioProcessor&);
    ~KavroAudioProcessorEditor() override;

    static constexpr int designWidth = 800, designHeight = 480;
    // The header strip that the bypass veil leaves uncovered.
    static constexpr int headerHeight = 64;

    void paint (juce::Graphics&) override {}
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;
    // The ids of EditorCommands; any other does nothing.
    void handleCommandMessage (int commandId) override;

    // Any thread: hands bypass, grit and the choice buttons to handleAsyncUpdate.
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    // Every bar button of the header and the panels.
    void buttonClicked (juce::Button*) override;
    void handleAsyncUpdate() override;
    void componentVisibilityChanged (juce::Component&) override;
    void componentBeingDeleted (juce::Component&) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    // Feedback and layering, message thread only.
    void refreshOverlayOrder() override;
    void dismissPresetCallout() override;
    void dismissStateContextMenu();
    void releasePresetBarHover();
    void clearMenuHoverLocks();
    void updateModeButton (int value);
    void updateSafeLimiterButton (int value);
    void updateClampLinkButton();
    void updateOffSoftRoundButton (BarButton& button, const juce::String& label, int mode);
    void updateSvTptButton();
    void applyGritTextColours (bool gritOn);
    void startToggleFlash (EphemeralOverlay& overlay);
    void updateShortcutsButton();

    // Commands, message thread only.
    void toggleAdvancedPanel();
    void toggleInfoPanel();
    // The white flash over a bar button, in its parent with its corners: pulses times.
    void startClickFlash (BarButton& button, int pulses);

    // Presets, message thread only: the list, the name display, load, the browser, save, delete.
    void rebuildPresetListCache();
    void refreshPresetLabel();
    // False when the preset could not be loaded (the user has been told).
    bool loadPresetByName (const juce::String& key);
    void togglePresetCallout();
    void showPresetCalloutMenu();
    void doSavePreset();
    void savePresetWithName (const juce::String& name);
    void confirmAndDeleteCurrent();

    // The A/B slot menu and its four actions; a slot above 0 is B.
    void showStateContextMenuForSlot (int slot, BarButton& button);
    void copySlotToOther (int from, int to);
    void copySlotState (int slot);
    void pasteStateIntoSlot (int slot);
    void resetSlotToDefault (int slot);
    // Two white pulses over A (0) or B (1); any other value: the slot that is not active.
    void flashStateSlot (int slot);

    Qorvane::rt::MessageThreadPoller rtAsync { [this] { handleAsyncUpdate(); } };

    PresetManager* presetManager = nullptr;
    PresetListCache presetListCache;
    // Previous and next pass a preset that failed to load.
    PresetStepper presetStepper;
    // Category to expanded, kept for every browser this editor opens.
    std::map<juce::String, bool> presetCategoryExpanded;
    // Millisecond-counter time before which a toggle does not reopen the browser.
    juce::uint32 presetCalloutReopenAfterMs = 0;
    juce::Component::SafePointer<juce::CallOutBox> stateMenuBox;
    std::unique_ptr<TransparentCalloutLaf_Global> calloutLookAndFeel;

    std::atomic<bool> destroying { false };
    KavroAudioProcessor& audioProcessor;

    juce::Image backgroundImage, gritBackgroundImage, knobImage, whiteThumbImage, pinkThumbImage;
    std::unique_ptr<GritBackgroundLayer> gritBackground;
    qorUiShortcuts::Subscription shortcutSubscription;

    std::atomic<bool> bypassPending { false }, bypassPendingValue { false }, gritPending { false },
        gritPendingValue { false }, choiceButtonsPending { false };
    int cachedStateCounter = 0;

    BarButton prevPresetButton, nextPresetButton, presetNameButton, stateAButton, stateBButton,
        advancedToggleButton, bypassButton;

    InfoPanel advancedPanel, extraOptionsPanel;
    BarButton modeButton, safeLimiterButton, clampLinkButton, optionOneButton, optionTwoButton, svTptButton,
        manualButton, websiteButton, shortcutsButton;
    juce::Label versionLabel;

    juce::ComponentAnimator animator;
    std::unique_ptr<QorvaneHitboxLNF> hitboxLookAndFeel;
    InfoPanelDismissLayer infoPanelDismissLayer;
    InfoPanel infoPanel;
    InfoPanelToggleButton infoPanelToggle;

    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    std::unique_ptr<SliderAttachment> inGainAttachment, outGainAttachment, clampCeilAttachment, releaseAttachment,
        hpfAttachment, lpfAttachment;
    std::unique_ptr<ButtonAttachment> warmAttachment, trafoAttachment, tubeAttachment, claraAttachment, gritAttachment,
        fxAttachment, bypassAttachment;

    KavroButtonLAF buttonLookAndFeel;
    AnimatedKavroTextButton warmButton, trafoButton, tubeButton, claraButton, gritButton, fxButton;
    InteractiveSlider inGainSlider, outGainSlider, clampCeilSlider, releaseKnob, hpfKnob, lpfKnob;
    juce::Label inLabel, clampLabel, outLabel, hpfLabel, lpfLabel;
    std::unique_ptr<KavroThumbLAF> whiteThumbLookAndFeel, pinkThumbLookAndFeel;
    std::unique_ptr<KavroKnobLAF> knobLookAndFeel;
    std::unique_ptr<KavroSmallWhiteKnobLAF> smallKnobLookAndFeel;

    bool extraOptionsVisible = false;
    KavroLEDBar levelMeter;
    KavroGRBar gainReductionMeter;
    KavroLookAndFeel mainLookAndFeel;

    EphemeralOverlay bypassOverlay, loadFlashOverlay, clickFlashOverlay;
    std::array<EphemeralOverlay, 6> toggleFlashOverlays;
    bool lastBypassState = false;
    qorRescale::JoinedUnderlay joinedUnderlay;

    // Children and groups in the orders the editor walks them.
    std::array<BarButton*, 7> headerButtons() noexcept;
    std::array<BarButton*, 9> panelButtons() noexcept;
    std::array<AnimatedKavroTextButton*, 6> stageToggles() noexcept;
    std::array<InteractiveSlider*, 6> sliders() noexcept;

    // Construction helpers shared by the areas of the editor.
    std::unique_ptr<ButtonAttachment> attachButton (juce::AudioProcessorValueTreeState&, const juce::String& parameterID,
                                                    juce::Button&);
    std::unique_ptr<SliderAttachment> attachSlider (juce::AudioProcessorValueTreeState&, const juce::String& parameterID,
                                                    juce::Slider&);
    void attachFlashOverlay (juce::Button& button, EphemeralOverlay& overlay);
    void styleValueLabel (juce::Colour textColour, juce::Label& label);
    void setUpFilterKnob (InteractiveSlider& knob);
    void styleFilterLabel (juce::Label& label, const juce::String& text);

private:
    bool isOnMessageThreadElsePost (void (KavroAudioProcessorEditor::*method)());
    void loadImagesAndLooks();
    void setUpBackground();
    void setUpHeader();
    void setUpOverlays();
    void setUpPanels();
    void setUpInfoPanel();
    void setUpVersionLabel();
    void setUpStageToggles();
    void setUpFadersAndKnob();
    void setUpCaptions();
    void showInitialBypass();
    void showInitialGrit();
    void setUpJoinedUnderlay();
    void readChoiceButtons();
    void registerParameterListeners();
    void removeParameterListeners();
    void connectCommands();
    void disconnectCommands();
    void setUpPresetNameClick();
    void setUpStateMenuClicks();

    void layOutHeader();
    void layOutPanels();
    void layOutMainControls();

    void stepPreset (int direction);
    void selectSlot (int slot);
    void showActiveSlot();
    void cycleOption (std::atomic<int>& option, BarButton& button, const juce::String& label);
    void clickChoiceButton (juce::Button& button);
    void toggleExtraOptions();
    void flashToggle (juce::Button& toggle, EphemeralOverlay& overlay);
    // The current choice index of a parameter, or nothing when the tree lacks it.
    std::optional<int> currentChoice (const char* parameterID) const;
    // Sets a parameter, in real units, as one touch for the host: begin, set, end.
    void setParameterAsGesture (const char* parameterID, float value);
    // Switches an on/off parameter as one touch; nothing when the tree lacks it.
    void flipParameter (const char* parameterID);

    void showBypassVeil (bool on);
    void raiseTopDialog();
    void showLoadedPreset();
    void showNotice (const PresetNotice& notice);
    void lockPresetBarHover();
    void answerSaveDialog (int result, const juce::String& typedName);
    void deleteConfirmedPreset (const juce::String& key);
    void showChangedSlot (int slot);
    void cancelAnimations();
    void tagForGestureCapture (juce::Component& control, const juce::String& parameterID);
    // Neither takes the keyboard focus nor moves it on a click (a button that does not want the
    // focus would otherwise hand it to the editor, out of a dialog's text field).
    static void leaveFocusAlone (juce::Component& control);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KavroAudioProcessorEditor)
};
