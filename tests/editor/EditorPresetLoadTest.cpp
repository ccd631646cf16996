// The preset name on the header and loading a preset through the editor: what the slot, the
// parameters and the host see, and what the editor shows.
#include "EditorPresetFixture.h"
#include "presets/PresetKeys.h"

namespace
{
using namespace kavro::test;
using namespace kavro::test::editor;
using namespace kavro::test::ui;

// Loads presets by key through the editor and compares the slot's key, its dirty mask, the
// parameter values and the name on the button. The name follows in two ways: at once after a load
// or an explicit refresh, and through the poller after other changes, where tests have to wait
// with nameBecomes. An edit that should mark the slot as changed needs suppression ended first.
// The stages and the link mode listed here are those the default preset must switch off.
constexpr const char* offWithDefault[] { ParamIds::warm, ParamIds::trafo, ParamIds::tube, ParamIds::clara,
                                         ParamIds::grit, ParamIds::fx, ParamIds::clampLinkMode };

class EditorPresetLoad : public EditorPresetTest
{
protected:
    void change (const char* id, float value)
    {
        // Has to come before the value is set, so that the change counts as an edit and reaches
        // the change mark.
        endSuppression (processor);
        setReal (processor, id, value);
    }
};

TEST_F (EditorPresetLoad, TheNameShowsTheActivePresetAndItsChangeMark)
{
    auto& e = open();
    EXPECT_EQ (shownName(), " Default ");

    ASSERT_TRUE (e.loadPresetByName ("Factory/Drum Bus"));
    EXPECT_EQ (shownName(), " Drum Bus ");
    change (ParamIds::inGainDb, 3.0f);
    // The mark arrives through the poller, so it is waited for, while the name after a load is
    // there at once.
    EXPECT_TRUE (nameBecomes (" Drum Bus * ")) << shownName();

    // Another letter case than on disk shows the disk's.
    processor.getStateSlots().setSlotPresetPath (0, "factory/drum bus");
    // Setting the slot's key does not touch the label; the refresh makes the editor look the key
    // up in its list.
    e.refreshPresetLabel();
    // Writing a key leaves the dirty mask alone, so the mark stays.
    EXPECT_EQ (shownName(), " Drum Bus * ");
}

TEST_F (EditorPresetLoad, BassAndBassAreTwoPresetsOnTheName)
{
    ASSERT_EQ (processor.saveUserPreset ("Bass"), PresetSaveError::saved);
    ASSERT_EQ (processor.saveUserPreset ("bass"), PresetSaveError::saved);
    auto& e = open();
    // The preset saved last is the active one.
    EXPECT_EQ (shownName(), " bass ");
    ASSERT_TRUE (e.loadPresetByName ("User/Bass"));
    EXPECT_EQ (shownName(), " Bass ");
    processor.getStateSlots().setSlotPresetPath (0, "USER/BASS");
    e.refreshPresetLabel();
    // Both presets match when case is ignored, and Bass is listed before bass.
    EXPECT_EQ (shownName(), " Bass ") << "no exact match: the first ignoring letter case";
}

TEST_F (EditorPresetLoad, APresetDeletedOutsideShowsDefaultAfterTheNextListing)
{
    ASSERT_EQ (processor.saveUserPreset ("Gone"), PresetSaveError::saved);
    auto& e = open();
    EXPECT_EQ (shownName(), " Gone ");

    ASSERT_TRUE (userFile ("Gone").deleteFile());
    e.refreshPresetLabel();
    // A refresh looks only at the cached list, not at the disk; the rebuild below reads the folder
    // again.
    EXPECT_EQ (shownName(), " Gone ") << "still listed";
    e.rebuildPresetListCache();
    e.refreshPresetLabel();
    EXPECT_EQ (shownName(), " Default ");
}

TEST_F (EditorPresetLoad, TheDefaultPresetInAnyWritingSwitchesStagesAndLinkOffInAGestureEach)
{
    auto& e = open();
    GestureLog gestures;
    processor.addListener (&gestures);

    // A blank key stands for the default preset and is stored as Factory/Default, whereas a key in
    // another case is stored as it was given.
    for (const juce::String key : { "   ", "factory/default" })
    {
        SCOPED_TRACE (key);
        // All are switched on first so that the load has something to switch off. The log is
        // cleared afterwards, so it counts only gestures made by the load.
        for (auto* id : offWithDefault)
            setReal (processor, id, 1.0f);
        gestures.begins.clear();
        gestures.ends.clear();

        ASSERT_TRUE (e.loadPresetByName (key));
        for (auto* id : offWithDefault)
        {
            const auto index = processor.apvts.getParameter (id)->getParameterIndex();
            EXPECT_EQ (realValue (processor, id), 0.0f) << id;
            // Exactly one begin and one end per parameter, so the host sees one complete gesture
            // for each.
            EXPECT_EQ (gestures.begins[index], 1) << id;
            EXPECT_EQ (gestures.ends[index], 1) << id;
        }
        EXPECT_EQ (processor.getSlotPresetPath (0), key.trim().isEmpty() ? juce::String ("Factory/Default") : key)
            << "the key as written";
        EXPECT_EQ (shownName(), " Default ");
    }
    // The log is a local and the processor outlives it, so it must be unregistered before the test
    // returns.
    processor.removeListener (&gestures);
}

TEST_F (EditorPresetLoad, LoadsIntoTheActiveSlotOnlyAndKeepsBypass)
{
    auto& e = open();
    setReal (processor, ParamIds::bypassOn, 1.0f);
    // Slot B gets a preset of its own first, so that a load into A that spilled over would show.
    processor.selectSlotB();
    ASSERT_TRUE (e.loadPresetByName ("Factory/Warm Hug"));
    processor.selectSlotA();
    endSuppression (processor);
    setReal (processor, ParamIds::inGainDb, 5.0f);
    // Slot A must really be dirty here, or the zero mask after the load would prove nothing.
    ASSERT_NE (processor.getStateSlots().getDirtyMask (0), 0u);

    juce::MemoryBlock slotB;
    processor.readSlotBlob (1, slotB);
    std::vector<float> baselineB;
    processor.readSlotBaseline (1, baselineB);
    // Cleared so that a true value below can only come from the next load.
    processor.stateJustApplied = false;

    ASSERT_TRUE (e.loadPresetByName ("Factory/Drum Bus"));
    EXPECT_EQ (realValue (processor, ParamIds::bypassOn), 1.0f);
    EXPECT_EQ (processor.getStateSlots().getDirtyMask (0), 0u);
    EXPECT_TRUE (processor.stateJustApplied.load());

    juce::MemoryBlock slotBAfter;
    processor.readSlotBlob (1, slotBAfter);
    std::vector<float> baselineBAfter;
    processor.readSlotBaseline (1, baselineBAfter);
    EXPECT_EQ (slotBAfter, slotB);
    EXPECT_EQ (baselineBAfter, baselineB);
    EXPECT_EQ (processor.getSlotPresetPath (1), "Factory/Warm Hug");

    processor.selectSlotB();
    // Switching slots goes through the processor, so the label follows only once the poller has
    // reported it.
    EXPECT_TRUE (nameBecomes (" Warm Hug ")) << shownName();
}

TEST_F (EditorPresetLoad, ALoadFlashesOverTheName)
{
    auto& e = open();
    ASSERT_TRUE (e.loadPresetByName ("Factory/Drum Bus"));

    auto& flash = e.loadFlashOverlay;
    EXPECT_EQ (flash.getParentComponent(), &e);
    EXPECT_EQ (flash.getBounds(), e.presetNameButton.getBounds());
    EXPECT_TRUE (flash.isVisible());
    EXPECT_TRUE (flash.isTimerRunning());
    EXPECT_EQ (flash.holdMode, 0);
    EXPECT_EQ (flash.fadeInMs, 50);
    EXPECT_EQ (flash.fadeOutMs, 300);
    EXPECT_FLOAT_EQ (flash.peakAlpha, 0.4f);
    EXPECT_EQ (flash.repeatsLeft, 1);
    EXPECT_GT (e.getIndexOfChildComponent (&flash), e.getIndexOfChildComponent (&e.presetNameButton))
        << "in front of the name";

    float peak = 0.0f;
    // The timer is driven by hand, and the cap of 40 ticks ends the loop even if the flash never
    // stopped itself.
    for (int tick = 0; tick < 40 && flash.isTimerRunning(); ++tick)
    {
        flash.timerCallback();
        peak = juce::jmax (peak, flash.getAlpha());
    }
    EXPECT_NEAR (peak, 0.4f, 0.01f);
    EXPECT_FALSE (flash.isVisible());
}

TEST_F (EditorPresetLoad, APresetThatCannotBeLoadedChangesNothingAndSaysSo)
{
    // The root element is never closed and the value is no number, so the file exists but cannot
    // be read as a preset.
    ASSERT_TRUE (userFile ("Broken").replaceWithText ("<KavroParams><PARAM id=\"inGainDb\" value=\"nonsense\"/>"));
    auto& e = open();
    ASSERT_TRUE (e.loadPresetByName ("Factory/Drum Bus"));
    endSuppression (processor);
    setReal (processor, ParamIds::inGainDb, -4.0f);

    // A damaged file, a missing one, a path that climbs out of the preset folder and a folder name
    // without a preset must all end alike.
    for (auto* key : { "User/Broken", "User/Missing", "User/../../x", "Factory" })
    {
        SCOPED_TRACE (key);
        // Taken anew in each pass and with an unsaved edit in place, so the comparison also shows
        // that the edit survives.
        const SlotsAndValues before (processor);
        // The earlier successful load left a flash, which would hide whether this one started its
        // own.
        e.loadFlashOverlay.setVisible (false);
        EXPECT_FALSE (e.loadPresetByName (key));
        EXPECT_TRUE (SlotsAndValues (processor) == before);
        EXPECT_EQ (question(), "Preset not loaded: We couldn't load this preset. Please try again.");
        EXPECT_FALSE (dialog<QorDialog::ConfirmContent>()->cancelButton.isVisible()) << "one button";
        EXPECT_FALSE (e.loadFlashOverlay.isVisible());
        // Answers the notice, so that the next pass reads its own and not this one.
        confirm();
    }
    EXPECT_EQ (processor.getSlotPresetPath (0), "Factory/Drum Bus");
}
} // namespace
