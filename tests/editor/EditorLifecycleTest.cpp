/*
 * Opens and closes the editor under load and at awkward moments, with dialogs, fades, call-outs
 * and flashes still running. The usual path is open(), start something, pump messages for part of
 * its time, close(), then pump again so that late callbacks get their chance to run. One test
 * keeps a second thread changing parameters meanwhile. After each test the shared QorUiTicker must
 * have no clients and must have stopped, so tests close what they open.
 */
#include "EditorScenes.h"
#include "common/ui/UiHarness.h"
#include "dialogs/DialogFactory.h"
#include "editor/CallOutLauncher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// The editor opened and closed while the host automates, and closed in the middle of whatever
// it may be doing. Run under AddressSanitizer and UndefinedBehaviorSanitizer by tools/test.sh,
// on a window when there is a display.
namespace
{
using namespace kavro::test::editor;
using namespace kavro::test::ui;
using Editor = KavroAudioProcessorEditor;

// A host thread that moves bypass, grit, mode and the ceiling until it is stopped.
class Automation
{
public:
    explicit Automation (KavroAudioProcessor& p)
        : thread ([this, &p]
                  {
                      // Odd rounds switch bypass on and grit off, even rounds the reverse, mode
                      // changes every second round, and the ceiling walks from 0 down to -19.9 and
                      // starts again.
                      for (int i = 0; ! stop; ++i)
                      {
                          const auto on = (i & 1) != 0;
                          setParameter (p, ParamIds::bypassOn, on ? 1.0f : 0.0f);
                          setParameter (p, ParamIds::grit, on ? 0.0f : 1.0f);
                          setParameter (p, ParamIds::mode, (i & 2) != 0 ? 1.0f : 0.0f);
                          setParameter (p, ParamIds::clampCeilDb, -0.1f * (float) (i % 200));
                          moves = i;
                          std::this_thread::yield();
                      }
                  })
    {
    }

    ~Automation()
    {
        // The loop must see stop before join(), which would otherwise wait forever.
        stop = true;
        thread.join();
    }

    std::atomic<int> moves { 0 };

private:
    std::atomic<bool> stop { false };
    // Declared last, so moves and stop are initialised before the thread starts to use them.
    std::thread thread;
};

// A content that reports its own end.
struct Content : juce::Component
{
    explicit Content (bool& goneFlag) : gone (goneFlag) { setSize (160, 128); }
    ~Content() override { gone = true; }
    bool& gone;
};

class EditorLifecycleTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        pumpMessages (400);
        EXPECT_EQ (QorUiTicker::getInstance().getNumClients(), 0);
        EXPECT_FALSE (QorUiTicker::getInstance().isTicking());
    }

    // Opens the editor, on a window when there is a display.
    Editor& open()
    {
        auto& e = scene.open();
        if (hasDisplay())
            window = std::make_unique<DesktopWindow> (e);
        return e;
    }

    void close()
    {
        // The window shows the editor and so has to go first.
        window.reset();
        scene.editor.reset();
    }

    OpenEditor scene;
    std::unique_ptr<DesktopWindow> window;
};

TEST_F (EditorLifecycleTest, OpenAndCloseAHundredTimesWhileTheHostAutomates)
{
    Automation automation (scene.processor);

    for (int round = 0; round < 100; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (scene.processor.createEditor());
        // Only every tenth editor gets messages pumped while it lives; the others are deleted
        // without the message loop having run for them.
        if (round % 10 == 0)
            pumpMessages (20);
        editor->setVisible (true);
        QorUiTicker::getInstance().timerCallback();
    }

    // Above 0 means that the thread finished at least its second round.
    EXPECT_GT (automation.moves.load(), 0);
}

TEST_F (EditorLifecycleTest, ClosingWithADialogOpenDeliversNoResult)
{
    auto& e = open();
    bool answered = false;
    QorDialog::Factory::showConfirm (&e, "Title", "Message", "OK", "Cancel", [&answered] (int) { answered = true; });
    QorDialog::Factory::showConfirm (&e, "Second", "Message", "OK", "", [&answered] (int) { answered = true; });
    pumpMessages (100);
    close();
    // A result sent late would be delivered now, while answered still exists.
    pumpMessages (300);
    EXPECT_FALSE (answered);
}

TEST_F (EditorLifecycleTest, ClosingDuringAPanelFade)
{
    auto& e = open();
    e.infoPanel.setVisible (true);
    if (hasDisplay())
        e.animator.fadeOut (&e.infoPanel, 250);   // through a picture of the panel
    else
        e.animator.fadeIn (&e.infoPanel, 250);
    // 60 of 250 ms leaves the fade unfinished.
    pumpMessages (60);
    close();
}

TEST_F (EditorLifecycleTest, ClosingWithTheBrowserCallOutOpen)
{
    auto& e = open();
    bool gone = false;
    auto& box = launchCallOut (std::make_unique<Content> (gone), e.presetNameButton.getBounds(), &e);
    // Attaches the box to the editor by hand: the pointer, the listener and the editor's own
    // look-and-feel, which must stay alive as long as the box uses it.
    e.presetCallout = &box;
    box.addComponentListener (&e);
    box.setLookAndFeel (e.calloutLookAndFeel.get());
    pumpMessages (30);
    close();
    pumpMessages (100);
    EXPECT_TRUE (gone);
}

TEST_F (EditorLifecycleTest, ClosingWhileTheStateMenuFadesOut)
{
    auto& e = open();
    bool gone = false;
    auto& box = launchCallOut (std::make_unique<Content> (gone), e.stateAButton.getBounds().translated (0, -12), &e);
    e.stateMenuBox = &box;
    box.addComponentListener (&e);
    box.setLookAndFeel (e.calloutLookAndFeel.get());
    pumpMessages (30);
    e.dismissStateContextMenu();
    pumpMessages (60);
    close();
    // Lets the box finish its deletion while gone is still in scope, as its content writes to it.
    pumpMessages (300);
    EXPECT_TRUE (gone);
}

TEST_F (EditorLifecycleTest, ClosingWithThePresetBrowserOrTheStateMenuOpen)
{
    using Box = juce::Component::SafePointer<juce::CallOutBox>;
    const std::function<Box (Editor&)> openers[] {
        [] (Editor& e) { e.togglePresetCallout(); return Box (e.presetCallout.getComponent()); },
        [] (Editor& e) { e.showStateContextMenuForSlot (1, e.stateBButton); return Box (e.stateMenuBox.getComponent()); },
    };

    for (const auto& openBox : openers)
    {
        // A SafePointer turns null when its box is deleted, so the check after close() touches no
        // dead object.
        const auto box = openBox (open());
        // Without this a box that never opened would pass the last check.
        ASSERT_NE (box.getComponent(), nullptr);
        pumpMessages (100);
        close();
        pumpMessages (100);
        EXPECT_EQ (box.getComponent(), nullptr);
    }
}

TEST_F (EditorLifecycleTest, ClosingDuringTheSaveAndDeleteQuestionsAndALoadFlash)
{
    auto& e = open();
    e.doSavePreset();
    pumpMessages (50);
    close();
    pumpMessages (300);

    auto& again = open();
    again.loadPresetByName ("Factory/Drum Bus");
    // Names a preset in slot 0 without loading it; the delete question is then left open, and the
    // path must be unchanged at the end.
    scene.processor.getStateSlots().setSlotPresetPath (0, "User/Nothing");
    again.confirmAndDeleteCurrent();
    pumpMessages (50);
    close();
    pumpMessages (300);
    EXPECT_EQ (scene.processor.getSlotPresetPath (0), "User/Nothing") << "no answer came";
}
} // namespace
