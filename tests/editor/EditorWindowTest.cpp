/*
 * Runs the Kavro editor in a real desktop window and drives it with simulated clicks, pointer
 * moves and keys, to check what needs a screen: fades, call-outs, the info panel and keyboard
 * focus. The fixture opens the editor and its window only if there is a display, and otherwise
 * skips the test. The fade tests act, read the state that is set at once, then pump messages for
 * longer than the fade and read the end state. The window has to go before the editor it shows.
 */
#include "EditorScenes.h"
#include "common/TempHome.h"
#include "common/ui/UiHarness.h"
#include "dialogs/DialogFactory.h"
#include "editor/CallOutLauncher.h"
#include "editor/ProductLinks.h"

#include <gtest/gtest.h>

namespace
{
using namespace kavro::test::editor;
using namespace kavro::test::ui;
using Editor = KavroAudioProcessorEditor;

// The editor on a real window, where fades draw pictures of it and call-outs live on screen.
class EditorWindowTest : public ::testing::Test
{
protected:
    // Without a display nothing is opened and the window stays null, which is what SetUp() looks
    // for.
    EditorWindowTest()
    {
        if (! hasDisplay())
            return;
        scene.open();
        window = std::make_unique<DesktopWindow> (*scene.editor);
    }

    // GTEST_SKIP returns from the function it is in, which a constructor doesn't allow, so the
    // skip sits here. It also keeps the test body from running with a null window.
    void SetUp() override
    {
        if (window == nullptr)
            GTEST_SKIP() << "needs a display: run under xvfb-run";
    }

    // The window goes first, while the editor it shows still exists. The modifier keys are global
    // to the process, so they are cleared for the next test.
    void TearDown() override
    {
        window.reset();
        juce::ModifierKeys::currentModifiers = {};
    }

    Editor& editor() { return *scene.editor; }

    // A point of a component in the editor's (and the window's) pixels.
    juce::Point<float> centreOf (juce::Component& c)
    {
        return editor().getLocalArea (c.getParentComponent(), c.getBounds()).getCentre().toFloat();
    }

    // Each test's own per-user files: a click on SHORTCUTS writes one.
    kavro::test::TempHome home;
    // Members are built in this order and destroyed in reverse, so the temporary home is there
    // before the editor is made and outlasts it.
    OpenEditor scene;
    std::unique_ptr<DesktopWindow> window;
};

TEST_F (EditorWindowTest, TheStateMenuFadesOutThenGoes)
{
    auto& e = *scene.editor;
    bool gone = false;
    // Its destructor sets the flag, which tells the test when the call-out has let go of its
    // content.
    struct Content : juce::Component
    {
        explicit Content (bool& g) : flag (g) { setSize (160, 128); }
        ~Content() override { flag = true; }
        bool& flag;
    };
    auto& box = launchCallOut (std::make_unique<Content> (gone), e.stateAButton.getBounds().translated (0, -12), &e);
    e.stateMenuBox = &box;
    box.addComponentListener (&e);
    pumpMessages (20);

    // Dismissing clears the pointer and hides the box at once, while a picture of it fades. The
    // content is expected to be gone only after the longer pump below.
    e.dismissStateContextMenu();
    EXPECT_EQ (e.stateMenuBox.getComponent(), nullptr);
    EXPECT_FALSE (box.isVisible());
    EXPECT_TRUE (juce::Desktop::getInstance().getAnimator().isAnimating (&box)) << "its picture fades";

    pumpMessages (400);
    EXPECT_TRUE (gone);
}

// JUCE 7's own launcher closes its box whenever the process is not in front; this one does not.
TEST_F (EditorWindowTest, ClosingCancelsTheFadesOfEveryComponent)
{
    auto& animator = juce::Desktop::getInstance().getAnimator();
    juce::Component fadingOut, fadingIn, still;
    for (auto* c : { &fadingOut, &fadingIn, &still })
    {
        c->setBounds (10, 10, 40, 40);
        editor().addAndMakeVisible (c);
    }
    animator.fadeOut (&fadingOut, 250); // through a picture placed just before it
    fadingIn.setVisible (false);
    animator.fadeIn (&fadingIn, 250);
    ASSERT_TRUE (animator.isAnimating (&fadingOut));
    ASSERT_TRUE (animator.isAnimating (&fadingIn));

    // The three components live on the stack and outlast the editor, so the animator could still
    // hold fades for them once it has gone; closing has to cancel those.
    window.reset();
    scene.editor.reset();
    EXPECT_FALSE (animator.isAnimating (&fadingOut));
    EXPECT_FALSE (animator.isAnimating (&fadingIn)) << "the fade beside a picture that went with its fade";
}

TEST_F (EditorWindowTest, TheCallOutStaysOpenWithoutTheFocus)
{
    auto content = std::make_unique<juce::Component>();
    content->setSize (200, 120);
    auto& box = launchCallOut (std::move (content), scene.editor->presetNameButton.getBounds(), scene.editor.get());
    juce::Component::SafePointer<juce::CallOutBox> safeBox (&box);
    pumpMessages (600);
    EXPECT_NE (safeBox.getComponent(), nullptr);
    EXPECT_TRUE (box.isShowing());

    // Taking the box off its parent takes it off the screen, and the short pump gives its deletion
    // time to run.
    scene.editor->removeChildComponent (&box);
    pumpMessages (50);
    EXPECT_EQ (safeBox.getComponent(), nullptr) << "off the screen, it goes";
}
//==============================================================================
// The info panel

TEST_F (EditorWindowTest, TheLogoOpensTheInfoPanelAndAClickOutsideClosesItWithoutReachingTheControl)
{
    auto& e = editor();
    const auto logo = centreOf (e.infoPanelToggle);
    window->click (logo);
    EXPECT_TRUE (e.infoPanel.isVisible());
    EXPECT_TRUE (e.animator.isAnimating (&e.infoPanel)) << "it fades in";
    pumpMessages (400);
    EXPECT_EQ (e.infoPanel.getAlpha(), 1.0f);

    // With the panel open the layer lies over the controls, so this click reaches the layer and
    // only closes the panel. The same click at the end of the test switches the control from 0 to
    // 1.
    window->click (centreOf (e.warmButton));
    EXPECT_FALSE (e.infoPanel.isVisible());
    EXPECT_FALSE (e.infoPanelDismissLayer.isVisible());
    EXPECT_EQ (scene.processor.getRawValue (ParamIds::warm), 0.0f) << "the click went no further";
    EXPECT_TRUE (e.animator.isAnimating()) << "its picture fades out";

    pumpMessages (400);
    window->click (centreOf (e.warmButton));
    EXPECT_EQ (scene.processor.getRawValue (ParamIds::warm), 1.0f) << "closed, the controls take clicks again";
}

TEST_F (EditorWindowTest, ThePanelKeepsItsOwnClicks)
{
    auto& e = editor();
    juce::Array<juce::URL> opened;
    ProductLinks::ScopedLauncher launcher ([&opened] (const juce::URL& url)
                                           {
                                               opened.add (url);
                                               return true;
                                           });
    window->click (centreOf (e.infoPanelToggle));
    pumpMessages (300);

    window->click (e.infoPanel.getBounds().getTopLeft().toFloat() + juce::Point<float> (20.0f, 20.0f));
    EXPECT_TRUE (e.infoPanel.isVisible()) << "a click on its background";
    window->click (centreOf (e.manualButton));
    EXPECT_TRUE (e.infoPanel.isVisible());
    EXPECT_EQ (opened.size(), 1);
    window->click (centreOf (e.shortcutsButton));
    EXPECT_TRUE (e.infoPanel.isVisible());
    EXPECT_FALSE (e.shortcutsButton.getToggleState());

    window->click (centreOf (e.infoPanelToggle));
    EXPECT_FALSE (e.infoPanel.isVisible()) << "the logo above the layer closes it";
}

TEST_F (EditorWindowTest, ReopeningDuringTheCloseFadeFadesInAgain)
{
    auto& e = editor();
    const auto logo = centreOf (e.infoPanelToggle);
    window->click (logo);
    pumpMessages (300);
    window->click ({ 600.0f, 420.0f });
    ASSERT_FALSE (e.infoPanel.isVisible());
    // This wait is shorter than the other pumps so that the reopening meets a picture that is
    // still fading out.
    pumpMessages (100);

    window->click (logo);
    EXPECT_TRUE (e.infoPanel.isVisible());
    EXPECT_TRUE (e.infoPanelDismissLayer.isVisible());
    // A low alpha just after the click shows that the fade in starts low rather than jumping to
    // full.
    EXPECT_LT (e.infoPanel.getAlpha(), 0.5f);
    EXPECT_TRUE (e.animator.isAnimating (&e.infoPanel));
    pumpMessages (400);
    EXPECT_EQ (e.infoPanel.getAlpha(), 1.0f);
    EXPECT_TRUE (e.infoPanel.isVisible());
}

TEST_F (EditorWindowTest, TheLogoHighlightFollowsThePointer)
{
    auto& e = editor();
    window->moveTo (centreOf (e.infoPanelToggle));
    pumpMessages (400);
    EXPECT_EQ (e.infoPanelToggle.getHoverAmount(), 1.0f);
    window->moveTo ({ 600.0f, 420.0f });
    pumpMessages (400);
    EXPECT_EQ (e.infoPanelToggle.getHoverAmount(), 0.0f);
    EXPECT_FALSE (QorUiTicker::getInstance().isRegistered (&e.infoPanelToggle));
}

// The I key while a dialog holds the keys: the panel opens behind the dialog, which keeps them.
TEST_F (EditorWindowTest, TheAdvancedPanelCommandLeavesTheKeysWithTheDialog)
{
    auto& e = editor();
    QorDialog::Factory::showConfirm (&e, "Title", "Message", "OK", "Cancel", nullptr);
    pumpMessages (50);
    ASSERT_NE (e.topDialog.getComponent(), nullptr);
    // The dialog has to hold the focus before the key is pressed, or the focus check below would
    // prove nothing.
    e.topDialog->grabKeyboardFocus();

    EXPECT_TRUE (window->keyPress (juce::KeyPress ('i', {}, 'i')));
    EXPECT_TRUE (e.advancedPanel.isVisible());
    EXPECT_TRUE (e.topDialog->hasKeyboardFocus (true));
    // A higher child index is nearer the front, so the dialog still covers the panel.
    EXPECT_GT (e.getIndexOfChildComponent (e.topDialog), e.getIndexOfChildComponent (&e.advancedPanel));
}
} // namespace
