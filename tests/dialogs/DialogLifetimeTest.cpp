#include "PresetListSupport.h"
#include "common/ui/UiHarness.h"
#include "dialogs/QorStateMenu.h"
#include "ui/TransparentCalloutLaf_Global.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The preset browser's content and the A/B menu deleted by their own callbacks, and a call-out
// closed while a re-placement of it is still due. Run under AddressSanitizer by tools/test.sh,
// which reports any use of what is gone.
namespace
{
using namespace kavro::test::dialogs;
using namespace kavro::test::ui;
using Content = QorDialog::PresetCalloutContent;
using Menu = QorDialog::QorStateMenu;

TEST (PresetCalloutContent, LoadThatDeletesTheContentEndsTheClick)
{
    int loads = 0, closes = 0;
    std::unique_ptr<Content> content;
    content = std::make_unique<Content> (presetRows ({ { "Factory", 3 } }), nullptr, [&closes] { ++closes; },
                                         [&] (const juce::String&) { ++loads; content.reset(); }, nullptr, nullptr, true);
    click (*content, 1);
    EXPECT_EQ (loads, 1);
    EXPECT_EQ (closes, 0) << "nothing is left to close";
}

TEST (PresetCalloutContent, CloseThatDeletesTheContentIsClean)
{
    int saves = 0, closes = 0;
    std::unique_ptr<Content> content;
    content = std::make_unique<Content> (presetRows ({}), nullptr, [&] { ++closes; content.reset(); }, nullptr,
                                         [&saves] { ++saves; }, nullptr, true);
    click (*content, 1);
    EXPECT_EQ (saves, 1);
    EXPECT_EQ (closes, 1);
}

// Folding a category resizes the box and places it at the anchor once more a millisecond later.
TEST (PresetCalloutInBox, LateReplacementOfAClosedBoxDoesNothing)
{
    TransparentCalloutLaf_Global look;
    juce::Component parent;
    parent.setSize (800, 600);
    Content content (presetRows ({ { "Factory", 20 }, { "User", 4 } }), nullptr, nullptr, nullptr, nullptr, nullptr, true);
    auto box = std::make_unique<juce::CallOutBox> (content, juce::Rectangle<int> (300, 20, 200, 30), &parent);
    box->setLookAndFeel (&look);
    content.anchorPosition = { 270, 64 };
    content.hasAnchorPosition = true;

    click (content, 0);
    box.reset();
    const auto bounds = content.getBounds();
    pumpMessages (30);
    EXPECT_EQ (parent.getNumChildComponents(), 0) << "nothing shows again";
    EXPECT_EQ (content.getParentComponent(), nullptr);
    EXPECT_EQ (content.getBounds(), bounds);
}

// A menu whose reset row runs the given action; its rows' actions and its dismissal are logged.
std::unique_ptr<Menu> menuResetting (juce::StringArray& log, std::function<void()> reset)
{
    auto menu = std::make_unique<Menu> ("Copy A to B", "Copy state", "Paste state", "Reset to default");
    menu->setupButton (menu->copyStateButton, [&log] { log.add ("copy state"); }, false, false, false, false);
    menu->setupButton (menu->resetButton, std::move (reset), false, false, true, true);
    menu->onDismiss = [&log] { log.add ("dismiss"); };
    return menu;
}

TEST (QorStateMenu, ActionThatDeletesTheMenuEndsTheClick)
{
    juce::StringArray log;
    std::unique_ptr<Menu> menu;
    menu = menuResetting (log, [&] { log.add ("reset"); menu.reset(); });
    menu->resetButton.triggerClick();
    pumpMessages (20);
    EXPECT_EQ (log, juce::StringArray ("reset")) << "no dismiss of a menu that is gone";
}

TEST (QorStateMenu, DismissThatDeletesTheMenuIsClean)
{
    juce::StringArray log;
    auto menu = menuResetting (log, nullptr);
    menu->onDismiss = [&] { log.add ("dismiss"); menu.reset(); };
    menu->copyStateButton.triggerClick();
    pumpMessages (20);
    EXPECT_EQ (log, juce::StringArray ("copy state", "dismiss"));
}
} // namespace
