// The editor on a real window under a home folder whose name is not UTF-8: it opens, shows, takes
// another scale and the shortcut switch, and nothing of Kavro's is made there or beside it.
#include "common/Latin1Home.h"
#include "common/Watchdog.h"
#include "common/ui/UiHarness.h"
#include "editor/ShortcutSwitch.h"
#include "processor/KavroAudioProcessor.h"
#include "rescale/Editor.h"

#include <gtest/gtest.h>

namespace
{
using namespace kavro::test::ui;

TEST (HomeFolderWindow, TheEditorOpensUnderALatin1HomeFolderAndKeepsNoFiles)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display: run under xvfb-run";

    const kavro::test::Latin1Home latin1;
    {
        const kavro::test::Watchdog watchdog ("the editor under a Latin-1 home folder", std::chrono::seconds (60));
        KavroAudioProcessor processor;
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        auto* shell = dynamic_cast<qorRescale::Editor*> (editor.get());
        ASSERT_NE (shell, nullptr);
        const DesktopWindow window (*editor);
        pumpMessages (200);
        EXPECT_TRUE (editor->isShowing());

        shell->getSurface().setScalePercent (150, true);
        setShortcutsEnabled (processor, false);
        pumpMessages (300);
        EXPECT_EQ (editor->getWidth(), 1200);
    }

    latin1.expectNoFilesOfKavros();
}
} // namespace
