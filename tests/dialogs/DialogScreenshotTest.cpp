// Each kind of dialog, fully faded in over a white owner, against a reference picture that was
// checked by eye. KAVRO_UPDATE_DIALOG_REFERENCES=1 rewrites the references instead.
#include "DialogTestSupport.h"
#include "dialogs/DialogFactory.h"
#include "dialogs/PresetNameDialog.h"
#include "dialogs/QorStateMenu.h"
#include "PresetListSupport.h"
#include "presets/PresetManager.h"

#include <gtest/gtest.h>

namespace
{
using namespace kavro::test::dialogs;
using namespace kavro::test::ui;

const juce::File referenceFolder { KAVRO_DIALOG_REFERENCE_DIR };

// Any value other than exactly "1", as well as an unset variable, leaves the tests comparing.
bool updatingReferences()
{
    return juce::SystemStats::getEnvironmentVariable ("KAVRO_UPDATE_DIALOG_REFERENCES", {}) == "1";
}

// Pixels whose channels differ by more than 2 (rounding in the renderer is allowed for).
int differingPixels (const juce::Image& a, const juce::Image& b)
{
    // Walks the size of `a`, so both images must have the same bounds; compareWithReference()
    // asserts that before it calls this.
    int count = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            // Takes the largest of the four channel differences, so a pixel counts once however
            // many channels are off. A difference of 2 passes and 3 counts.
            const auto diff = juce::jmax (std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                          std::abs (p.getBlue() - q.getBlue()), std::abs (p.getAlpha() - q.getAlpha()));
            count += diff > 2 ? 1 : 0;
        }
    return count;
}

void compareWithReference (juce::Component& component, const juce::String& name)
{
    const auto file = referenceFolder.getChildFile (name + ".png");
    const auto image = snapshot (component);
    // Done before any check, so the picture is kept even when the comparison fails.
    keepSnapshot (image, name);

    if (updatingReferences())
    {
        // Renders the component to the reference file and returns, so an updating run compares
        // nothing.
        ASSERT_TRUE (renderToPng (component, file)) << file.getFullPathName();
        return;
    }

    const auto reference = juce::ImageFileFormat::loadFrom (file).convertedToFormat (juce::Image::ARGB);
    ASSERT_TRUE (reference.isValid()) << "missing " << file.getFullPathName();
    ASSERT_EQ (reference.getBounds(), image.getBounds()) << name;
    // Allows one differing pixel in a thousand, rounded down: 800 x 480 gives 384000 pixels, of
    // which 384 may differ.
    EXPECT_LE (differingPixels (image, reference), image.getWidth() * image.getHeight() / 1000) << name;
}

struct Shot
{
    const char* name;
    std::function<void (StubOwner&)> open;
};

TEST (DialogScreenshots, EachKindMatchesItsReference)
{
    // The lambda that uses this text captures it by value, so the shot carries its own copy.
    const auto longText = juce::String::repeatedString ("The preset folder is not writable, so the preset was not saved. "
                                                        "Check the folder's permissions and try again. ", 12);
    const Shot shots[] = {
        { "dialog-confirm", [] (StubOwner& o) { QorDialog::Factory::showConfirm (&o, "Delete preset", "Delete \"Warm Bus\" for good?", "Delete", "Cancel", {}); } },
        { "dialog-notice-scrolling", [=] (StubOwner& o) { QorDialog::Factory::showConfirm (&o, "Save failed", longText, "OK", "", {}); } },
        { "dialog-three-choice", [] (StubOwner& o) { QorDialog::Factory::showThreeChoice (&o, "Unsaved changes", "Save the changes to \"Warm Bus\" first?", "Discard", "Save", "Cancel", {}); } },
        { "dialog-preset-name", [] (StubOwner& o) { QorDialog::showPresetNameDialog (&o, "Save preset", "Name the new preset", "Warm Bus", {}); } },
    };

    for (const auto& shot : shots)
    {
        // A new clock and owner for each shot keep an earlier dialog out of the picture.
        ManualClock clock;
        StubOwner owner;
        shot.open (owner);
        settle (owner, clock);
        compareWithReference (owner, shot.name);
    }
}

// A call-out content over a dark stand-in for the editor, with room for its shadow.
class Backdrop : public juce::Component
{
public:
    // The content must have its final size before it comes here, as the backdrop takes its own
    // size from it: a 160 x 128 menu gives 216 x 184. The content is added as a child but not
    // owned, so the caller keeps it alive.
    explicit Backdrop (juce::Component& content)
    {
        addAndMakeVisible (content);
        content.setTopLeftPosition (margin, margin);
        setSize (content.getWidth() + 2 * margin, content.getHeight() + 2 * margin);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff26262au)); }

    static constexpr int margin = 28;
};

using PresetContent = QorDialog::PresetCalloutContent;

// The content is given the address of `collapse`, so the map has to outlive it. The rows are
// rebuilt at the end because the constructor ran before the fixed width was set.
std::unique_ptr<PresetContent> presetBrowser (std::map<juce::String, bool>& collapse, bool deleteEnabled)
{
    // 13 rows: Factory at 0, its presets 1-4 with the current one at 2, Mixing at 5, User at 7,
    // then the separator, save and delete rows at 10-12.
    const auto rows = kavro::test::dialogs::presetRows ({ { "Factory", 4 }, { "Mixing", 1 }, { "User", 2 } }, 2);
    auto content = std::make_unique<PresetContent> (rows, &collapse, nullptr, nullptr, nullptr, nullptr, deleteEnabled);
    content->fixedWidth = 260;
    content->rebuildVisibleRows();
    return content;
}

TEST (DialogScreenshots, PresetBrowserExpandedWithCurrentAndHoveredRows)
{
    std::map<juce::String, bool> collapse;
    auto content = presetBrowser (collapse, false);
    // Row 4 is the last preset under Factory, so the hovered row is a different one from the
    // current preset at row 2.
    content->list.hoveredRow = 4;
    content->list.selectRow (12, true, false); // the disabled delete row stays unlit when selected
    Backdrop backdrop (*content);
    compareWithReference (backdrop, "preset-browser-expanded");
}

TEST (DialogScreenshots, PresetBrowserCollapsedWithNotice)
{
    // Has to be set before the content is built. It is cleared again before the picture is taken,
    // so the notice must already be part of the content by then, and later tests do not see the
    // flag.
    factoryPresetsUpdateFailed.store (true);
    // False is the folded state here. The visible rows then are Factory at 0, Mixing at 1, its
    // preset at 2, User at 3 and the first user preset at 4, which is why the same row number as
    // in the expanded test lands on another preset.
    std::map<juce::String, bool> collapse { { "Factory", false } };
    auto content = presetBrowser (collapse, true);
    content->list.hoveredRow = 4; // "User Preset 1" once Factory is folded
    Backdrop backdrop (*content);
    factoryPresetsUpdateFailed.store (false);
    compareWithReference (backdrop, "preset-browser-collapsed-notice");
}

TEST (DialogScreenshots, StateMenuIsOneRoundedBlockWithAHoveredRow)
{
    ManualClock clock;
    QorDialog::QorStateMenu menu ("Copy A to B", "Copy state", "Paste state", "Reset to default");
    menu.setupButton (menu.copyToOtherButton, {}, true, true, false, false);
    menu.setupButton (menu.copyStateButton, {}, false, false, false, false);
    menu.setupButton (menu.pasteStateButton, {}, false, false, false, false);
    menu.setupButton (menu.resetButton, {}, false, false, true, true);
    menu.pasteStateButton.setEnabled (false);
    menu.setSize (160, 128);
    menu.copyStateButton.animateHoverTo (1.0f);
    // The hover light is animated, so the clock is moved 300 ms ahead and the ticker is called
    // once by hand. Without both steps the picture would not show the row at its target.
    clock.advance (300);
    QorUiTicker::getInstance().timerCallback();

    Backdrop backdrop (menu);
    compareWithReference (backdrop, "state-menu");
}
} // namespace
