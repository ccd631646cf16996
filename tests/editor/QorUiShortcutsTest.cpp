/*
 * Exercises the registry through which open editors pass on a change of the shortcut flags. A push
 * names a source cell, a product, a wrapper type and a value; subscriptions that match get the
 * value in their cell and a call of their callback, apart from the source itself. The registry is
 * shared by the whole process, so subscriptions have to leave it when their editors go. The later
 * tests add and remove subscriptions from inside callbacks, while a push is still under way.
 */
#include "editor/QorUiShortcuts.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

namespace
{
using qorUiShortcuts::Registry;
using qorUiShortcuts::Subscription;

constexpr int vst3 = juce::AudioProcessor::wrapperType_VST3;
constexpr int lv2 = juce::AudioProcessor::wrapperType_LV2;
constexpr int standalone = juce::AudioProcessor::wrapperType_Standalone;

// A processor's cell with the editor subscribed to it.
struct Follower
{
    explicit Follower (int wrapper = vst3, const juce::String& product = "Kavro")
    {
        // The count goes up before onCall runs. As onCall is looked up at the time of the call, a
        // test can set it after subscribing.
        subscription.subscribe (cell, product, wrapper, [this] { ++calls; if (onCall) onCall(); });
    }

    // The subscription keeps a pointer to this cell, so the cell is declared first and destroyed
    // last. It starts at 1, which makes a pushed 2 or 3 visible.
    std::atomic<int> cell { 1 };
    Subscription subscription;
    int calls = 0;
    std::function<void()> onCall;
};

TEST (QorUiShortcuts, SubscriptionLeavesTheRegistryWhenDestroyed)
{
    // Sizes are compared with this one rather than with 0, so entries from elsewhere in the
    // process do not matter.
    const auto before = Registry::getInstance().size();
    {
        Follower f;
        EXPECT_TRUE (f.subscription.isRegistered());
        Registry::getInstance().add (f.subscription);
        EXPECT_EQ (Registry::getInstance().size(), before + 1) << "no duplicates";
    }
    EXPECT_EQ (Registry::getInstance().size(), before);
}

TEST (QorUiShortcuts, UnsubscribeClearsTheCellAndCallback)
{
    Follower f;
    f.subscription.unsubscribe();
    EXPECT_FALSE (f.subscription.isRegistered());
    EXPECT_EQ (f.subscription.flagCell, nullptr);
    EXPECT_FALSE (f.subscription.callback);
}

TEST (QorUiShortcuts, StandaloneNeverJoinsNorPushes)
{
    Follower standaloneEditor (standalone);
    EXPECT_FALSE (standaloneEditor.subscription.isRegistered());

    std::atomic<int> source { 3 };
    Follower other (standalone);
    // The source is a cell that no subscription holds, so other is not left out for being the
    // source; its wrapper type is what keeps it at 1.
    Registry::getInstance().push (source, "Kavro", standalone, 2);
    EXPECT_EQ (other.cell.load(), 1);
}

TEST (QorUiShortcuts, PushReachesTheSameProductAndFormatButNotTheSource)
{
    // The last three differ from the push in one respect each: the format, a longer name with the
    // same beginning, and the case of a letter. The product has to match as a whole and exactly.
    Follower source, sameFormat, otherFormat (lv2), otherProduct (vst3, "Kavrox"), otherCase (vst3, "kavro");

    Registry::getInstance().push (source.cell, "Kavro", vst3, 2);

    EXPECT_EQ (source.cell.load(), 1);
    EXPECT_EQ (source.calls, 0);
    EXPECT_EQ (sameFormat.cell.load(), 2);
    EXPECT_EQ (sameFormat.calls, 1);
    for (auto* untouched : { &otherFormat, &otherProduct, &otherCase })
    {
        EXPECT_EQ (untouched->cell.load(), 1);
        EXPECT_EQ (untouched->calls, 0);
    }
}

//==============================================================================
// Callbacks that change the registry during a push

using Editors = std::vector<std::unique_ptr<Follower>>;

Editors openVst3Editors (int count)
{
    Editors editors;
    for (int i = 0; i < count; ++i)
        editors.push_back (std::make_unique<Follower>());
    return editors;
}

// A switch in an editor that follows no one.
void switchElsewhere (int value)
{
    // No subscription holds this local cell, so no editor is skipped as the source.
    std::atomic<int> source { value };
    Registry::getInstance().push (source, "Kavro", vst3, value);
}

TEST (QorUiShortcuts, EditorsClosedDuringAPushAreNotReached)
{
    auto editors = openVst3Editors (4);
    // The first editor reached closes every other one.
    for (auto& e : editors)
        e->onCall = [&, self = e.get()]
        {
            // The order in which editors are reached is left open. Whichever comes first resets
            // the other three, so one remains with a single call, and the push must not touch the
            // three that are gone.
            for (auto& other : editors)
                if (other.get() != self)
                    other.reset();
        };

    switchElsewhere (2);

    int alive = 0;
    for (auto& e : editors)
        if (e != nullptr)
        {
            ++alive;
            EXPECT_EQ (e->calls, 1);
            EXPECT_EQ (e->cell.load(), 2);
        }
    EXPECT_EQ (alive, 1);
}

TEST (QorUiShortcuts, EveryEditorIsReachedOnceWhenEachLeavesInItsCallback)
{
    auto editors = openVst3Editors (4);
    // Each callback shortens the registry during the push. A walk by plain index would then skip
    // entries, and some counts would stay at 0.
    for (auto& e : editors)
        e->onCall = [self = e.get()] { self->subscription.unsubscribe(); };

    switchElsewhere (2);

    for (auto& e : editors)
    {
        EXPECT_EQ (e->calls, 1);
        EXPECT_EQ (e->cell.load(), 2);
        EXPECT_FALSE (e->subscription.isRegistered());
    }
}

TEST (QorUiShortcuts, AnEditorCanCloseItselfInItsCallback)
{
    std::atomic<int> closingCell { 1 };
    auto closing = std::make_unique<Subscription>();
    // The reset destroys the subscription together with the callback that is running, so the push
    // may not use either afterwards. The cell lives outside and can still be read.
    closing->subscribe (closingCell, "Kavro", vst3, [&closing] { closing.reset(); });
    Follower staying;

    switchElsewhere (2);

    EXPECT_EQ (closing, nullptr);
    EXPECT_EQ (closingCell.load(), 2);
    EXPECT_EQ (staying.calls, 1);
}

TEST (QorUiShortcuts, EditorsOpenedDuringAPushWaitForTheNextOne)
{
    Follower first;
    std::unique_ptr<Follower> opened;
    // The second push reaches first again; the null check keeps it from replacing the editor whose
    // counts are being tested.
    first.onCall = [&opened] { if (opened == nullptr) opened = std::make_unique<Follower>(); };

    switchElsewhere (2);
    ASSERT_NE (opened, nullptr);
    EXPECT_EQ (opened->calls, 0);
    EXPECT_EQ (opened->cell.load(), 1);

    switchElsewhere (3);
    EXPECT_EQ (opened->calls, 1);
    EXPECT_EQ (opened->cell.load(), 3);
}
} // namespace
