/*
 * Drives the process-wide ticker with counting clients and checks who is ticked, how often, and
 * when its timer runs. The table scenarios arrange three clients and then call the timer callback
 * by hand, so their counts do not depend on time; the last two tests let the message loop drive
 * it. All tests share the one ticker, so each has to leave its list empty for the next. The
 * clients see to that themselves by leaving the list when they are destroyed.
 */
#include "common/ui/UiHarness.h"
#include "ui/AnimatedKavroTextButton.h"
#include "ui/Palette.h"
#include "ui/QorUiTicker.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

namespace
{
QorUiTicker& ticker()
{
    return QorUiTicker::getInstance();
}

// Counts its ticks in a counter that outlives it, and runs an action on each tick.
struct CountingClient : QorUiTicker::Client
{
    explicit CountingClient (int& counter) : ticks (counter) {}
    // Leaving the list here keeps the ticker from holding a pointer to a dead client. It also runs
    // for clients that were never added or have already left, so removeClient() must accept those.
    ~CountingClient() override { ticker().removeClient (this); }

    void tick() override
    {
        // Counted before the action runs, so a tick in which the client removes itself still
        // counts as one.
        ++ticks;
        if (onTick)
            onTick();
    }

    int& ticks;
    std::function<void()> onTick;
};

// Three clients a, b, c; each scenario arranges them, then the ticker runs two passes.
struct Clients
{
    // Declared before the clients, which hold references into it: the counters exist first and are
    // destroyed last. They also stay readable after destroy(), which the scenarios with a
    // destroyed client need.
    std::array<int, 3> ticks {};
    std::array<std::unique_ptr<CountingClient>, 3> client { std::make_unique<CountingClient> (ticks[0]),
                                                            std::make_unique<CountingClient> (ticks[1]),
                                                            std::make_unique<CountingClient> (ticks[2]) };

    // Null once destroy() has been called for this index.
    CountingClient* operator[] (size_t i) const { return client[i].get(); }
    void add (size_t i) const { ticker().addClient (client[i].get()); }
    void destroy (size_t i) { client[i].reset(); }
};

struct Scenario
{
    const char* name;
    // The actions set in here capture the Clients by reference, which holds because the test body
    // keeps that object alive through both passes.
    std::function<void (Clients&)> arrange;
    std::array<int, 3> ticksAfterTwoPasses;
    // Counted while the Clients still exist, before their destructors empty the list.
    int clientsLeft;
};

// GoogleTest finds this by argument-dependent lookup and prints the name, not the raw bytes of the
// struct.
void PrintTo (const Scenario& s, std::ostream* os) { *os << s.name; }

class TickerScenario : public ::testing::TestWithParam<Scenario>
{
protected:
    // Runs after the test body, whose local clients are gone by then, so anything still listed
    // would leak into later tests.
    void TearDown() override { ASSERT_EQ (ticker().getNumClients(), 0) << "a test left clients behind"; }
};

TEST_P (TickerScenario, TicksTheClientsStillListed)
{
    const auto& scenario = GetParam();
    Clients clients;
    scenario.arrange (clients);

    // Two passes are needed to tell "skipped in this pass" from "gone for good", and to see a
    // client added in the first pass get its tick in the second.
    ticker().timerCallback();
    ticker().timerCallback();

    EXPECT_EQ (clients.ticks, scenario.ticksAfterTwoPasses);
    EXPECT_EQ (ticker().getNumClients(), scenario.clientsLeft);
    EXPECT_EQ (ticker().isTicking(), scenario.clientsLeft > 0) << "the timer runs exactly while clients are listed";
}

// Clients are ticked in the order they were added. In the last scenario, pass one ticks 0 and then
// 1, whose action removes both, and pass two finds nothing: { 1, 1, 0 }. Where client 0 adds
// client 2, the second pass adds it again without a second entry, so two clients are left.
const Scenario scenarios[] = {
    { "added twice, listed and ticked once",
      [] (Clients& c) { c.add (0); c.add (0); }, { 2, 0, 0 }, 1 },
    { "added twice, one removal suffices",
      [] (Clients& c) { c.add (0); c.add (0); ticker().removeClient (c[0]); }, { 0, 0, 0 }, 0 },
    { "removing a client never added changes nothing",
      [] (Clients& c) { c.add (0); ticker().removeClient (c[1]); }, { 2, 0, 0 }, 1 },
    { "removing from an empty list leaves the timer stopped",
      [] (Clients& c) { ticker().removeClient (c[1]); }, { 0, 0, 0 }, 0 },
    { "a client that removes itself in its tick is not ticked again",
      [] (Clients& c) { c.add (0); c[0]->onTick = [&c] { ticker().removeClient (c[0]); }; }, { 1, 0, 0 }, 0 },
    { "a client removed by an earlier one in the same pass is skipped",
      [] (Clients& c) { c.add (0); c.add (1); c[0]->onTick = [&c] { ticker().removeClient (c[1]); }; }, { 2, 0, 0 }, 1 },
    { "a client destroyed while listed is never ticked",
      [] (Clients& c) { c.add (0); c.add (1); c.destroy (1); }, { 2, 0, 0 }, 1 },
    { "a client destroyed by another inside a tick is skipped",
      [] (Clients& c) { c.add (0); c.add (1); c[0]->onTick = [&c] { c.destroy (1); }; }, { 2, 0, 0 }, 1 },
    { "a client added during a pass is first ticked on the next",
      [] (Clients& c) { c.add (0); c[0]->onTick = [&c] { c.add (2); }; }, { 2, 0, 1 }, 2 },
    { "the timer stops when the last client leaves inside a tick",
      [] (Clients& c) { c.add (0); c.add (1); c[1]->onTick = [&c] { ticker().removeClient (c[0]); ticker().removeClient (c[1]); }; },
      { 1, 1, 0 }, 0 },
};

INSTANTIATE_TEST_SUITE_P (Ticker, TickerScenario, ::testing::ValuesIn (scenarios));

TEST (QorUiTicker, RunsOnTheMessageLoopWhileAClientIsListed)
{
    int ticks = 0;
    CountingClient client (ticks);
    ticker().addClient (&client);

    kavro::test::ui::pumpMessages (200);
    // A low bound, so that a slow machine passes too.
    EXPECT_GE (ticks, 3);

    ticker().removeClient (&client);
    const auto ticksAtRemoval = ticks;
    kavro::test::ui::pumpMessages (100);
    EXPECT_EQ (ticks, ticksAtRemoval);
    EXPECT_FALSE (ticker().isTicking());
}

// Two editors in one host process: their widgets register themselves from the UI library, and
// the one ticker lists them all and animates them all on its one timer. Closing one editor leaves
// the other's animations running.
TEST (QorUiTicker, IsOneInstancePerProcess)
{
    {
        auto first = std::make_unique<AnimatedKavroTextButton> ("WARM");
        AnimatedKavroTextButton second ("WARM");
        EXPECT_EQ (ticker().getNumClients(), 2);
        EXPECT_TRUE (ticker().isRegistered (first.get()) && ticker().isRegistered (&second));

        first->setToggleState (true, juce::dontSendNotification);
        second.setToggleState (true, juce::dontSendNotification);
        // Shorter than the 250 ms fade on purpose: the accent colour can only be reached by then
        // if the first tick skips the fade.
        kavro::test::ui::pumpMessages (100);
        EXPECT_EQ (first->currentBackground, Palette::accent) << "the first tick shows the state";
        EXPECT_EQ (second.currentBackground, Palette::accent);

        first.reset();
        second.setToggleState (false, juce::dontSendNotification);
        kavro::test::ui::pumpMessages (600);
        EXPECT_EQ (second.currentBackground, Palette::buttonFace) << "its 250 ms fade ran to the end";
        EXPECT_TRUE (ticker().isTicking());
    }
    // Checked outside the block, once the second button is destroyed too and the list is empty.
    EXPECT_FALSE (ticker().isTicking());
}
} // namespace
