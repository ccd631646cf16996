/*
 * Checks how the surface picks, requests, confirms and saves a scale step, and which steps fit the
 * display. A step starts as a pending request that resizes the editor, and ticks then compare the
 * editor with the host's container. Two matching detections in a row make the step current, and a
 * request flagged for saving is written at that point. A request that is not met within 1500 ms is
 * dropped. Tests seed the settings file before they open the host, because the saved step is
 * requested when the editor is built.
 */
#include "FakeHost.h"
#include "common/TempHome.h"
#include "rescale/UserSettingsFile.h"

#include <gtest/gtest.h>

namespace
{
using namespace kavro::test::rescale;
using Display = qorRescale::Surface::Display;

// Gives each test an empty home of its own. The hosts are local to the tests, so a test can write
// settings first and the editor is gone before the home is.
class SurfaceTest : public ::testing::Test
{
protected:
    kavro::test::TempHome home;
};

//==============================================================================
// The settings file

struct SettingsCase
{
    const char* saved; // nullptr: no file
    int openPercent;
    int openWidth;
};

class SettingsFileTest : public SurfaceTest, public ::testing::WithParamInterface<SettingsCase> {};

// No tick runs here, so the request made while opening is still pending and shows the step that
// was read from the file.
TEST_P (SettingsFileTest, OpensAtTheSavedStepOrAtHundred)
{
    if (GetParam().saved != nullptr)
        saveScalePercent (GetParam().saved);

    FakeHost host;
    auto& editor = host.open();
    EXPECT_EQ (host.surface().getCommittedPercent(), GetParam().openPercent);
    EXPECT_EQ (host.surface().getPendingPercent(), GetParam().openPercent) << "not on screen yet: asked unchanged";
    EXPECT_EQ (editor.getWidth(), GetParam().openWidth);
}

// "125" is a number but not one of the steps, and "abc" is no number at all: both open at 100 %,
// as a missing file does. The widths are 800 px times the step.
INSTANTIATE_TEST_SUITE_P (Values, SettingsFileTest,
                          ::testing::Values (SettingsCase { "125", 100, 800 }, SettingsCase { nullptr, 100, 800 },
                                             SettingsCase { "abc", 100, 800 }, SettingsCase { "150", 150, 1200 },
                                             SettingsCase { "75", 75, 600 }, SettingsCase { "200", 200, 1600 }));

// The path is spelled out here, not just compared with the helper. A different folder or name
// would leave the users' saved choices unread.
TEST_F (SurfaceTest, SettingsFileLivesUnderConfigQorvane)
{
    qorRescale::Surface surface (std::make_unique<juce::Component>(), "Kavro", juce::Font (18.0f), [] (int, int) {});
    const auto file = Qorvane::UserSettingsFile::locate (surface.getSettingsOptions());
    EXPECT_EQ (file.getFullPathName().toStdString(), (home.folder() / ".config/Qorvane/Rescale-Kavro.settings").string());
    EXPECT_EQ (file, scaleSettingsFile());
}

//==============================================================================
// Requests and their confirmation

TEST_F (SurfaceTest, MenuChoiceIsConfirmedOnTheSecondDetectionAndOnlyThenSaved)
{
    FakeHost host;
    host.open();
    // Confirms the opening request first, so the detections counted below belong to the menu
    // choice alone.
    host.ticks (2);
    ASSERT_EQ (host.surface().getCurrentPercent(), 100);

    // The second argument asks for the step to be saved once it is confirmed. The editor is
    // resized immediately, and nothing is written yet.
    host.surface().setScalePercent (150, true);
    EXPECT_EQ (host.editor->getWidth(), 1200);

    host.ticks (1);
    EXPECT_EQ (host.surface().getPendingPercent(), 150) << "seen once is not yet confirmed";
    EXPECT_FALSE (scaleSettingsFile().exists());

    host.ticks (1);
    EXPECT_EQ (host.surface().getPendingPercent(), 0);
    EXPECT_EQ (host.surface().getCurrentPercent(), 150);
    EXPECT_EQ (host.surface().getCommittedPercent(), 150);
    EXPECT_EQ (savedScalePercent(), "150");
}

// Opening at a saved step goes through the same confirmation as a menu choice, but without the
// flag for saving, so the file must stay untouched.
TEST_F (SurfaceTest, ConstructorRequestIsConfirmedButNeverWritten)
{
    saveScalePercent ("150");
    const auto before = scaleSettingsFile().getLastModificationTime();
    FakeHost host;
    host.open();
    host.ticks (3);
    EXPECT_EQ (host.surface().getCurrentPercent(), 150);
    EXPECT_EQ (scaleSettingsFile().getLastModificationTime(), before);

    // With the file gone, any write would show by its mere existence, without relying on a time
    // stamp.
    scaleSettingsFile().deleteFile();
    host.surface().setScalePercent (100, false);
    host.ticks (3);
    EXPECT_EQ (host.surface().getCurrentPercent(), 100);
    EXPECT_FALSE (scaleSettingsFile().exists()) << "only a menu choice is saved";
}

TEST_F (SurfaceTest, DifferingDetectionStartsTheConfirmationAgain)
{
    FakeHost host;
    host.open();
    host.ticks (2);
    host.surface().setScalePercent (150, true);
    host.ticks (1);
    // From here on the test sets the container by hand, as a host that is still arranging its
    // windows might.
    host.appliesSizes = false;
    host.container.setSize (801, 480); // something else for a tick
    host.ticks (1);
    // The sequence is 150, nothing, 150, 150. A plain count of matches would reach two at this
    // tick, but the mismatch in between has reset it, so the step is confirmed one tick later. The
    // four ticks last 800 ms, well inside the 1500 ms limit.
    host.container.setSize (1200, 720);
    host.ticks (1);
    EXPECT_EQ (host.surface().getPendingPercent(), 150) << "two consecutive detections are needed";
    host.ticks (1);
    EXPECT_EQ (host.surface().getPendingPercent(), 0);
    EXPECT_EQ (savedScalePercent(), "150");
}

TEST_F (SurfaceTest, RefusedSizeIsGivenUpAfter1500Ms)
{
    FakeHost host;
    host.open();
    host.ticks (2);
    host.appliesSizes = false;

    std::vector<juce::Point<int>> requests;
    host.surface().setScalePercent (150, true);
    EXPECT_EQ (host.editor->getWidth(), 1200);
    // The editor now matches 100 % again, which is a valid detection but not the requested step,
    // so it must not confirm the request.
    host.editor->setSize (800, 480); // the host's window would not grow; the editor follows it
    host.ticks (7);                  // 1400 ms
    EXPECT_EQ (host.surface().getPendingPercent(), 150);
    // The limit is checked on ticks, so a request that runs out at 1500 ms is dropped at the first
    // tick after it.
    host.ticks (1);                  // 1600 ms
    EXPECT_EQ (host.surface().getPendingPercent(), 0);
    EXPECT_EQ (host.surface().getCurrentPercent(), 100);
    EXPECT_EQ (host.editor->getWidth(), 800);
    EXPECT_FALSE (scaleSettingsFile().exists());
}

TEST_F (SurfaceTest, GiveUpCountsAcrossTheMillisecondCounterWrap)
{
    FakeHost host;
    host.open();
    host.ticks (2);
    host.appliesSizes = false;
    // Three ticks take the counter from 0xffffffff - 300 to 299. The unsigned difference is 600
    // ms, so the request must survive the wrap, and five more ticks make 1600 ms and end it.
    host.clock.advance (0xffffffffu - host.clock.now() - 300); // 300 ms before the wrap
    host.surface().setScalePercent (150, true);
    host.ticks (3); // across the wrap, 600 ms in
    EXPECT_EQ (host.surface().getPendingPercent(), 150);
    host.ticks (5);
    EXPECT_EQ (host.surface().getPendingPercent(), 0);
}

// The extra pixels are what the container has beyond the editor. An expected 0 means that no step
// is detected.
struct DetectCase
{
    int containerExtraWidth, containerExtraHeight;
    int expected;
};

class DetectTest : public SurfaceTest, public ::testing::WithParamInterface<DetectCase> {};

TEST_P (DetectTest, ContainerMayDifferByOnePixel)
{
    FakeHost host;
    // Set before open(), which sizes the container with them.
    host.extraWidth = GetParam().containerExtraWidth;
    host.extraHeight = GetParam().containerExtraHeight;
    host.open();
    EXPECT_EQ (host.surface().detectCurrentScalePercent(), GetParam().expected);
}

// Each axis may be off by one pixel in either direction, also both at once. Two pixels on one axis
// are enough to reject the match.
INSTANTIATE_TEST_SUITE_P (Values, DetectTest,
                          ::testing::Values (DetectCase { 0, 0, 100 }, DetectCase { 1, 0, 100 }, DetectCase { 0, -1, 100 },
                                             DetectCase { 1, 1, 100 }, DetectCase { 2, 0, 0 }, DetectCase { 0, -2, 0 }));

TEST_F (SurfaceTest, NothingIsDetectedOffScreen)
{
    FakeHost host;
    host.open();
    host.onScreen = false;
    EXPECT_EQ (host.surface().detectCurrentScalePercent(), 0);
    // Ten ticks are 2000 ms, longer than the limit for giving up, so time off screen must not
    // count against the request.
    host.ticks (10);
    EXPECT_EQ (host.surface().getPendingPercent(), 100) << "the request waits for the window";
}

TEST_F (SurfaceTest, StandaloneNoticeBarIsIgnoredUnderTheStandaloneWrapper)
{
    FakeHost host;
    // The container is 510 px high for an editor of 480, far beyond the one pixel allowed.
    host.extraHeight = 30;
    host.open();
    EXPECT_EQ (host.surface().detectCurrentScalePercent(), 0) << "a plug-in's container must fit";
    host.surface().detectByOwnSize = true;
    EXPECT_EQ (host.surface().detectCurrentScalePercent(), 100);

    // Replaces the opening request, which is still pending as no tick has run.
    host.surface().setScalePercent (150, true);
    host.ticks (2);
    EXPECT_EQ (savedScalePercent(), "150");
}

TEST_F (SurfaceTest, EditorUnderTheStandaloneWrapperDetectsByItsOwnSize)
{
    // The AudioProcessor constructor takes its wrapper type from this setting, so it must be set
    // before the processor is built. It is put back right after, or the host's processor below
    // would count as standalone too.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    StubProcessor standalone;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    qorRescale::Editor editor (standalone, designSizedEditor (standalone), "Kavro", juce::Font (18.0f));
    EXPECT_TRUE (editor.getSurface().detectByOwnSize);

    FakeHost host;
    host.open();
    EXPECT_FALSE (host.surface().detectByOwnSize);
}

// At a host scale of 2, 100 % takes 1600 x 960 screen pixels, which the 1920 x 1040 user area
// still holds. Detection has to undo the factor, since the container of 1600 px surrounds an
// editor that still reports 800.
TEST_F (SurfaceTest, HostTransformOfTwo)
{
    FakeHost host;
    host.open();
    host.scaleEditor (2.0f);
    EXPECT_EQ (host.container.getWidth(), 1600);
    EXPECT_EQ (host.surface().detectCurrentScalePercent(), 100) << "the container is measured in the editor's units";
    EXPECT_TRUE (host.surface().isScaleAllowed (100));
    EXPECT_FALSE (host.surface().isScaleAllowed (150)) << "k = 2: 150 % needs 2400 screen pixels";
}

TEST_F (SurfaceTest, ZeroSizedSurfaceKeepsTheLastTransform)
{
    FakeHost host;
    host.open();
    auto& content = *host.surface().getContent();
    const auto before = content.getTransform();
    // A scale of zero could not be inverted to map mouse positions, so the transform in use before
    // is kept until there is a size again.
    host.editor->setSize (0, 0);
    EXPECT_EQ (content.getTransform(), before);
    host.editor->setSize (1200, 720);
    EXPECT_EQ (content.getTransform(), juce::AffineTransform::scale (1.5f));
    // The button stays in design units, 8 px from the right edge of 800 and 6 px from the bottom
    // edge of 480, while the editor itself is 1200 x 720.
    EXPECT_EQ (host.surface().getResizeButton().getBounds(), juce::Rectangle<int> (764, 446, 28, 28));
}

// The editor's size is the content's size times the step, so 400 px at 150 % ask for 600. The step
// is pending again because the host has yet to follow.
TEST_F (SurfaceTest, ContentSizeChangeRequestsTheStepAgain)
{
    FakeHost host;
    host.open();
    host.surface().setScalePercent (150, true);
    host.ticks (2);
    host.surface().getContent()->setSize (400, 240);
    EXPECT_EQ (host.editor->getWidth(), 600);
    EXPECT_EQ (host.surface().getPendingPercent(), 150);
}

//==============================================================================
// Fitting the display

struct FitCase
{
    const char* name;
    juce::Array<Display> displays;
    juce::Point<int> window;
    float hostScale;
    std::vector<int> allowed;
};

class FitTest : public SurfaceTest, public ::testing::WithParamInterface<FitCase> {};

// Asks about each step without ticking, so the fit check cannot shrink the editor meanwhile. The
// position is set last, after the host scale has given the container its final size.
TEST_P (FitTest, AllowedSteps)
{
    FakeHost host (GetParam().displays);
    host.open();
    host.scaleEditor (GetParam().hostScale);
    host.container.setTopLeftPosition (GetParam().window);

    std::vector<int> allowed;
    for (auto step : qorRescale::Surface::steps)
        if (host.surface().isScaleAllowed (step))
            allowed.push_back (step);
    EXPECT_EQ (allowed, GetParam().allowed);
}

// 200 % is 1600 x 960. The 60 px left over in this height are too few, while the 72 px of the next
// display are enough.
const Display fullHd { { 0, 0, 1920, 1080 }, { 0, 0, 1920, 1020 } };
const Display roomyFullHd { { 0, 0, 1920, 1080 }, { 0, 0, 1920, 1032 } };
const Display laptop { { 0, 0, 1440, 900 }, { 0, 0, 1440, 900 } };
// Lies directly to the right of a 1920 px display, so a window can span both. It holds 100 % but
// not the 1200 px of 150 %.
const Display small { { 1920, 0, 1024, 768 }, { 1920, 0, 1024, 768 } };
// The narrowest display for 150 %: its 1200 px need 32 px of spare width, and the display one
// pixel narrower refuses the step.
const Display exact150 { { 0, 0, 1232, 792 }, { 0, 0, 1232, 792 } };
const Display justUnder150 { { 0, 0, 1231, 792 }, { 0, 0, 1231, 792 } };

// The display that shows most of the window decides. At x = 1800 the 800 px window has 120 px on
// the big display and 680 on the small one, at x = 1200 it has 720 and 80. Without any overlap the
// last display in the list is used, and with an empty list nothing limits the steps.
INSTANTIATE_TEST_SUITE_P (
    Displays, FitTest,
    ::testing::Values (FitCase { "fullHd", { fullHd }, { 10, 10 }, 1.0f, { 75, 100, 150 } },
                       FitCase { "roomyFullHd", { roomyFullHd }, { 10, 10 }, 1.0f, { 75, 100, 150, 200 } },
                       FitCase { "laptop", { laptop }, { 10, 10 }, 1.0f, { 75, 100, 150 } },
                       FitCase { "exact150", { exact150 }, { 0, 0 }, 1.0f, { 75, 100, 150 } },
                       FitCase { "justUnder150", { justUnder150 }, { 0, 0 }, 1.0f, { 75, 100 } },
                       FitCase { "tiny", { tiny }, { 0, 0 }, 1.0f, {} },
                       FitCase { "hostScale2", { roomyFullHd }, { 0, 0 }, 2.0f, { 75, 100 } },
                       FitCase { "mostlyOnSmall", { fullHd, small }, { 1800, 0 }, 1.0f, { 75, 100 } },
                       FitCase { "mostlyOnBig", { fullHd, small }, { 1200, 0 }, 1.0f, { 75, 100, 150 } },
                       // Half of the 800 px window on each display: the later one decides.
                       FitCase { "tieLaterWins", { fullHd, small }, { 1520, 0 }, 1.0f, { 75, 100 } },
                       FitCase { "tieLaterWinsReversed", { small, fullHd }, { 1520, 0 }, 1.0f, { 75, 100, 150 } },
                       FitCase { "noOverlapLastDisplay", { fullHd, small }, { 5000, 5000 }, 1.0f, { 75, 100 } },
                       FitCase { "noDisplays", {}, { 0, 0 }, 1.0f, { 75, 100, 150, 200 } }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

// Until the window is up there is no telling which display it will be on, so even the tiny one
// must not restrict the steps.
TEST_F (SurfaceTest, OffScreenEveryStepFits)
{
    FakeHost host (juce::Array<Display> { tiny });
    host.open();
    host.onScreen = false;
    for (auto step : qorRescale::Surface::steps)
        EXPECT_TRUE (host.surface().isScaleAllowed (step));
}

TEST_F (SurfaceTest, ShrinksOnceWhenTheStepStopsFittingAndNeverSaves)
{
    saveScalePercent ("200");
    FakeHost host (juce::Array<Display> { laptop });
    host.onScreen = false;
    auto& editor = host.open();
    EXPECT_EQ (editor.getWidth(), 1600) << "not on screen at construction: asked unchanged";

    host.onScreen = true;
    // The second tick confirms 200 % and in the same call finds that 1600 px do not fit a 1440 px
    // display, so it requests the largest step that does.
    host.ticks (2);
    EXPECT_EQ (host.surface().getCurrentPercent(), 200);
    EXPECT_EQ (host.surface().getPendingPercent(), 150) << "the fit check shrank";
    EXPECT_EQ (editor.getWidth(), 1200);

    host.ticks (3);
    EXPECT_EQ (host.surface().getCurrentPercent(), 150);
    // The file keeps the user's choice, so a later editor still asks for 200 % and can keep it on
    // a larger display.
    EXPECT_EQ (savedScalePercent(), "200");

}

TEST_F (SurfaceTest, RefusedShrinkIsNotRepeatedUntilTheStepFits)
{
    saveScalePercent ("200");
    FakeHost host (juce::Array<Display> { laptop });
    host.open();
    host.appliesSizes = false; // the window stays 1600 px wide
    host.ticks (2);
    ASSERT_EQ (host.surface().getPendingPercent(), 150);
    // The editor asked for 1200 px inside a container that stays at 1600, so nothing matches and
    // the shrink runs out after 1600 ms.
    host.ticks (8);
    EXPECT_EQ (host.surface().getPendingPercent(), 0) << "given up";
    EXPECT_EQ (host.editor->getWidth(), 1600) << "the detected step is asked for again";
    // The step still does not fit, but another shrink would be refused as well, and the editor
    // would switch between 1600 and 1200 px without end.
    host.ticks (10);
    EXPECT_EQ (host.surface().getPendingPercent(), 0) << "shrunk once only";
    EXPECT_EQ (savedScalePercent(), "200");
}
} // namespace
