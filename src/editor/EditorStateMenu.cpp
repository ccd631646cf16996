#include "editor/EditorCallbacks.h"

#include "dialogs/QorStateMenu.h"
#include "editor/CallOutLauncher.h"
#include "processor/KavroAudioProcessor.h"

// The menu a right-click (or Control-click) on "A" or "B" opens, and its four actions. Each action
// that changes something flashes the slot it changed; one that fails changes nothing and shows
// nothing.
namespace
{
constexpr int menuWidth = 160, menuHeight = 128;
constexpr int raiseAboveButton = 12;
constexpr int menuFadeInMs = 250;
} // namespace

void KavroAudioProcessorEditor::setUpStateMenuClicks()
{
    stateAButton.onPopupClick = [this] (const juce::MouseEvent&) { showStateContextMenuForSlot (0, stateAButton); };
    stateBButton.onPopupClick = [this] (const juce::MouseEvent&) { showStateContextMenuForSlot (1, stateBButton); };
}

void KavroAudioProcessorEditor::showStateContextMenuForSlot (int slot, BarButton& button)
{
    if (destroying)
        return;

    // One box at a time, a fading one included; the browser goes too.
    dismissStateContextMenu();
    if (presetCallout != nullptr)
        dismissPresetCallout();

    const auto canPaste = audioProcessor.canPasteState();
    const auto from = slot > 0 ? 1 : 0, to = 1 - from;

    auto menu = std::make_unique<QorDialog::QorStateMenu> (from == 0 ? "Copy A to B" : "Copy B to A", "Copy state",
                                                           "Paste state", "Reset to default");
    menu->setupButton (menu->copyToOtherButton,
                       whileEditorOpen (this, [from, to] (KavroAudioProcessorEditor& e) { e.copySlotToOther (from, to); }),
                       true, true, false, false);
    menu->setupButton (menu->copyStateButton,
                       whileEditorOpen (this, [from] (KavroAudioProcessorEditor& e) { e.copySlotState (from); }),
                       false, false, false, false);
    menu->setupButton (menu->pasteStateButton,
                       whileEditorOpen (this, [from] (KavroAudioProcessorEditor& e) { e.pasteStateIntoSlot (from); }),
                       false, false, false, false);
    menu->setupButton (menu->resetButton,
                       whileEditorOpen (this, [from] (KavroAudioProcessorEditor& e) { e.resetSlotToDefault (from); }),
                       false, false, true, true);
    menu->pasteStateButton.setEnabled (canPaste);
    menu->onDismiss = whileEditorOpen (this, [] (KavroAudioProcessorEditor& e) { e.dismissStateContextMenu(); });
    menu->setOpaque (false);
    menu->setSize (menuWidth, menuHeight);

    const auto target = getLocalArea (&button, button.getLocalBounds()).translated (0, -raiseAboveButton);
    auto& box = launchCallOut (std::move (menu), target, this);
    // The look first, the arrow after: the box lays the menu out again with room for JUCE's
    // 16 px arrow, so pointed 12 px above the button the menu hangs 4 px below it.
    if (calloutLookAndFeel != nullptr)
        box.setLookAndFeel (calloutLookAndFeel.get());
    box.setArrowSize (0.0f);
    box.addComponentListener (this);
    box.setAlpha (0.0f);
    box.toFront (false);
    juce::Desktop::getInstance().getAnimator().fadeIn (&box, menuFadeInMs);

    stateMenuBox = &box;
    refreshOverlayOrder();
}

void KavroAudioProcessorEditor::copySlotToOther (int from, int to)
{
    if (audioProcessor.copySlot (from, to))
        showChangedSlot (to);
}

void KavroAudioProcessorEditor::copySlotState (int slot)
{
    if (audioProcessor.copySlotState (slot))
        flashStateSlot (slot);
}

void KavroAudioProcessorEditor::pasteStateIntoSlot (int slot)
{
    if (audioProcessor.pasteStateIntoSlot (slot))
        showChangedSlot (slot);
}

void KavroAudioProcessorEditor::resetSlotToDefault (int slot)
{
    if (audioProcessor.resetSlotToDefault (slot))
        showChangedSlot (slot);
}

// The slot took another state: the name may have changed, and the slot flashes.
void KavroAudioProcessorEditor::showChangedSlot (int slot)
{
    refreshPresetLabel();
    repaint();
    flashStateSlot (slot);
}

void KavroAudioProcessorEditor::flashStateSlot (int slot)
{
    if (slot != 0 && slot != 1)
        slot = audioProcessor.getStateSlots().getActiveSlot() == 0 ? 1 : 0;

    startClickFlash (slot == 0 ? stateAButton : stateBButton, 2);
}
