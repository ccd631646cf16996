/*
 * Builds, lays out and tears down the plug-in's editor. The constructor loads images and looks
 * first, then sets up the layers, header and panels, and registers its parameter listeners before
 * reading the values it shows. resized() places everything in fixed pixel positions, with the
 * header buttons and two of the panels measured from the right edge. The destructor stops incoming
 * work first, then closes boxes and dialogs, cuts callbacks and attachments, and lets go of the
 * look-and-feels last. Small arrays of control pointers let these steps loop over the same groups.
 */
#include "editor/KavroAudioProcessorEditor.h"

#include "editor/ShortcutSwitch.h"
#include "processor/KavroAudioProcessor.h"
#include "resources/EmbeddedResources.h"
#include "ui/EmbeddedFontsLookAndFeel.h"
#include "ui/EmbeddedTypefaces.h"

namespace
{
juce::Image embeddedImage (const char* data, int size)
{
    // The JUCE image cache keeps decoded images for a while, so another editor opened meanwhile
    // can reuse them instead of decoding again.
    return juce::ImageCache::getFromMemory (data, size);
}

juce::Image embeddedImage (const char* data, int size, int width, int height)
{
    auto image = embeddedImage (data, size);
    // An image that could not be decoded is handed back unscaled and still invalid, so callers can
    // test it with isValid().
    return image.isValid() ? image.rescaled (width, height) : image;
}
} // namespace

KavroAudioProcessorEditor::KavroAudioProcessorEditor (KavroAudioProcessor& p)
    : qorAaxAutomation::Editor (p),
      QorDialog::DialogOwner (static_cast<juce::Component&> (*this)),
      audioProcessor (p),
      prevPresetButton ("<", montserratFont (18.0f)),
      nextPresetButton (">", montserratFont (18.0f)),
      presetNameButton ("Default", montserratFont (17.0f)),
      stateAButton ("A", montserratFont (18.0f)),
      stateBButton ("B", montserratFont (18.0f)),
      advancedToggleButton ("+", montserratFont (23.0f)),
      bypassButton ("BYP", montserratFont (18.0f)),
      modeButton ("MODERN", montserratFont (15.0f)),
      safeLimiterButton ("SAFE", montserratFont (15.0f)),
      clampLinkButton ("STEREO", montserratFont (15.0f)),
      optionOneButton ("ONE OFF", montserratFont (15.0f)),
      optionTwoButton ("TWO OFF", montserratFont (15.0f)),
      svTptButton ("SV TPT", montserratFont (15.0f)),
      manualButton ("MANUAL", montserratFont (15.0f)),
      websiteButton ("WEBSITE", montserratFont (15.0f)),
      shortcutsButton ("SHORTCUTS", montserratFont (15.0f)),
      warmButton ("warm"),
      trafoButton ("trafo"),
      tubeButton ("tube"),
      claraButton ("clara"),
      gritButton ("grit"),
      fxButton ("fx"),
      levelMeter (p),
      gainReductionMeter (p)
{
    // JUCE asks only the default look-and-feel for the typeface of a font that names none, so
    // JUCE's own text (a label, a text field, a menu) reaches the embedded faces only through it.
    // Each plug-in binary has a JUCE of its own: this touches no other plug-in in the host.
    EmbeddedFontsLookAndFeel::installAsDefault();

    // The callback captures this editor, so the destructor ends the subscription before anything
    // else; the flag covers a call that comes while the editor is closing.
    joinShortcutSwitch (shortcutSubscription, audioProcessor, [this]
                        {
                            if (! destroying)
                                updateShortcutsButton();
                        });
    updateShortcutsButton();

    tagForGestureCapture (modeButton, ParamIds::mode);
    tagForGestureCapture (safeLimiterButton, ParamIds::safeLimiterMode);
    tagForGestureCapture (clampLinkButton, ParamIds::clampLinkMode);

    // Calls resized() at once, before setUpBackground() has made its layer, which is why resized()
    // tests gritBackground for null.
    setSize (designWidth, designHeight);
    setWantsKeyboardFocus (true);
    setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
    setLookAndFeel (&mainLookAndFeel);

    // The buttons were built with these heights; setting them again repaints them in them.
    for (auto* button : { &prevPresetButton, &nextPresetButton, &stateAButton, &stateBButton, &bypassButton })
        button->setFontHeight (18.0f);
    presetNameButton.font = montserratFont (17.0f);
    presetNameButton.repaint();
    advancedToggleButton.setFontHeight (23.0f);
    for (auto* button : { &modeButton, &safeLimiterButton, &clampLinkButton, &optionOneButton, &optionTwoButton,
                          &svTptButton, &manualButton, &websiteButton })
        button->setFontHeight (15.0f);

    calloutLookAndFeel = std::make_unique<TransparentCalloutLaf_Global>();
    audioProcessor.addChangeListener (this);
    cachedStateCounter = audioProcessor.getStateSlots().getStateChangeCounter();
    // Must be set before the preset list cache is built and the preset label refreshed further
    // down, as both read it.
    presetManager = &audioProcessor.getPresetManager();

    loadImagesAndLooks();
    setUpBackground();
    setUpHeader();
    setUpOverlays();
    setUpPanels();
    setUpInfoPanel();
    connectCommands();

    // A change between here and the first reads below would be lost without the listeners.
    registerParameterListeners();
    readChoiceButtons();
    // Relaxed order is enough here, as only the value itself is used, to choose the button's text.
    updateOffSoftRoundButton (optionOneButton, "ONE", audioProcessor.optionOne.load (std::memory_order_relaxed));
    updateOffSoftRoundButton (optionTwoButton, "TWO", audioProcessor.optionTwo.load (std::memory_order_relaxed));
    updateSvTptButton();
    extraOptionsPanel.setVisible (extraOptionsVisible);
    refreshOverlayOrder();

    setUpVersionLabel();
    addAndMakeVisible (levelMeter);
    addAndMakeVisible (gainReductionMeter);
    setUpStageToggles();
    setUpFadersAndKnob();
    // The label is looked up through the cache, so an invalid cache has to be rebuilt before
    // refreshPresetLabel().
    if (! presetListCache.isValid())
        rebuildPresetListCache();
    refreshPresetLabel();
    setUpPresetNameClick();
    setUpStateMenuClicks();
    showInitialBypass();
    rtAsync.startTimer (16);
    showInitialGrit();
    setUpJoinedUnderlay();
}

// The order matters: sources of new calls stop first, then whatever points at the controls is
// released while the controls still exist, because members are destroyed only after this body
// ends.
KavroAudioProcessorEditor::~KavroAudioProcessorEditor()
{
    shortcutSubscription.unsubscribe();
    rtAsync.stop();
    rtAsync.clearPending();
    // Raised before the boxes and dialogs close, so that a late request to load, save or delete a
    // preset, or to open the state menu, returns without acting.
    destroying = true;

    dismissPresetCallout();
    dismissStateContextMenu();
    closeAllDialogs();

    cancelAnimations();
    cancelPendingUpdate();

    // These handlers capture this editor, so they are cleared before its members begin to go.
    stateAButton.onPopupClick = nullptr;
    stateBButton.onPopupClick = nullptr;
    advancedToggleButton.onClick = nullptr;
    infoPanelToggle.onClick = nullptr;
    disconnectCommands();

    // An attachment detaches from its control when destroyed, so the control must still be alive
    // here. Sliders and buttons need separate loops because their attachments are of different
    // types.
    for (auto* attachment : { &inGainAttachment, &outGainAttachment, &clampCeilAttachment, &releaseAttachment,
                              &hpfAttachment, &lpfAttachment })
        attachment->reset();
    for (auto* attachment : { &warmAttachment, &trafoAttachment, &tubeAttachment, &claraAttachment, &gritAttachment,
                              &fxAttachment, &bypassAttachment })
        attachment->reset();

    // Comes after the attachments are gone, so a value change caused by closing a text box could
    // not reach a parameter through them.
    for (auto* slider : sliders())
        slider->closeInlineEditors();
    // The faders drop their label pointers here, so it does not matter whether labels or faders
    // are destroyed first.
    for (auto* fader : { &inGainSlider, &clampCeilSlider, &outGainSlider })
        fader->valueLabel = nullptr;

    // The state menu's box is given this look-and-feel, so it is freed only after the dismissals
    // above.
    calloutLookAndFeel.reset();
    audioProcessor.removeChangeListener (this);
    removeParameterListeners();

    // JUCE expects no component to be using a look-and-feel when that object is destroyed, so
    // every control lets go before the objects are freed.
    for (auto* toggle : stageToggles())
        toggle->setLookAndFeel (nullptr);
    for (auto* slider : sliders())
        slider->setLookAndFeel (nullptr);
    infoPanelToggle.setLookAndFeel (nullptr);
    // Paints infoPanelToggle, so it is freed only after that button has let go of it.
    hitboxLookAndFeel.reset();
    setLookAndFeel (nullptr);
}

//==============================================================================
std::array<BarButton*, 7> KavroAudioProcessorEditor::headerButtons() noexcept
{
    return { &prevPresetButton, &presetNameButton, &nextPresetButton, &stateAButton, &stateBButton,
             &advancedToggleButton, &bypassButton };
}

std::array<BarButton*, 9> KavroAudioProcessorEditor::panelButtons() noexcept
{
    return { &modeButton, &safeLimiterButton, &clampLinkButton, &optionOneButton, &optionTwoButton, &svTptButton,
             &manualButton, &websiteButton, &shortcutsButton };
}

std::array<AnimatedKavroTextButton*, 6> KavroAudioProcessorEditor::stageToggles() noexcept
{
    // The index is shared with toggleFlashOverlays: layOutMainControls() gives overlay i the
    // bounds of toggle i, so overlay 4 covers the grit button.
    return { &warmButton, &trafoButton, &tubeButton, &claraButton, &gritButton, &fxButton };
}

std::array<InteractiveSlider*, 6> KavroAudioProcessorEditor::sliders() noexcept
{
    // The destructor relies on this list: a slider left out of it would keep its inline editor and
    // its look-and-feel during teardown.
    return { &inGainSlider, &clampCeilSlider, &outGainSlider, &releaseKnob, &hpfKnob, &lpfKnob };
}

//==============================================================================
void KavroAudioProcessorEditor::loadImagesAndLooks()
{
    using namespace EmbeddedResources;
    backgroundImage = embeddedImage (KAVRO_BG_png, KAVRO_BG_pngSize);
    gritBackgroundImage = embeddedImage (KAVRO_BG_GRIT_png, KAVRO_BG_GRIT_pngSize);
    // Scaled once here instead of at each paint. The widths equal those set in
    // layOutMainControls(): 96 for the release knob, 40 for the clamp fader and 72 for the in and
    // out faders.
    knobImage = embeddedImage (KAVRO_KNOB_WHITE_png, KAVRO_KNOB_WHITE_pngSize, 96, 96);
    whiteThumbImage = embeddedImage (KAVRO_SLIDER_WHITE_png, KAVRO_SLIDER_WHITE_pngSize, 40, 40);
    pinkThumbImage = embeddedImage (KAVRO_SLIDER_PINK_png, KAVRO_SLIDER_PINK_pngSize, 72, 40);

    // Each rectangle covers the whole scaled image, so it has to change together with the sizes
    // above.
    whiteThumbLookAndFeel = makeThumbLookAndFeel (whiteThumbImage, { 0, 0, 40, 40 });
    pinkThumbLookAndFeel = makeThumbLookAndFeel (pinkThumbImage, { 0, 0, 72, 40 });
    knobLookAndFeel = std::make_unique<KavroKnobLAF>();
    knobLookAndFeel->knobImage = knobImage;
    smallKnobLookAndFeel = std::make_unique<KavroSmallWhiteKnobLAF>();
    // Kept at its own size, unlike the images above, because this overload does no scaling.
    smallKnobLookAndFeel->knobImage = embeddedImage (ZAFT_KNOB_WHITE_png, ZAFT_KNOB_WHITE_pngSize);
    hitboxLookAndFeel = std::make_unique<QorvaneHitboxLNF>();
}

void KavroAudioProcessorEditor::setUpBackground()
{
    gritBackground = std::make_unique<GritBackgroundLayer>();
    // Being opaque, the layer spares JUCE from painting what lies behind it, so it has to fill its
    // whole area itself.
    gritBackground->setOpaque (true);
    gritBackground->setInterceptsMouseClicks (false, false);
    gritBackground->baseImage = backgroundImage;
    gritBackground->overlayImage = gritBackgroundImage;
    // The resized() call made by setSize() came too early for this layer, so it takes its first
    // bounds here.
    gritBackground->setBounds (getLocalBounds());
    addAndMakeVisible (*gritBackground);
    // Sent to the back so that the controls are drawn over it.
    gritBackground->toBack();
}

void KavroAudioProcessorEditor::setUpOverlays()
{
    bypassOverlay.fillColour = juce::Colours::black;
    bypassOverlay.corners.radius = 0.0f;
    loadFlashOverlay.fillColour = juce::Colours::white;
    loadFlashOverlay.corners.radius = 0.0f;

    for (auto* overlay : { &bypassOverlay, &loadFlashOverlay })
    {
        // Clicks go through to the controls below, which stay usable even while the editor is
        // dimmed.
        overlay->setInterceptsMouseClicks (false, false);
        // Added without being made visible, so neither overlay shows until something turns it on.
        addChildComponent (*overlay);
    }

    clickFlashOverlay.setInterceptsMouseClicks (false, false);
}

void KavroAudioProcessorEditor::setUpJoinedUnderlay()
{
    // These are the header buttons that layOutHeader() sets edge to edge, with no gap between
    // them.
    joinedUnderlay.pairs = { { { &prevPresetButton, &presetNameButton },
                               { &presetNameButton, &nextPresetButton },
                               { &stateAButton, &stateBButton } } };
    joinedUnderlay.colour = juce::Colour { 0xff383838u };
    joinedUnderlay.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (joinedUnderlay);
    joinedUnderlay.setBounds (getLocalBounds());
    // JUCE reorders only siblings here, so prevPresetButton must already be a child of this
    // editor.
    joinedUnderlay.toBehind (&prevPresetButton);
}

//==============================================================================
void KavroAudioProcessorEditor::registerParameterListeners()
{
    // Ids the processor does not have are skipped. The ids added here must match those in
    // removeParameterListeners(), or a listener pointer would outlive the editor.
    for (const auto* id : trackedParamIds)
        if (audioProcessor.apvts.getParameter (id) != nullptr)
            audioProcessor.apvts.addParameterListener (id, this);

    if (audioProcessor.apvts.getParameter (ParamIds::bypassOn) != nullptr)
        audioProcessor.apvts.addParameterListener (ParamIds::bypassOn, this);
}

void KavroAudioProcessorEditor::removeParameterListeners()
{
    // No check is needed on this side: JUCE does nothing for an id it does not know.
    for (const auto* id : trackedParamIds)
        audioProcessor.apvts.removeParameterListener (id, this);

    audioProcessor.apvts.removeParameterListener (ParamIds::bypassOn, this);
}

void KavroAudioProcessorEditor::showInitialBypass()
{
    auto* bypass = audioProcessor.apvts.getRawParameterValue (ParamIds::bypassOn);
    if (bypass == nullptr)
        return;

    // The raw parameter is a float, so 0.5 splits it into off (0.0) and on (1.0).
    lastBypassState = bypass->load() > 0.5f;

    // The overlay goes straight to its final look, without a fade, so an editor opened in bypass
    // is dimmed from the start.
    if (lastBypassState)
    {
        bypassOverlay.setAlpha (0.8f);
        bypassOverlay.setVisible (true);
        bypassOverlay.toFront (false);
        // Settles the stacking again after the bypass overlay was moved to the front.
        refreshOverlayOrder();
    }
    else
    {
        bypassOverlay.setAlpha (0.0f);
        bypassOverlay.setVisible (false);
    }
}

void KavroAudioProcessorEditor::showInitialGrit()
{
    auto* grit = audioProcessor.apvts.getRawParameterValue (ParamIds::grit);
    if (grit == nullptr)
        return;

    const bool on = grit->load() > 0.5f;
    // Stops a running fade first, as its next tick could move the opacity set below.
    gritBackground->stopTimer();
    gritBackground->overlayOpacity = on ? 1.0f : 0.0f;
    gritBackground->repaint();
    applyGritTextColours (on);
}

//==============================================================================
void KavroAudioProcessorEditor::resized()
{
    const auto area = getLocalBounds();
    joinedUnderlay.setBounds (area);
    joinedUnderlay.repaint();
    if (gritBackground != nullptr)
        gritBackground->setBounds (area);
    infoPanelDismissLayer.setBounds (area);

    layOutHeader();
    layOutPanels();
    layOutMainControls();
    // Starts below the header, so the bypass button and preset controls are not dimmed. The lower
    // limit of 0 keeps the height from going negative when the editor is shorter than the header.
    bypassOverlay.setBounds (0, headerHeight, getWidth(), juce::jmax (getHeight() - headerHeight, 0));

    refreshOverlayOrder();
}

// Chained leftwards from the bypass button; the name fills what is left after "<".
void KavroAudioProcessorEditor::layOutHeader()
{
    constexpr int y = 15, size = 34, gap = 12;
    // At a width of 800, for example, bypass starts at 702, "+" at 656, B at 610, A at 576 and ">"
    // at 530. The name then runs from 206, the right edge of "<", to 530, which makes it 324 wide.
    prevPresetButton.setBounds (172, y, size, size);
    bypassButton.setBounds (getWidth() - 98, y, 50, size);
    advancedToggleButton.setBounds (bypassButton.getX() - gap - size, y, size, size);
    stateBButton.setBounds (advancedToggleButton.getX() - gap - size, y, size, size);
    // No gap is subtracted here, so A and B touch and read as one pair.
    stateAButton.setBounds (stateBButton.getX() - size, y, size, size);
    nextPresetButton.setBounds (stateAButton.getX() - gap - size, y, size, size);
    presetNameButton.setBounds (prevPresetButton.getRight(), y, nextPresetButton.getX() - prevPresetButton.getRight(), size);
}

void KavroAudioProcessorEditor::layOutPanels()
{
    const auto w = getWidth();
    // Leaves 8 pixels to the right edge (232 - 224). The extra options panel ends at w - 248, 16
    // pixels to the left of this one.
    advancedPanel.setBounds (w - 232, 72, 224, 280);
    extraOptionsPanel.setBounds (w - 440, 164, 192, 192);
    // The x values centre 128-wide buttons in their panels: (224 - 128) / 2 = 48 here, (192 - 128)
    // / 2 = 32 for the options, and (240 - 128) / 2 = 56 in the info panel.
    modeButton.setBounds (48, 24, 128, 32);
    clampLinkButton.setBounds (48, 64, 128, 32);
    safeLimiterButton.setBounds (48, 104, 128, 32);
    hpfKnob.setBounds (40, 148, 64, 64);
    lpfKnob.setBounds (120, 148, 64, 64);
    hpfLabel.setBounds (40, 220, 64, 16);
    lpfLabel.setBounds (120, 220, 64, 16);
    versionLabel.setBounds (16, 248, 192, 16);
    optionOneButton.setBounds (32, 24, 128, 32);
    optionTwoButton.setBounds (32, 64, 128, 32);
    svTptButton.setBounds (32, 104, 128, 32);
    infoPanelToggle.setBounds (32, 0, 128, 64);
    infoPanel.setBounds (8, 72, 240, 288);
    manualButton.setBounds (56, 152, 128, 32);
    websiteButton.setBounds (56, 192, 128, 32);
    shortcutsButton.setBounds (56, 232, 128, 32);
}

void KavroAudioProcessorEditor::layOutMainControls()
{
    // The fader centres lie 80 pixels apart, at 77, 157 and 237, and the labels below keep the
    // same spacing.
    inGainSlider.setBounds (41, 96, 72, 336);
    clampCeilSlider.setBounds (137, 96, 40, 336);
    outGainSlider.setBounds (201, 96, 72, 336);
    inLabel.setBounds (32, 412, 96, 32);
    clampLabel.setBounds (112, 412, 96, 32);
    outLabel.setBounds (192, 412, 96, 32);
    releaseKnob.setBounds (312, 128, 96, 96);
    // The stage toggles form a grid of two columns 80 pixels apart and three rows 48 pixels apart.
    warmButton.setBounds (424, 128, 64, 32);
    claraButton.setBounds (504, 128, 64, 32);
    trafoButton.setBounds (424, 176, 64, 32);
    tubeButton.setBounds (504, 176, 64, 32);
    gritButton.setBounds (424, 224, 64, 32);
    fxButton.setBounds (504, 224, 64, 32);

    const auto toggles = stageToggles();
    // Has to follow the setBounds() calls above, since each flash overlay copies the bounds its
    // toggle has just been given.
    for (size_t i = 0; i < toggles.size(); ++i)
        toggleFlashOverlays[i].setBounds (toggles[i]->getBounds());

    gainReductionMeter.setBounds (616, 128, 48, 272);
    levelMeter.setBounds (696, 128, 48, 272);
}
