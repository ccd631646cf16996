#include "EditorScenes.h"
#include "common/ui/UiHarness.h"
#include "editor/CallOutLauncher.h"

#include <gtest/gtest.h>

namespace
{
using namespace kavro::test::editor;
using namespace kavro::test::ui;

// The editor on a real window, where fades draw pictures of it and call-outs live on screen.
class EditorWindowTest : public ::testing::Test
{
protected:
    EditorWindowTest()
    {
        if (! hasDisplay())
            return;
        scene.open();
        window = std::make_unique<DesktopWindow> (*scene.editor);
    }

    void SetUp() override
    {
        if (window == nullptr)
            GTEST_SKIP() << "needs a display: run under xvfb-run";
    }

    OpenEditor scene;
    std::unique_ptr<DesktopWindow> window;
};

TEST_F (EditorWindowTest, TheStateMenuFadesOutThenGoes)
{
    auto& e = *scene.editor;
    bool gone = false;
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

    e.dismissStateContextMenu();
    EXPECT_EQ (e.stateMenuBox.getComponent(), nullptr);
    EXPECT_FALSE (box.isVisible());
    EXPECT_TRUE (juce::Desktop::getInstance().getAnimator().isAnimating (&box)) << "its picture fades";

    pumpMessages (400);
    EXPECT_TRUE (gone);
}

// JUCE 7's own launcher closes its box whenever the process is not in front; this one does not.
TEST_F (EditorWindowTest, TheCallOutStaysOpenWithoutTheFocus)
{
    auto content = std::make_unique<juce::Component>();
    content->setSize (200, 120);
    auto& box = launchCallOut (std::move (content), scene.editor->presetNameButton.getBounds(), scene.editor.get());
    juce::Component::SafePointer<juce::CallOutBox> safeBox (&box);
    pumpMessages (600);
    EXPECT_NE (safeBox.getComponent(), nullptr);
    EXPECT_TRUE (box.isShowing());

    scene.editor->removeChildComponent (&box);
    pumpMessages (50);
    EXPECT_EQ (safeBox.getComponent(), nullptr) << "off the screen, it goes";
}
} // namespace
