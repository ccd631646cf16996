/*
 * Checks the life of a call-out box from launch to deletion: it is a modal child of the given
 * parent, owns its content, and takes that content with it however it is closed. Each test closes
 * the box in another way, lets the message loop run, then checks that both are gone.
 */
#include "common/ui/UiHarness.h"
#include "editor/CallOutLauncher.h"

#include <gtest/gtest.h>

namespace
{
using namespace kavro::test::ui;

// A content that reports its own end.
struct Content : juce::Component
{
    // The flag belongs to the fixture, so it can still be read after the content has been deleted.
    explicit Content (bool& goneFlag) : gone (goneFlag) { setSize (120, 80); }
    ~Content() override { gone = true; }
    bool& gone;
};

class CallOutLauncherTest : public ::testing::Test
{
protected:
    CallOutLauncherTest()
    {
        parent.setBounds (0, 0, 800, 480);
        parent.setVisible (true);
    }

    juce::Component parent;
    bool contentGone = false;
};

TEST_F (CallOutLauncherTest, ModalOwningItsContentUntilDismissed)
{
    auto& box = launchCallOut (std::make_unique<Content> (contentGone), { 300, 20, 100, 30 }, &parent);
    // The box is deleted during the test, which leaves the plain reference dangling; the safe
    // pointer turns null instead.
    juce::Component::SafePointer<juce::CallOutBox> safeBox (&box);

    EXPECT_EQ (box.getParentComponent(), &parent);
    EXPECT_TRUE (box.isCurrentlyModal());
    EXPECT_TRUE (box.isVisible());
    pumpMessages (450);
    EXPECT_NE (safeBox.getComponent(), nullptr) << "it stays open, in front or not";

    box.dismiss();
    // Deletion follows from the message loop, not from dismiss() itself, so it can only be seen
    // after pumping.
    pumpMessages (50);
    EXPECT_EQ (safeBox.getComponent(), nullptr);
    EXPECT_TRUE (contentGone);
}

TEST_F (CallOutLauncherTest, EscapeDismissesIt)
{
    auto& box = launchCallOut (std::make_unique<Content> (contentGone), { 300, 20, 100, 30 }, &parent);
    juce::Component::SafePointer<juce::CallOutBox> safeBox (&box);
    pumpMessages (250);   // JUCE's box ignores the first 200 ms of dismissals
    box.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    pumpMessages (50);
    EXPECT_EQ (safeBox.getComponent(), nullptr);
    EXPECT_TRUE (contentGone);
}

TEST_F (CallOutLauncherTest, GoesWithTheModalStateOfTheProcess)
{
    auto& box = launchCallOut (std::make_unique<Content> (contentGone), { 300, 20, 100, 30 }, &parent);
    juce::Component::SafePointer<juce::CallOutBox> safeBox (&box);
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    pumpMessages (50);
    EXPECT_EQ (safeBox.getComponent(), nullptr);
    EXPECT_TRUE (contentGone);
}
} // namespace
