/*
 * Plays scripted sequences of opening, answering and fading dialogs on a stub owner and checks, in
 * the hosts' own state and in rendered pixels, that the dim behind them passes from host to host
 * without doubling or flickering. play() walks a scenario's steps, and checkOneDim() looks after
 * every action and every simulated frame. Durations are simulated through the manual clock given
 * to runFades(), so nothing waits in real time. The scenarios of the table share one owner, so
 * each has to end with no host left before the next begins.
 */
#include "DialogTestSupport.h"
#include "dialogs/DialogFactory.h"

#include <gtest/gtest.h>

namespace
{
using namespace kavro::test::dialogs;
using namespace kavro::test::ui;

// White under the strongest dim: black at 0.55 over white leaves 115 of 255.
constexpr int fullDimGrey = 115;

// One step of a scenario: open a dialog, answer the newest open one or the oldest, or let the
// fades run; `expectGrey` (when not negative) is the dim expected on screen after the step.
struct Step
{
    enum Kind { open, answerNewest, answerOldest, openFromCallback, run } kind;
    // With 0 no frame runs at all, so the next step acts before any fade has moved.
    int ms = 0;
    int expectGrey = -1;
};

struct Scenario
{
    const char* name;
    std::vector<Step> steps;
};

class DialogDim : public ::testing::Test
{
protected:
    void open (std::function<void (int)> onResult = {})
    {
        QorDialog::Factory::showConfirm (&owner, "Title", "Message", "OK", "Cancel", std::move (onResult));
    }

    // Passes over hosts that are already fading out, so two answers in a row reach two different
    // dialogs. Gives null when no host is open or all are dismissing.
    QorDialog::EmbeddedDialogHost* openHost (bool newest)
    {
        const auto hosts = owner.hosts();
        if (newest)
        {
            for (auto it = hosts.rbegin(); it != hosts.rend(); ++it)
                if (! (*it)->isDismissing())
                    return *it;
        }
        else
        {
            for (auto* host : hosts)
                if (! host->isDismissing())
                    return host;
        }
        return nullptr;
    }

    void answer (bool newest)
    {
        auto* host = openHost (newest);
        ASSERT_NE (host, nullptr);
        host->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    }

    // At most one host paints a dim, and never more than 0.55 black.
    void checkOneDim (const char* scenario)
    {
        int painting = 0;
        for (auto* host : owner.hosts())
            painting += host->ownsTheDim() && host->getDimLevel() > 0.0f ? 1 : 0;

        EXPECT_LE (painting, 1) << scenario;
        // Two full dims on top of each other would leave about 255 * 0.45 * 0.45 = 52, far below
        // the limit of 114. The one level of slack is for rounding.
        EXPECT_GE (greyAtCorner (owner), fullDimGrey - 1) << scenario;
    }

    void play (const Scenario& scenario)
    {
        for (const auto& step : scenario.steps)
        {
            switch (step.kind)
            {
                case Step::open: open(); break;
                // The dialog opened by the callback gets no callback of its own, so the chain ends
                // after one.
                case Step::openFromCallback: open ([this] (int) { open(); }); break;
                case Step::answerNewest: answer (true); break;
                case Step::answerOldest: answer (false); break;
                case Step::run: break;
            }

            // Checked once before any frame runs, because a wrong hand-over could show right after
            // the action and be gone a frame later.
            checkOneDim (scenario.name);
            runFades (owner, clock, step.ms, [&] { checkOneDim (scenario.name); });

            if (step.expectGrey >= 0)
            {
                EXPECT_NEAR (greyAtCorner (owner), step.expectGrey, 1) << scenario.name;
            }
        }
    }

    ManualClock clock;
    StubOwner owner;
};

TEST_F (DialogDim, OneDimHandedBetweenHosts)
{
    // In "closing both at once" the first answer gets 0 ms, so its host is still there but
    // dismissing; the second answer therefore goes to the older dialog, and both fade out together
    // to 255.
    const Scenario scenarios[] = {
        { "one dialog", { { Step::open, 250, fullDimGrey }, { Step::answerNewest, 250, 255 } } },
        { "a second over a shown one",
          { { Step::open, 250, fullDimGrey }, { Step::open, 250, fullDimGrey },
            { Step::answerNewest, 250, fullDimGrey }, { Step::answerNewest, 250, 255 } } },
        { "a second over one still appearing",
          { { Step::open, 100 }, { Step::open, 250, fullDimGrey }, { Step::answerNewest, 250, fullDimGrey },
            { Step::answerNewest, 250, 255 } } },
        { "opened from the first one's callback",
          { { Step::openFromCallback, 250, fullDimGrey }, { Step::answerNewest, 250, fullDimGrey },
            { Step::answerNewest, 250, 255 } } },
        { "closing the older first",
          { { Step::open, 250 }, { Step::open, 250, fullDimGrey }, { Step::answerOldest, 250, fullDimGrey },
            { Step::answerNewest, 250, 255 } } },
        { "closing both at once",
          { { Step::open, 250 }, { Step::open, 250 }, { Step::answerNewest, 0 }, { Step::answerNewest, 250, 255 } } },
    };

    for (const auto& scenario : scenarios)
    {
        play (scenario);
        settle (owner, clock);
        EXPECT_TRUE (owner.dialogHosts.empty()) << scenario.name;
        EXPECT_EQ (owner.openDialogCount.load(), 0) << scenario.name;
    }
}

TEST_F (DialogDim, TheDimStaysWhileTheNewerDialogFadesOut)
{
    open();
    runFades (owner, clock, 250);
    open();
    runFades (owner, clock, 250);
    answer (true);

    // The check runs in every frame, since a short dip or jump during the hand-over would be
    // invisible at the end.
    runFades (owner, clock, 250, [&] { EXPECT_NEAR (greyAtCorner (owner), fullDimGrey, 1) << "no flicker"; });
    ASSERT_EQ (owner.dialogHosts.size(), 1u);
    EXPECT_TRUE (owner.newestHost()->ownsTheDim());
}

TEST_F (DialogDim, TheLastDialogFadesTheDimWithItsContent)
{
    open();
    runFades (owner, clock, 250);
    answer (true);

    int previous = greyAtCorner (owner);
    // Stops at 240 ms, just short of the end of the 250 ms fade, so the last grey seen still comes
    // from a running fade. Each frame has to be at least as light as the one before.
    runFades (owner, clock, 240, [&]
              {
                  const auto grey = greyAtCorner (owner);
                  EXPECT_GE (grey, previous);
                  previous = grey;
              });
    EXPECT_GT (previous, 250);
}
} // namespace
