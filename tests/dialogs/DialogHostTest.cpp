/*
 * Checks a dialog host first on its own and then inside an owner. The first tests build a host
 * directly, feed it keys or a size and look at the results or the content's bounds. The lifecycle
 * tests go through the factory and follow a host from adoption by the owner, through its answer
 * and fade-out, to its removal, including callbacks that open another dialog or destroy the owner.
 * They step time with the manual clock, so a host's end can be pinned between two frames.
 */
#include "DialogTestSupport.h"
#include "dialogs/ConfirmContent.h"
#include "dialogs/DialogFactory.h"

#include <gtest/gtest.h>

namespace
{
using namespace kavro::test::dialogs;
using namespace kavro::test::ui;
using QorDialog::EmbeddedDialogHost;
using QorDialog::QorModalContent;

// A content that uses a plain Return itself (a multi-line field would).
struct KeepsReturnContent : QorModalContent
{
    bool returnKeyConfirms() const override { return false; }
};

TEST (EmbeddedDialogHost, KeysTurnIntoResults)
{
    const juce::KeyPress plainReturn (juce::KeyPress::returnKey);
    const juce::KeyPress controlReturn (juce::KeyPress::returnKey, juce::ModifierKeys::ctrlModifier, 0);
    const juce::KeyPress escape (juce::KeyPress::escapeKey);
    const juce::KeyPress letter ('a', {}, 'a');

    enum class Content { confirms, keepsReturn, none };
    // `used` is what keyPressed() must return, and a `result` of -1 means the callback must not
    // run. While dismissing, a host uses up every key tried here without giving a result, so even
    // the letter that otherwise travels on stops there.
    struct Case { const char* name; Content content; bool dismissing; juce::KeyPress key; bool used; int result; };
    const Case cases[] = {
        { "Return confirms", Content::confirms, false, plainReturn, true, 1 },
        { "Return kept by the content", Content::keepsReturn, false, plainReturn, false, -1 },
        { "Control+Return confirms anyway", Content::keepsReturn, false, controlReturn, true, 1 },
        { "Return without content", Content::none, false, plainReturn, false, -1 },
        { "Escape cancels", Content::confirms, false, escape, true, 0 },
        { "Escape without content", Content::none, false, escape, true, 0 },
        { "other keys travel on", Content::confirms, false, letter, false, -1 },
        { "Return while dismissing", Content::confirms, true, plainReturn, true, -1 },
        { "Escape while dismissing", Content::confirms, true, escape, true, -1 },
        { "other keys while dismissing", Content::confirms, true, letter, true, -1 },
    };

    for (const auto& c : cases)
    {
        std::unique_ptr<QorModalContent> content;
        if (c.content == Content::confirms)
            content = std::make_unique<QorModalContent>();
        else if (c.content == Content::keepsReturn)
            content = std::make_unique<KeepsReturnContent>();

        std::vector<int> results;
        EmbeddedDialogHost host (std::move (content), [&] (int r) { results.push_back (r); });
        // Has to come before the key. It starts the fade-out without recording a result, so
        // anything found in `results` later came from the key.
        if (c.dismissing)
            host.beginDismiss ({});

        EXPECT_EQ (host.keyPressed (c.key), c.used) << c.name;
        // Comparing whole lists also catches a key that answers twice, which a look at the last
        // value would miss.
        EXPECT_EQ (results, c.result < 0 ? std::vector<int>() : std::vector<int> { c.result }) << c.name;
    }
}

TEST (EmbeddedDialogHost, WithoutResultCallbackKeysAreStillUsed)
{
    EmbeddedDialogHost host (std::make_unique<QorModalContent>(), nullptr);
    EXPECT_TRUE (host.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (host.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
}

TEST (EmbeddedDialogHost, CentresItsContentAndSizesAnEmptyOne)
{
    // A zero width becomes 480 and a zero height 180, each on its own, and the result is centred
    // in 800 x 480. For 301 x 0 that gives x = (800 - 301) / 2 = 249, rounded down, and y = (480 -
    // 180) / 2 = 150.
    struct Case { int w, h; juce::Rectangle<int> expected; };
    const Case cases[] = {
        { 0, 0, { 160, 150, 480, 180 } },
        { 640, 224, { 80, 128, 640, 224 } },
        { 301, 0, { 249, 150, 301, 180 } },
    };

    for (const auto& c : cases)
    {
        auto content = std::make_unique<QorModalContent>();
        content->setSize (c.w, c.h);
        // Taken before the move, because `content` is null afterwards. The pointer stays valid as
        // long as the host that now owns the content.
        auto* shown = content.get();
        EmbeddedDialogHost host (std::move (content), nullptr);
        host.setSize (800, 480);
        EXPECT_EQ (shown->getBounds(), c.expected);
    }
}

class DialogLifecycle : public ::testing::Test
{
protected:
    void openConfirm (std::function<void (int)> onResult)
    {
        QorDialog::Factory::showConfirm (&owner, "Delete", "Delete this preset?", "Delete", "Cancel", std::move (onResult));
    }

    // Declared before the owner, so it is destroyed after it and is still in place while the owner
    // takes its hosts down.
    ManualClock clock;
    StubOwner owner;
};

TEST_F (DialogLifecycle, AnAdoptedHostCoversTheOwnerOnTop)
{
    juce::Component other;
    // With another child already present, the check on the last child index proves that the host
    // was put above it, not merely that it is the sole child.
    owner.addAndMakeVisible (other);
    openConfirm ({});

    auto* host = owner.newestHost();
    ASSERT_NE (host, nullptr);
    EXPECT_EQ (host->getParentComponent(), &owner);
    EXPECT_EQ (host->getBounds(), owner.getLocalBounds());
    EXPECT_EQ (owner.getIndexOfChildComponent (host), owner.getNumChildComponents() - 1);
    EXPECT_EQ (owner.openDialogCount.load(), 1);
    EXPECT_EQ (owner.topDialog.getComponent(), host);
    EXPECT_EQ (owner.overlayRefreshes, 1);
    EXPECT_EQ (owner.calloutDismissals, 0) << "no call-out was open";
    // Compares addresses: the host must use the very look-and-feel object that lives in its
    // content.
    EXPECT_EQ (&host->getLookAndFeel(), &host->getDialogContent()->lookAndFeel);
}

TEST_F (DialogLifecycle, AnOpenPresetCalloutClosesFirst)
{
    juce::Label calloutContent;
    calloutContent.setSize (100, 40);
    // Nothing in this test deletes the box. The owner's dismissPresetCallout() does, and that also
    // empties the pointer checked below.
    owner.presetCallout = new juce::CallOutBox (calloutContent, { 10, 10, 20, 20 }, &owner);

    openConfirm ({});
    EXPECT_EQ (owner.calloutDismissals, 1);
    EXPECT_EQ (owner.presetCallout.getComponent(), nullptr);
}

TEST_F (DialogLifecycle, CallbackRunsAtFadeOutStartAndTheHostGoesAfter250Ms)
{
    // Frames without any host just move the clock on, so the dialog below opens at a later time
    // than the clock's start.
    runFades (owner, clock, 250);
    auto* host = owner.newestHost();
    EXPECT_EQ (host, nullptr) << "nothing open yet";

    std::vector<int> results;
    bool dismissingAtCallback = false, contentDisabledAtCallback = false;
    // The state is sampled inside the callback because the order matters: the host must already be
    // dismissing and its content disabled when the caller's code runs.
    openConfirm ([&] (int r)
                 {
                     results.push_back (r);
                     dismissingAtCallback = owner.newestHost()->isDismissing();
                     contentDisabledAtCallback = ! owner.newestHost()->getDialogContent()->isEnabled();
                 });
    settle (owner, clock);
    host = owner.newestHost();
    ASSERT_NE (host, nullptr);
    EXPECT_EQ (host->getContent()->getAlpha(), 1.0f);

    host->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_EQ (results, std::vector<int> { 0 });
    EXPECT_TRUE (dismissingAtCallback);
    EXPECT_TRUE (contentDisabledAtCallback);

    // The fade-out lasts 250 ms, so at 240 ms the host must still be in the list, almost
    // transparent. The 16 ms that follow bring the total to 256 and must remove it. `host` is not
    // used after that, as it is gone by then.
    runFades (owner, clock, 240);
    EXPECT_EQ (owner.dialogHosts.size(), 1u) << "still fading out";
    EXPECT_LT (host->getContent()->getAlpha(), 0.01f);

    runFades (owner, clock, 16);
    EXPECT_TRUE (owner.dialogHosts.empty());
    EXPECT_EQ (owner.getNumChildComponents(), 0);
    EXPECT_EQ (owner.openDialogCount.load(), 0);
    EXPECT_EQ (owner.topDialog.getComponent(), nullptr);
    // Checked again after the removal, because taking the host down must not send a second answer.
    EXPECT_EQ (results, std::vector<int> { 0 });
}

TEST_F (DialogLifecycle, ADialogOpenedFromACallbackLandsOnTop)
{
    openConfirm ([&] (int) { openConfirm ({}); });
    settle (owner, clock);
    auto* first = owner.newestHost();
    // The callback opens the second dialog during this call, while the first host is already
    // dismissing but not yet removed. That is why two hosts are counted right after it.
    first->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));

    ASSERT_EQ (owner.dialogHosts.size(), 2u);
    auto* second = owner.newestHost();
    EXPECT_EQ (owner.topDialog.getComponent(), second);
    EXPECT_GT (owner.getIndexOfChildComponent (second), owner.getIndexOfChildComponent (first));
    EXPECT_EQ (owner.openDialogCount.load(), 2);

    settle (owner, clock);
    ASSERT_EQ (owner.dialogHosts.size(), 1u);
    // Only the second host is compared here, since `first` was deleted when its fade ended. Its
    // removal must not take the top place from the dialog that is still open.
    EXPECT_EQ (owner.newestHost(), second);
    EXPECT_EQ (owner.topDialog.getComponent(), second);
    EXPECT_EQ (owner.openDialogCount.load(), 1);
}

TEST_F (DialogLifecycle, RemovingAnUnknownHostChangesNothing)
{
    openConfirm ({});
    juce::Component stranger;
    // A component that was never adopted, and null, must leave both the list and the count as they
    // were.
    owner.removeDialogHost (&stranger);
    owner.removeDialogHost (nullptr);
    EXPECT_EQ (owner.openDialogCount.load(), 1);
    EXPECT_EQ (owner.dialogHosts.size(), 1u);

    // Forces the count out of step with the list, which still holds one host, to show that a
    // removal does not take it below zero.
    owner.openDialogCount = 0;
    owner.removeDialogHost (owner.newestHost());
    EXPECT_EQ (owner.openDialogCount.load(), 0) << "never below 0";
}

TEST_F (DialogLifecycle, OwnerDestroyedWithADialogOpenOrFadingOut)
{
    // Runs once with the dialog still open and once with it fading out after Escape. The owner is
    // destroyed at the end of the inner block in both cases.
    for (const bool answeredFirst : { false, true })
    {
        int callbacks = 0;
        QorDialog::Factory::CloseFunction lateAnswer;
        juce::Component::SafePointer<EmbeddedDialogHost> host;
        {
            auto doomed = std::make_unique<StubOwner>();
            QorDialog::Factory::showConfirm (doomed.get(), "T", "M", "OK", "Cancel", [&] (int) { ++callbacks; });
            host = doomed->newestHost();
            // Kept outside the owner so that it can still be called after the host is gone. That
            // late call must do nothing, so the count stays at 1 if Escape answered before and at
            // 0 otherwise.
            lateAnswer = host->onResult;
            runFades (*doomed, clock, 100);

            if (answeredFirst)
                host->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        }

        EXPECT_EQ (host.getComponent(), nullptr) << "the host went with its owner";
        lateAnswer (1);
        EXPECT_EQ (callbacks, answeredFirst ? 1 : 0) << "no result arrives later";
    }
}

TEST_F (DialogLifecycle, ACallbackMayCloseTheOwner)
{
    auto doomed = std::make_unique<StubOwner>();
    int callbacks = 0;
    QorDialog::Factory::showConfirm (doomed.get(), "T", "M", "OK", "Cancel",
                                     [&] (int) { ++callbacks; doomed.reset(); });
    auto* content = dynamic_cast<QorDialog::ConfirmContent*> (doomed->newestHost()->getDialogContent());
    ASSERT_NE (content, nullptr);

    // The click runs the callback directly, which destroys the owner along with the host and the
    // content whose button is being clicked. `content` dangles after this line, so the checks look
    // at local variables alone.
    content->confirmButton.onClick();
    EXPECT_EQ (callbacks, 1);
    EXPECT_EQ (doomed, nullptr);
}
} // namespace
