// The A/B slot menu: what it offers, where it opens, and its four actions through the editor,
// with the flash over the slot each action changed.
#include "EditorPresetFixture.h"
#include "processor/StateClipboard.h"

namespace
{
using namespace kavro::test;
using namespace kavro::test::editor;
using namespace kavro::test::ui;
using Menu = QorDialog::QorStateMenu;

// Takes the 0 to 1 values in the processor's parameter order, so two lists from the same processor
// can be compared directly to see whether anything live has changed.
std::vector<float> allValues (KavroAudioProcessor& p)
{
    std::vector<float> values;
    for (auto* parameter : p.getParameters())
        values.push_back (parameter->getValue());
    return values;
}

// Adds what the menu tests share: running a row without mouse events and recognising the flash
// that follows. The helpers that take an editor are static, so they work on the fixture's own
// editor as well as on that of a second instance.
class EditorStateMenu : public EditorPresetTest
{
protected:
    // Opens the menu of a slot in this editor and clicks one of its rows.
    static void choose (Editor& e, int slot, BarButton Menu::*row)
    {
        // Opening comes first in every call, so a test needs no menu on screen beforehand. A
        // failed ASSERT further down leaves only this helper, and the calling test runs on.
        e.showStateContextMenuForSlot (slot, slot == 0 ? e.stateAButton : e.stateBButton);
        auto* box = e.stateMenuBox.getComponent();
        ASSERT_NE (box, nullptr);
        auto* menu = dynamic_cast<Menu*> (box->getChildComponent (0));
        ASSERT_NE (menu, nullptr);
        // Calling onClick directly would run the action of a disabled row too, so the row must be
        // shown to be enabled first.
        ASSERT_TRUE ((menu->*row).isEnabled());
        (menu->*row).onClick();
        EXPECT_EQ (e.stateMenuBox.getComponent(), nullptr) << "every row closes the menu";
    }

    void choose (int slot, BarButton Menu::*row) { choose (*editor, slot, row); }

    // Whether the editor is flashing over this slot button, twice.
    static bool flashesOver (Editor& e, BarButton& button)
    {
        // The flash must still have both repeats ahead of it and its timer running, so ask right
        // after the action, before messages are pumped. Bounds and top corners must match the
        // button, which tells a flash over A from one over B.
        const auto& flash = e.clickFlashOverlay;
        return flash.isVisible() && flash.isTimerRunning() && flash.getParentComponent() == &e
            && flash.getBounds() == button.getBounds() && flash.repeatsLeft == 2 && flash.fadeInMs == 60
            && flash.fadeOutMs == 260 && flash.peakAlpha == 0.4f && flash.corners.topLeft == button.corners.topLeft
            && flash.corners.topRight == button.corners.topRight;
    }

    static void stopFlash (Editor& e)
    {
        // An editor has one flash overlay for both slots. Clearing it between two actions makes
        // sure that the next check sees a flash started by the second one.
        e.clickFlashOverlay.stopTimer();
        e.clickFlashOverlay.setVisible (false);
    }

    // A second instance with its editor, as a host shows two.
    struct Instance
    {
        // Declared before the editor, which is built on it and is therefore destroyed first.
        KavroAudioProcessor processor;
        Editor editor { processor };
    };
};

TEST_F (EditorStateMenu, FourRowsBelowTheSlotButton)
{
    auto& e = open();
    for (int slot : { 0, 1 })
    {
        SCOPED_TRACE (slot);
        auto& button = slot == 0 ? e.stateAButton : e.stateBButton;
        // In the second round the menu of slot A is still open, so this also replaces one menu by
        // the other.
        e.showStateContextMenuForSlot (slot, button);
        auto* box = e.stateMenuBox.getComponent();
        ASSERT_NE (box, nullptr);
        auto* menu = dynamic_cast<Menu*> (box->getChildComponent (0));
        ASSERT_NE (menu, nullptr);

        EXPECT_EQ (menu->copyToOtherButton.getButtonText(), slot == 0 ? "Copy A to B" : "Copy B to A");
        EXPECT_EQ (menu->copyStateButton.getButtonText(), "Copy state");
        EXPECT_EQ (menu->pasteStateButton.getButtonText(), "Paste state");
        EXPECT_EQ (menu->resetButton.getButtonText(), "Reset to default");
        // The four rows look like one block: the first has the top corners set, the last the
        // bottom ones, and the two between have none.
        EXPECT_TRUE (menu->copyToOtherButton.corners.topLeft && menu->copyToOtherButton.corners.topRight);
        EXPECT_FALSE (menu->copyToOtherButton.corners.bottomLeft || menu->copyStateButton.corners.any()
                      || menu->pasteStateButton.corners.any() || menu->resetButton.corners.topLeft);
        EXPECT_TRUE (menu->resetButton.corners.bottomLeft && menu->resetButton.corners.bottomRight);
        EXPECT_FALSE (menu->isOpaque());

        // Pointed at the button raised by 12 px, the menu hangs 4 px below it, centred on it.
        EXPECT_EQ (box->getParentComponent(), &e);
        EXPECT_EQ (menu->getLocalBounds(), juce::Rectangle<int> (160, 128));
        // The menu is a child of the box, so its area is converted to the editor's coordinates
        // before it is compared with the slot button.
        const auto menuArea = e.getLocalArea (menu, menu->getLocalBounds());
        EXPECT_EQ (menuArea.getY(), button.getBottom() + 4);
        EXPECT_EQ (menuArea.getCentreX(), button.getBounds().getCentreX());
        EXPECT_FALSE (box->hitTest (1, 1)) << "its empty margin lets clicks through";
        EXPECT_EQ (&box->getLookAndFeel(), static_cast<juce::LookAndFeel*> (e.calloutLookAndFeel.get()));
        // No messages have been pumped since the menu opened, so the fade has only just begun.
        EXPECT_TRUE (juce::Desktop::getInstance().getAnimator().isAnimating (box)) << "fading in";
    }
}

TEST_F (EditorStateMenu, PasteIsOfferedOnlyOnceAStateWasCopied)
{
    // The clipboard is shared by the whole process, so the empty case can be seen only as long as
    // no test has copied a state.
    if (StateClipboard::get().read().state.getSize() > 0)
        GTEST_SKIP() << "an earlier test of this process copied a state";

    auto& e = open();
    Instance other;
    for (auto* instance : { &e, &other.editor })
    {
        // The paste row is looked at in both editors before the copy, so the enabled row in the
        // other one below can be put down to the copy made in this one.
        instance->showStateContextMenuForSlot (1, instance->stateBButton);
        EXPECT_FALSE (dynamic_cast<Menu*> (instance->stateMenuBox->getChildComponent (0))->pasteStateButton.isEnabled());
        instance->dismissStateContextMenu();
    }

    choose (e, 0, &Menu::copyStateButton);
    other.editor.showStateContextMenuForSlot (1, other.editor.stateBButton);
    EXPECT_TRUE (dynamic_cast<Menu*> (other.editor.stateMenuBox->getChildComponent (0))->pasteStateButton.isEnabled());
}

TEST_F (EditorStateMenu, ACopyInOneInstancePastesIntoAnothersSlot)
{
    auto& e = open();
    ASSERT_TRUE (e.loadPresetByName ("Factory/Drum Bus"));
    endSuppression (processor);
    // This edit after the load gives slot A its change mark. The copy has to carry both the mark
    // and the 4.5 dB, and the two pastes below look for them.
    setReal (processor, ParamIds::inGainDb, 4.5f);
    choose (0, &Menu::copyStateButton);
    EXPECT_TRUE (flashesOver (e, e.stateAButton));
    juce::MemoryBlock copied;
    // Read right after the copy, to be compared byte for byte with what the other instance's slot
    // holds after the paste.
    processor.readSlotBlob (0, copied);

    // Into another instance's inactive slot B: nothing live changes.
    Instance other;
    // Nothing has selected slot B in the new instance, so a paste into it may change the stored
    // slot but none of the live values.
    const auto liveBefore = allValues (other.processor);
    choose (other.editor, 1, &Menu::pasteStateButton);
    juce::MemoryBlock pasted;
    other.processor.readSlotBlob (1, pasted);
    EXPECT_EQ (pasted, copied);
    EXPECT_EQ (other.processor.getSlotPresetPath (1), "Factory/Drum Bus");
    EXPECT_NE (other.processor.getStateSlots().getDirtyMask (1), 0u) << "the change mark came along";
    EXPECT_EQ (allValues (other.processor), liveBefore);
    EXPECT_TRUE (flashesOver (other.editor, other.editor.stateBButton));

    // Into a third instance's slot B while it is active: live at once, and the name says so.
    Instance third;
    // With slot B selected first, the same paste reaches the live parameters, and the name gets
    // the star of the copied change mark.
    third.processor.selectSlotB();
    choose (third.editor, 1, &Menu::pasteStateButton);
    EXPECT_EQ (realValue (third.processor, ParamIds::inGainDb), 4.5f);
    EXPECT_EQ (third.editor.presetNameButton.getButtonText(), " Drum Bus * ");
}

TEST_F (EditorStateMenu, AnEmptyKeyIsCopiedAsTheDefaultPreset)
{
    open();
    processor.getStateSlots().setSlotPresetPath (0, "");
    choose (0, &Menu::copyStateButton);

    Instance other;
    // Another preset is loaded first, so the name and path seen after the paste cannot simply be
    // those the instance started with.
    ASSERT_TRUE (other.editor.loadPresetByName ("Factory/Warm Hug"));
    choose (other.editor, 0, &Menu::pasteStateButton);
    EXPECT_EQ (other.processor.getSlotPresetPath (0), "Factory/Default");
    EXPECT_EQ (other.editor.presetNameButton.getButtonText(), " Default ");
}

TEST_F (EditorStateMenu, CopyToTheOtherSlotFlashesThatSlot)
{
    auto& e = open();
    ASSERT_TRUE (e.loadPresetByName ("Factory/Smash N Grab"));
    choose (0, &Menu::copyToOtherButton);
    EXPECT_EQ (processor.getSlotPresetPath (1), "Factory/Smash N Grab");
    EXPECT_TRUE (flashesOver (e, e.stateBButton));

    stopFlash (e);
    // A preset is loaded into the active slot, so B is selected before the load. The preset
    // differs from the first one, which slot A still holds, so the copy back to A can be told from
    // no copy at all.
    processor.selectSlotB();
    ASSERT_TRUE (e.loadPresetByName ("Factory/Warm Hug"));
    choose (1, &Menu::copyToOtherButton);
    EXPECT_EQ (processor.getSlotPresetPath (0), "Factory/Warm Hug");
    EXPECT_TRUE (flashesOver (e, e.stateAButton));
}

TEST_F (EditorStateMenu, ResettingTheInactiveSlotLeavesTheSoundAndSurvivesAProjectSave)
{
    auto& e = open();
    ASSERT_TRUE (e.loadPresetByName ("Factory/Drum Bus"));
    // Slot B has to be active to receive its preset. Going back to A afterwards makes B the
    // inactive slot that is reset below, with a preset in it that the reset must replace.
    processor.selectSlotB();
    ASSERT_TRUE (e.loadPresetByName ("Factory/Warm Hug"));
    processor.selectSlotA();
    // Waits until the button shows slot A's name again, so the values taken next are those of A
    // after the switch.
    ASSERT_TRUE (nameBecomes (" Drum Bus ")) << shownName();
    const auto live = allValues (processor);

    choose (1, &Menu::resetButton);
    EXPECT_EQ (allValues (processor), live);
    EXPECT_EQ (shownName(), " Drum Bus ");
    EXPECT_EQ (processor.getSlotPresetPath (1), "Factory/Default");
    EXPECT_TRUE (flashesOver (e, e.stateBButton));

    KavroAudioProcessor restored;
    // The reset slot goes through a saved project into a new processor. There it must be selected,
    // as the loop below reads the live parameters.
    restoreState (restored, saveState (processor));
    restored.selectSlotB();
    endSuppression (restored);
    // Works the mask out afresh from the restored values, so 0 means that they match the default
    // and not merely that no mark was set.
    restored.getStateSlots().recomputeDirtyMask (1);
    EXPECT_EQ (restored.getSlotPresetPath (1), "Factory/Default");
    EXPECT_EQ (restored.getStateSlots().getDirtyMask (1), 0u);
    for (auto* id : trackedParamIds)
    {
        EXPECT_FLOAT_EQ (parameter (restored, id).getValue(), parameter (restored, id).getDefaultValue()) << id;
    }
}

TEST_F (EditorStateMenu, ResettingTheActiveSlotShowsTheDefaultUnmarked)
{
    auto& e = open();
    ASSERT_TRUE (e.loadPresetByName ("Factory/Drum Bus"));
    endSuppression (processor);
    setReal (processor, ParamIds::inGainDb, 6.0f);
    // The star has to be on screen before the reset; otherwise the unmarked name afterwards would
    // prove nothing.
    ASSERT_TRUE (nameBecomes (" Drum Bus * ")) << shownName();

    choose (0, &Menu::resetButton);
    EXPECT_EQ (shownName(), " Default ");
    // The gain was set to 6 dB above, so reading 0 here shows that the reset reached the live
    // parameter and not only the stored slot.
    EXPECT_EQ (realValue (processor, ParamIds::inGainDb), 0.0f);
    EXPECT_EQ (processor.getStateSlots().getDirtyMask (0), 0u);
    EXPECT_TRUE (flashesOver (e, e.stateAButton));
}

TEST_F (EditorStateMenu, APastedResetSlotStillShowsLaterEdits)
{
    open();
    choose (1, &Menu::resetButton);
    // A slot that is reset while inactive has no starting point. This is the case the test needs:
    // the copy takes that state along, and the paste brings it into the active slot, where a later
    // edit must still be noticed.
    ASSERT_FALSE (processor.getStateSlots().hasStartingPoint (1));
    choose (1, &Menu::copyStateButton);
    choose (0, &Menu::pasteStateButton);
    EXPECT_EQ (shownName(), " Default ");

    endSuppression (processor);
    // The edit comes after the paste into the active slot, so the star can only appear if the
    // pasted state is still compared with live changes.
    setReal (processor, ParamIds::releaseMs, 420.0f);
    EXPECT_TRUE (nameBecomes (" Default * ")) << shownName();
}

TEST_F (EditorStateMenu, OpeningClosesAnEarlierMenuAndTheBrowser)
{
    auto& e = open();
    e.togglePresetCallout();
    ASSERT_NE (e.presetCallout.getComponent(), nullptr);

    e.showStateContextMenuForSlot (0, e.stateAButton);
    EXPECT_EQ (e.presetCallout.getComponent(), nullptr);
    // Follows the first box itself, as the editor's own pointer moves on to the second menu.
    juce::Component::SafePointer<juce::CallOutBox> first (e.stateMenuBox.getComponent());
    ASSERT_NE (first.getComponent(), nullptr);

    e.showStateContextMenuForSlot (1, e.stateBButton);
    EXPECT_NE (e.stateMenuBox.getComponent(), first.getComponent());
    // The first box may be gone by now or still on its way out; if it is still there, it must at
    // least be hidden.
    if (first != nullptr)
    {
        EXPECT_FALSE (first->isVisible());
    }
    // Waits for the first box to be really deleted, so the last check shows that its end does not
    // take the new menu with it.
    EXPECT_TRUE (pumpUntil ([&first] { return first.getComponent() == nullptr; }));
    EXPECT_NE (e.stateMenuBox.getComponent(), nullptr) << "the new menu stays";
}

TEST_F (EditorStateMenu, ARightClickOnASlotOpensItsMenu)
{
    auto& e = open();
    // The button gets both halves of the click directly, without a window, so this runs without a
    // display. The row text then tells that the menu belongs to slot B and not to A.
    e.stateBButton.mouseDown (mouseEvent (e.stateBButton, { 5.0f, 5.0f }, rightButton()));
    e.stateBButton.mouseUp (mouseEvent (e.stateBButton, { 5.0f, 5.0f }, rightButton()));
    ASSERT_NE (stateMenu(), nullptr);
    EXPECT_EQ (stateMenu()->copyToOtherButton.getButtonText(), "Copy B to A");
}
} // namespace
