/*
 * Pins the embedded resource table and the three ways into it: findResource goes by the hash of
 * the resource name, findResourceByFileName by the file name without regard to case, and
 * getResourceFileName by the exact resource name. The tests check order, names and distinct hashes
 * first, then which near misses are found and which are refused. A failed data lookup must return
 * null and also set the size to 0, so the tests put -1 in the size beforehand to see that it is
 * written.
 */
#include "resources/EmbeddedResources.h"
#include "resources/ResourceNameHash.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

using namespace EmbeddedResources;

// The order matters as well as the content, because the names and file names are compared by
// index. A new resource needs its row here at the same position as in the table.
TEST (EmbeddedResources, TableHoldsTheTwentySixEntriesInOrder)
{
    const char* const expected[][2] {
        { "_808_Texture_qor", "808 Texture.qor" },
        { "All_Lights_On_qor", "All Lights On.qor" },
        { "Colourful_Master_Bus_qor", "Colourful Master Bus.qor" },
        { "Default_qor", "Default.qor" },
        { "Drum_Bus_qor", "Drum Bus.qor" },
        { "Guitar_Push_qor", "Guitar Push.qor" },
        { "Instrument_Bus_Is_Safe_qor", "Instrument Bus Is Safe.qor" },
        { "Kick_Drum_Helper_qor", "Kick Drum Helper.qor" },
        { "Loop_Goodness_qor", "Loop Goodness.qor" },
        { "Lots_Of_Excitement_qor", "Lots Of Excitement.qor" },
        { "Mix_Bus_Rounder_qor", "Mix Bus Rounder.qor" },
        { "PreMaster_Warmth_qor", "PreMaster Warmth.qor" },
        { "Smash_N_Grab_qor", "Smash N Grab.qor" },
        { "Vintage_Bass_qor", "Vintage Bass.qor" },
        { "Warm_Hug_qor", "Warm Hug.qor" },
        { "JostBlack_ttf", "JostBlack.ttf" },
        { "KAVRO_GRID_png", "KAVRO GRID.png" },
        { "KAVRO_BG_png", "KAVRO_BG.png" },
        { "KAVRO_BG_GRIT_png", "KAVRO_BG_GRIT.png" },
        { "KAVRO_KNOB_WHITE_png", "KAVRO_KNOB_WHITE.png" },
        { "KAVRO_SLIDER_PINK_png", "KAVRO_SLIDER_PINK.png" },
        { "KAVRO_SLIDER_WHITE_png", "KAVRO_SLIDER_WHITE.png" },
        { "MontserratBold_ttf", "MontserratBold.ttf" },
        { "MontserratLight_ttf", "MontserratLight.ttf" },
        { "MontserratMedium_ttf", "MontserratMedium.ttf" },
        { "ZAFT_KNOB_WHITE_png", "ZAFT_KNOB_WHITE.png" },
    };
    // The loop indexes expected by resourceCount, so a changed count stops the build instead of
    // leaving rows unchecked or reading past the last one.
    static_assert (resourceCount == 26);

    // Lookup doesn't compare names, so two names with one hash would leave one entry out of reach.
    // The set drops duplicates, and a single collision would bring its size down to 25.
    std::set<std::int32_t> hashes;
    for (int i = 0; i < resourceCount; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_STREQ (resourceNames[i], expected[i][0]);
        EXPECT_STREQ (resourceFileNames[i], expected[i][1]);
        EXPECT_STREQ (getResourceFileName (expected[i][0]), expected[i][1]);

        int size = -1;
        EXPECT_NE (findResource (expected[i][0], size), nullptr);
        EXPECT_GT (size, 0);
        hashes.insert (resourceNameHash (expected[i][0]));
    }
    EXPECT_EQ (hashes.size(), 26u) << "every resource name must find its own entry";
}

TEST (EmbeddedResources, NamedArraysAreTheTableEntries)
{
    int size = 0;
    // For char pointers EXPECT_EQ compares addresses and not text, so this proves that the lookup
    // hands out the named array itself and not a copy.
    EXPECT_EQ (findResource ("Default_qor", size), Default_qor);
    EXPECT_EQ (size, Default_qorSize);
    EXPECT_EQ (findResource ("MontserratMedium_ttf", size), MontserratMedium_ttf);
    EXPECT_EQ (size, MontserratMedium_ttfSize);
}

TEST (EmbeddedResources, NameHashTreatsBytesAsSigned)
{
    // Each step multiplies by 31 and adds the next byte: 97 * 961 + 98 * 31 + 99 = 96354.
    EXPECT_EQ (resourceNameHash ("abc"), 96354);
    // Byte 0xC3 is 195 unsigned but 195 - 256 = -61 signed. An unsigned reading would give
    // non-ASCII names other hashes.
    EXPECT_EQ (resourceNameHash ("\xc3"), -61);
    EXPECT_EQ (resourceNameHash (""), 0);
}

TEST (EmbeddedResources, LookupIsByHashOnly)
{
    int size = -1;
    EXPECT_EQ (findResource ("abc", size), nullptr);
    EXPECT_EQ (size, 0);

    // "EF" adds the same to the hash as "De" (69 * 31 + 70 == 68 * 31 + 101).
    size = -1;
    // The remaining letters are the same in both names, so equal hashes after two letters stay
    // equal to the end, and the wrong name still finds the entry.
    EXPECT_EQ (findResource ("EFfault_qor", size), Default_qor);
    EXPECT_EQ (size, Default_qorSize);
    // Here the text itself is compared after all, so a name that merely shares the hash gets no
    // file name.
    EXPECT_EQ (getResourceFileName ("EFfault_qor"), nullptr);

    size = -1;
    EXPECT_EQ (findResource ("\xc3", size), nullptr);
    EXPECT_EQ (size, 0);
}

TEST (EmbeddedResources, FileNamesAreNotResourceNames)
{
    int size = -1;
    // The resource name has an underscore where the file name has a dot, so the hashes differ.
    EXPECT_EQ (findResource ("Default.qor", size), nullptr);
    EXPECT_EQ (size, 0);

    EXPECT_EQ (findResourceByFileName ("DEFAULT.QOR", size), Default_qor);
    EXPECT_EQ (size, Default_qorSize);
    EXPECT_EQ (findResourceByFileName ("kavro grid.png", size), KAVRO_GRID_png);

    size = -1;
    // The file name has to match as a whole, extension included; only case is ignored.
    EXPECT_EQ (findResourceByFileName ("Default", size), nullptr);
    EXPECT_EQ (size, 0);

    EXPECT_STREQ (getResourceFileName ("KAVRO_GRID_png"), "KAVRO GRID.png");
    EXPECT_EQ (getResourceFileName ("kavro_grid_png"), nullptr);
}

TEST (EmbeddedResources, NullAndEmptyNamesFindNothing)
{
    // The cast gives both list items the type const char*; a bare nullptr would have a type of its
    // own and the list type couldn't be deduced.
    for (const char* name : { static_cast<const char*> (nullptr), "" })
    {
        int size = -1;
        EXPECT_EQ (findResource (name, size), nullptr);
        EXPECT_EQ (size, 0);
        size = -1;
        EXPECT_EQ (findResourceByFileName (name, size), nullptr);
        EXPECT_EQ (size, 0);
        EXPECT_EQ (getResourceFileName (name), nullptr);
    }
}
