/*
 * Checks where the editor puts its children and in what order it stacks them. A table of expected
 * parents and bounds is compared with a real editor inside the scaling shell at four scales;
 * further tests check the header's gaps and the order in which children were added. The layer
 * tests bring an editor into a state, run refreshOverlayOrder() and compare the visible watched
 * children from back to front. The tables hold functions instead of component pointers, because
 * each test builds its own editor.
 */
#include "EditorScenes.h"
#include "dialogs/DialogFactory.h"
#include "rescale/Editor.h"
#include "ui/EmbeddedTypefaces.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using namespace kavro::test::editor;
using Editor = KavroAudioProcessorEditor;

// One expected component. The functions look it up in the editor under test, since the table is
// built before any editor exists; the bounds are relative to the parent.
struct Placement
{
    const char* name;
    std::function<juce::Component& (Editor&)> component;
    std::function<juce::Component& (Editor&)> parent;
    juce::Rectangle<int> bounds;
};

juce::Component& editorItself (Editor& e) { return e; }
juce::Component& advancedPanel (Editor& e) { return e.advancedPanel; }
juce::Component& extraOptionsPanel (Editor& e) { return e.extraOptionsPanel; }
juce::Component& infoPanel (Editor& e) { return e.infoPanel; }

// Pastes the member as an expression, so an array element such as toggleFlashOverlays[0] works
// too, and turns the same text into the name shown on failure.
#define KAVRO_CHILD(member, parent, x, y, w, h) \
    Placement { #member, [] (Editor& e) -> juce::Component& { return e.member; }, parent, { x, y, w, h } }

// Child bounds count from the parent's corner: hpfKnob at 40, 148 in advancedPanel at 568, 72 lies
// at 608, 220 in the editor. The flash overlays must cover the stage buttons exactly, in the order
// warm, trafo, tube, clara, grit, fx for indices 0 to 5. gritBackground is written out because it
// is held through a pointer, which the macro does not dereference.
const std::vector<Placement> placements {
    KAVRO_CHILD (prevPresetButton, editorItself, 172, 15, 34, 34),
    KAVRO_CHILD (presetNameButton, editorItself, 206, 15, 324, 34),
    KAVRO_CHILD (nextPresetButton, editorItself, 530, 15, 34, 34),
    KAVRO_CHILD (stateAButton, editorItself, 576, 15, 34, 34),
    KAVRO_CHILD (stateBButton, editorItself, 610, 15, 34, 34),
    KAVRO_CHILD (advancedToggleButton, editorItself, 656, 15, 34, 34),
    KAVRO_CHILD (bypassButton, editorItself, 702, 15, 50, 34),
    KAVRO_CHILD (advancedPanel, editorItself, 568, 72, 224, 280),
    KAVRO_CHILD (extraOptionsPanel, editorItself, 360, 164, 192, 192),
    KAVRO_CHILD (modeButton, advancedPanel, 48, 24, 128, 32),
    KAVRO_CHILD (clampLinkButton, advancedPanel, 48, 64, 128, 32),
    KAVRO_CHILD (safeLimiterButton, advancedPanel, 48, 104, 128, 32),
    KAVRO_CHILD (hpfKnob, advancedPanel, 40, 148, 64, 64),
    KAVRO_CHILD (lpfKnob, advancedPanel, 120, 148, 64, 64),
    KAVRO_CHILD (hpfLabel, advancedPanel, 40, 220, 64, 16),
    KAVRO_CHILD (lpfLabel, advancedPanel, 120, 220, 64, 16),
    KAVRO_CHILD (versionLabel, advancedPanel, 16, 248, 192, 16),
    KAVRO_CHILD (optionOneButton, extraOptionsPanel, 32, 24, 128, 32),
    KAVRO_CHILD (optionTwoButton, extraOptionsPanel, 32, 64, 128, 32),
    KAVRO_CHILD (svTptButton, extraOptionsPanel, 32, 104, 128, 32),
    KAVRO_CHILD (infoPanelToggle, editorItself, 32, 0, 128, 64),
    KAVRO_CHILD (infoPanel, editorItself, 8, 72, 240, 288),
    KAVRO_CHILD (manualButton, infoPanel, 56, 152, 128, 32),
    KAVRO_CHILD (websiteButton, infoPanel, 56, 192, 128, 32),
    KAVRO_CHILD (shortcutsButton, infoPanel, 56, 232, 128, 32),
    KAVRO_CHILD (inGainSlider, editorItself, 41, 96, 72, 336),
    KAVRO_CHILD (clampCeilSlider, editorItself, 137, 96, 40, 336),
    KAVRO_CHILD (outGainSlider, editorItself, 201, 96, 72, 336),
    KAVRO_CHILD (inLabel, editorItself, 32, 412, 96, 32),
    KAVRO_CHILD (clampLabel, editorItself, 112, 412, 96, 32),
    KAVRO_CHILD (outLabel, editorItself, 192, 412, 96, 32),
    KAVRO_CHILD (releaseKnob, editorItself, 312, 128, 96, 96),
    KAVRO_CHILD (warmButton, editorItself, 424, 128, 64, 32),
    KAVRO_CHILD (claraButton, editorItself, 504, 128, 64, 32),
    KAVRO_CHILD (trafoButton, editorItself, 424, 176, 64, 32),
    KAVRO_CHILD (tubeButton, editorItself, 504, 176, 64, 32),
    KAVRO_CHILD (gritButton, editorItself, 424, 224, 64, 32),
    KAVRO_CHILD (fxButton, editorItself, 504, 224, 64, 32),
    KAVRO_CHILD (toggleFlashOverlays[0], editorItself, 424, 128, 64, 32),
    KAVRO_CHILD (toggleFlashOverlays[1], editorItself, 424, 176, 64, 32),
    KAVRO_CHILD (toggleFlashOverlays[2], editorItself, 504, 176, 64, 32),
    KAVRO_CHILD (toggleFlashOverlays[3], editorItself, 504, 128, 64, 32),
    KAVRO_CHILD (toggleFlashOverlays[4], editorItself, 424, 224, 64, 32),
    KAVRO_CHILD (toggleFlashOverlays[5], editorItself, 504, 224, 64, 32),
    KAVRO_CHILD (gainReductionMeter, editorItself, 616, 128, 48, 272),
    KAVRO_CHILD (levelMeter, editorItself, 696, 128, 48, 272),
    KAVRO_CHILD (bypassOverlay, editorItself, 0, 64, 800, 416),
    KAVRO_CHILD (joinedUnderlay, editorItself, 0, 0, 800, 480),
    KAVRO_CHILD (infoPanelDismissLayer, editorItself, 0, 0, 800, 480),
    Placement { "gritBackground", [] (Editor& e) -> juce::Component& { return *e.gritBackground; }, editorItself, { 0, 0, 800, 480 } },
};

class EditorLayoutTest : public ::testing::TestWithParam<int>
{
};

// The shell scales the editor as a whole; the editor always lays itself out in design pixels.
TEST_P (EditorLayoutTest, EveryBoundsAtEveryScale)
{
    const auto percent = GetParam();
    KavroAudioProcessor processor;
    // The shell takes ownership of the editor, and the processor is declared before it so that it
    // outlives both.
    qorRescale::Editor shell (processor, std::make_unique<Editor> (processor), "Kavro", montserratFont (18.0f));
    shell.getSurface().setScalePercent (percent, false);
    auto& editor = dynamic_cast<Editor&> (shell.getInnerEditor());

    // 800 by 480 design pixels times the percentage: 75 gives 600 by 360. The height multiplies
    // before it divides, since 75 / 100 alone would be 0 in integers.
    EXPECT_EQ (shell.getWidth(), 8 * percent);
    EXPECT_EQ (shell.getHeight(), 480 * percent / 100);
    // The editor's own bounds stay in design pixels at each scale; the next check reads the scale
    // that JUCE finds on the way up to the top component.
    EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, 800, 480));
    EXPECT_FLOAT_EQ (juce::Component::getApproximateScaleFactorForComponent (&editor), (float) percent / 100.0f);

    editor.resized();
    for (const auto& p : placements)
    {
        auto& c = p.component (editor);
        // The same bounds under another parent would be another place, so the parent is checked as
        // well.
        EXPECT_EQ (c.getParentComponent(), &p.parent (editor)) << p.name;
        EXPECT_EQ (c.getBounds(), p.bounds) << p.name << " at " << percent << " %";
    }
}

INSTANTIATE_TEST_SUITE_P (Scales, EditorLayoutTest, ::testing::Values (75, 100, 150, 200));

TEST (EditorLayout, HeaderButtonsTouchOrKeepTwelvePixels)
{
    OpenEditor scene;
    auto& e = scene.open();
    EXPECT_EQ (e.prevPresetButton.getRight(), e.presetNameButton.getX());
    EXPECT_EQ (e.presetNameButton.getRight(), e.nextPresetButton.getX());
    EXPECT_EQ (e.stateAButton.getRight(), e.stateBButton.getX());
    // Right edges are exclusive: ">" spans 530 to 564 and "A" starts at 576, which leaves 12.
    EXPECT_EQ (e.stateAButton.getX() - e.nextPresetButton.getRight(), 12);
    EXPECT_EQ (e.advancedToggleButton.getX() - e.stateBButton.getRight(), 12);
    EXPECT_EQ (e.bypassButton.getX() - e.advancedToggleButton.getRight(), 12);
}

// The children that the layering pass leaves where they were added, in that order.
TEST (EditorLayout, ChildrenInTheOrderAdded)
{
    OpenEditor scene;
    auto& e = scene.open();
    std::vector<juce::Component*> expected { e.gritBackground.get(), &e.bypassOverlay, &e.advancedPanel,
                                             &e.extraOptionsPanel, &e.infoPanel, &e.infoPanelDismissLayer,
                                             &e.levelMeter, &e.gainReductionMeter };
    for (auto* toggle : e.stageToggles())
        expected.push_back (toggle);
    for (auto& flash : e.toggleFlashOverlays)
        expected.push_back (&flash);
    for (juce::Component* c : std::initializer_list<juce::Component*> { &e.inGainSlider, &e.clampCeilSlider,
                                                                        &e.outGainSlider, &e.releaseKnob, &e.inLabel,
                                                                        &e.clampLabel, &e.outLabel })
        expected.push_back (c);

    const auto& children = e.getChildren();
    // The full count also notices a child that is missing or newly added; a new one needs this
    // number or the list above changed.
    EXPECT_EQ (children.size(), (int) expected.size() + 10) << "with the seven header buttons, the underlay, "
                                                                "the info toggle and the load flash";
    EXPECT_EQ (children.indexOf (&e.joinedUnderlay) + 1, children.indexOf (&e.prevPresetButton)) << "directly behind \"<\"";
    EXPECT_EQ (e.clickFlashOverlay.getParentComponent(), nullptr) << "no parent before its first flash";

    // Comparing neighbours is enough to prove the whole order. Writing i + 1 < size() avoids
    // size() - 1, which would wrap on an empty list.
    for (size_t i = 0; i + 1 < expected.size(); ++i)
        EXPECT_LT (children.indexOf (expected[i]), children.indexOf (expected[i + 1])) << "child " << i;
}

struct LayerCase
{
    const char* name;
    // Must leave the scene with an open editor, since the test uses it right afterwards.
    std::function<void (OpenEditor&)> arrange;
    std::vector<const char*> backToFront;   // of the watched children that are visible
};

// The watched children, by name.
std::vector<std::pair<const char*, juce::Component*>> watched (Editor& e)
{
    // Built anew for each call because the dialog comes and goes; with none open its entry is null
    // and matches no child.
    return { { "grit", e.gritBackground.get() }, { "veil", &e.bypassOverlay }, { "info", &e.infoPanel },
             { "advanced", &e.advancedPanel }, { "extra", &e.extraOptionsPanel }, { "<", &e.prevPresetButton },
             { "name", &e.presetNameButton }, { ">", &e.nextPresetButton }, { "A", &e.stateAButton },
             { "B", &e.stateBButton }, { "+", &e.advancedToggleButton }, { "BYP", &e.bypassButton },
             { "dismiss", &e.infoPanelDismissLayer }, { "toggle", &e.infoPanelToggle },
             { "dialog", e.topDialog.getComponent() }, { "meter", &e.levelMeter } };
}

// Walks the children in JUCE's back-to-front order and names the watched ones. isVisible() reads
// only a component's own flag, so this works without a window on screen; isShowing() would not.
std::vector<std::string> visibleBackToFront (Editor& e)
{
    std::vector<std::string> names;
    for (auto* child : e.getChildren())
        for (auto [name, component] : watched (e))
            if (component == child && child->isVisible())
                names.emplace_back (name);
    return names;
}

class LayerOrderTest : public ::testing::TestWithParam<LayerCase>
{
};

TEST_P (LayerOrderTest, AfterTheLayeringPass)
{
    OpenEditor scene;
    GetParam().arrange (scene);
    scene.editor->refreshOverlayOrder();
    // The expected names become std::string, because comparing const char* would compare
    // addresses.
    EXPECT_EQ (visibleBackToFront (*scene.editor),
               std::vector<std::string> (GetParam().backToFront.begin(), GetParam().backToFront.end()));
}

void withBypass (OpenEditor& s)
{
    // Set before the editor opens, so the editor starts out bypassed.
    setParameter (s.processor, ParamIds::bypassOn, 1.0f);
    s.open();
}

void withDialog (OpenEditor& s)
{
    QorDialog::Factory::showConfirm (s.editor.get(), "Title", "Message", "OK", "Cancel", nullptr);
}

// Each list names everything watched that must be visible, so a child left out must be hidden. In
// the bypass case the veil lies in front of the meter but behind the header buttons, which it
// therefore does not cover.
INSTANTIATE_TEST_SUITE_P (
    States, LayerOrderTest,
    ::testing::Values (
        LayerCase { "closed", [] (OpenEditor& s) { s.open(); },
                    { "grit", "meter", "<", "name", ">", "A", "B", "+", "BYP", "toggle" } },
        LayerCase { "bypass", withBypass,
                    { "grit", "meter", "veil", "<", "name", ">", "A", "B", "+", "BYP", "toggle" } },
        LayerCase { "advanced", [] (OpenEditor& s) { showAdvancedPanel (s.open()); },
                    { "grit", "meter", "advanced", "<", "name", ">", "A", "B", "+", "BYP", "toggle" } },
        LayerCase { "info", [] (OpenEditor& s) { showInfoPanel (s.open()); },
                    { "grit", "meter", "<", "name", ">", "A", "B", "+", "BYP", "dismiss", "info", "toggle" } },
        LayerCase { "everythingOpen",
                    [] (OpenEditor& s)
                    {
                        withBypass (s);
                        // The info panel is opened first yet expected in front of the other two,
                        // which shows that the order of opening does not decide the layers.
                        showInfoPanel (*s.editor);
                        showAdvancedPanel (*s.editor);
                        showExtraOptionsPanel (*s.editor);
                    },
                    { "grit", "meter", "veil", "advanced", "extra", "<", "name", ">", "A", "B", "+", "BYP",
                      "dismiss", "info", "toggle" } },
        LayerCase { "dialogOverBypass",
                    [] (OpenEditor& s)
                    {
                        // Bypass is on, but the veil is missing from the expected list: with a
                        // dialog open it must be hidden.
                        withBypass (s);
                        withDialog (s);
                    },
                    { "grit", "meter", "<", "name", ">", "A", "B", "+", "BYP", "toggle", "dialog" } }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });
} // namespace
