#include "editor/EditorCallbacks.h"

#include "dialogs/PresetCalloutContent.h"
#include "editor/CallOutLauncher.h"
#include "presets/PresetBrowserRows.h"
#include "presets/PresetKeys.h"
#include "processor/KavroAudioProcessor.h"
#include "ui/AnimationClock.h"

namespace
{
// A click that closed the browser must not open it again at once.
constexpr juce::uint32 reopenGuardMs = 220;
constexpr int gapBelowName = 6;
constexpr int browserFadeInMs = 250;
} // namespace

// A mouse-down on the name opens or closes the browser.
void KavroAudioProcessorEditor::setUpPresetNameClick()
{
    presetNameButton.onClick = [this] { togglePresetCallout(); };
}

void KavroAudioProcessorEditor::togglePresetCallout()
{
    if (destroying)
        return;

    const auto now = AnimationClock::now();

    if (presetCallout != nullptr)
    {
        dismissPresetCallout();
        presetCalloutReopenAfterMs = now + reopenGuardMs;
        return;
    }

    // By the unsigned distance to the guard's end, so the counter's wrap changes nothing.
    const auto wait = presetCalloutReopenAfterMs - now;
    if (wait == 0 || wait > reopenGuardMs)
        showPresetCalloutMenu();
}

void KavroAudioProcessorEditor::showPresetCalloutMenu()
{
    if (destroying)
        return;

    dismissStateContextMenu();

    // Nothing watches the folder: another instance may have saved or deleted since.
    rebuildPresetListCache();
    const auto activeKey = audioProcessor.getStateSlots().getActivePresetKey();

    auto content = std::make_unique<QorDialog::PresetCalloutContent> (
        buildPresetBrowserRows (presetListCache.getEntries(), activeKey), &presetCategoryExpanded,
        whileEditorOpen (this, [] (KavroAudioProcessorEditor& e) { e.dismissPresetCallout(); }),
        whileEditorOpen (this, [] (KavroAudioProcessorEditor& e, const juce::String& key) { e.loadPresetByName (key); }),
        whileEditorOpen (this, [] (KavroAudioProcessorEditor& e) { e.doSavePreset(); }),
        whileEditorOpen (this, [] (KavroAudioProcessorEditor& e) { e.confirmAndDeleteCurrent(); }),
        ! isFactoryPresetKey (activeKey));

    lockPresetBarHover();

    // From the left of "<" to the right of ">", just below the name; as tall as the rows.
    const juce::Point<int> topLeft { prevPresetButton.getX(), presetNameButton.getBottom() + gapBelowName };
    const auto width = juce::jmax (1, nextPresetButton.getRight() - topLeft.x);
    const auto height = content->getHeight();
    content->fixedWidth = width;
    content->setSize (width, height);
    auto* shown = content.get();

    auto& box = launchCallOut (std::move (content), { topLeft.x, topLeft.y, width, 1 }, this);
    if (calloutLookAndFeel != nullptr)
        box.setLookAndFeel (calloutLookAndFeel.get());
    box.setArrowSize (0.0f);
    box.addComponentListener (this);
    box.setSize (width, height);
    box.setTopLeftPosition (topLeft);
    shown->anchorPosition = topLeft;
    shown->hasAnchorPosition = true;

    // JUCE places a call-out again once it has settled; it goes back to the anchor.
    juce::Timer::callAfterDelay (1, [safeBox = juce::Component::SafePointer<juce::CallOutBox> (&box), topLeft]
                                 {
                                     if (safeBox != nullptr)
                                         safeBox->setTopLeftPosition (topLeft);
                                 });

    box.setAlpha (0.0f);
    box.setVisible (true);
    juce::Desktop::getInstance().getAnimator().animateComponent (&box, box.getBounds(), 1.0f, browserFadeInMs, false, 1.0, 1.0);

    presetCallout = &box;
    refreshOverlayOrder();
}

// "<", the name and ">" stay lit while the browser hangs below them.
void KavroAudioProcessorEditor::lockPresetBarHover()
{
    for (auto* button : { &prevPresetButton, &presetNameButton, &nextPresetButton })
    {
        button->getProperties().set ("menuHoverLock", true);
        button->animateHoverTo (1.0f);
    }
}
