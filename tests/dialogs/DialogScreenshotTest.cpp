// Each kind of dialog, fully faded in over a white owner, against a reference picture that was
// checked by eye. KAVRO_UPDATE_DIALOG_REFERENCES=1 rewrites the references instead.
#include "DialogTestSupport.h"
#include "dialogs/DialogFactory.h"
#include "dialogs/PresetNameDialog.h"

#include <gtest/gtest.h>

namespace
{
using namespace kavro::test::dialogs;
using namespace kavro::test::ui;

const juce::File referenceFolder { KAVRO_DIALOG_REFERENCE_DIR };

bool updatingReferences()
{
    return juce::SystemStats::getEnvironmentVariable ("KAVRO_UPDATE_DIALOG_REFERENCES", {}) == "1";
}

// Pixels whose channels differ by more than 2 (rounding in the renderer is allowed for).
int differingPixels (const juce::Image& a, const juce::Image& b)
{
    int count = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            const auto diff = juce::jmax (std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                          std::abs (p.getBlue() - q.getBlue()), std::abs (p.getAlpha() - q.getAlpha()));
            count += diff > 2 ? 1 : 0;
        }
    return count;
}

void compareWithReference (StubOwner& owner, const juce::String& name)
{
    const auto file = referenceFolder.getChildFile (name + ".png");
    const auto image = snapshot (owner);
    keepSnapshot (image, name);

    if (updatingReferences())
    {
        ASSERT_TRUE (renderToPng (owner, file)) << file.getFullPathName();
        return;
    }

    const auto reference = juce::ImageFileFormat::loadFrom (file).convertedToFormat (juce::Image::ARGB);
    ASSERT_TRUE (reference.isValid()) << "missing " << file.getFullPathName();
    ASSERT_EQ (reference.getBounds(), image.getBounds()) << name;
    EXPECT_LE (differingPixels (image, reference), image.getWidth() * image.getHeight() / 1000) << name;
}

struct Shot
{
    const char* name;
    std::function<void (StubOwner&)> open;
};

TEST (DialogScreenshots, EachKindMatchesItsReference)
{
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
        ManualClock clock;
        StubOwner owner;
        shot.open (owner);
        settle (owner, clock);
        compareWithReference (owner, shot.name);
    }
}
} // namespace
