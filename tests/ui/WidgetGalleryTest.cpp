/*
 * Renders each gallery widget at double scale into one shared temporary PNG, reads it back and
 * checks its pixel size; a second test looks up an unknown name.
 */
#include "WidgetGallery.h"
#include "common/ui/UiHarness.h"
#include "ui/EmbeddedFontsLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
using namespace kavro::test::ui;

TEST (WidgetGallery, EveryWidgetRendersToAPngAtScale)
{
    EmbeddedFontsLookAndFeel::installAsDefault();
    const juce::TemporaryFile png (".png");

    for (const auto& name : galleryWidgetNames())
    {
        auto widget = makeGalleryWidget (name);
        // A null widget has to end the test here, because the next lines dereference it.
        ASSERT_NE (widget, nullptr) << name;
        ASSERT_TRUE (renderToPng (*widget, png.getFile(), 2.0f)) << name;

        const auto image = juce::ImageFileFormat::loadFrom (png.getFile());
        EXPECT_EQ (image.getWidth(), widget->getWidth() * 2) << name;
        EXPECT_EQ (image.getHeight(), widget->getHeight() * 2) << name;
        keepSnapshot (image, "gallery-" + name);
    }
}

TEST (WidgetGallery, UnknownNamesGiveNothing)
{
    EXPECT_EQ (makeGalleryWidget ("no-such-widget"), nullptr);
}
} // namespace
