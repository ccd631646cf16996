// The preset list: which files count as presets, the order they are stepped through and browsed
// in, and the name the header shows for the active one.
#include "PresetOrderFixture.h"
#include "presets/PresetKeys.h"
#include "presets/PresetLabel.h"
#include "presets/PresetOrder.h"

using kavro::test::PresetOrderTest;

namespace
{
// Keeps the order of the entries, since the tests compare order as well as content.
std::vector<juce::String> keysOf (const std::vector<PresetEntry>& entries)
{
    std::vector<juce::String> keys;
    for (const auto& entry : entries)
        keys.push_back (entry.key);
    return keys;
}

std::vector<juce::String> namesOf (const std::vector<PresetEntry>& entries)
{
    std::vector<juce::String> names;
    for (const auto& entry : entries)
        names.push_back (entry.displayName);
    return names;
}

// The factory keys in natural order, Default among them.
std::vector<juce::String> shippedKeys()
{
    std::vector<juce::String> keys;
    // The four characters dropped are ".qor", so "Default.qor" becomes "Factory/Default".
    for (juce::String name : kavro::test::shippedFileNames)
        keys.push_back ("Factory/" + name.dropLastCharacters (4));
    return keys;
}
} // namespace

TEST_F (PresetOrderTest, ListsEveryPresetFileOnceThroughHiddenNamesAndLinkLoops)
{
    const auto keys = store->listPresetKeys();
    // This raw listing compares character by character, ignoring case first, so "a10" comes before
    // "a9"; the cache puts them in natural order later. The links User/loop and Extra/back both
    // lead to the presets folder, and no key may run through them.
    EXPECT_EQ (std::vector<juce::String> (keys.begin(), keys.end()),
               concat (concat ({ "Default", "Extra/z" }, shippedKeys()),
                       { "Loose", "User/.x", "User/A", "User/a10", "User/a9", "User/b", "User/Bass", "User/bass", "user/q" }));
}

TEST_F (PresetOrderTest, TheKeyIsThePathUpToTheLastQorEnding)
{
    // Only the last ending is cut, so "x.qor.qor" keeps one, and a file named just ".qor" gives a
    // key with an empty name. The listing wants the ending in lower case, even though resolving a
    // key accepts ".QOR".
    for (auto* file : { "User/x.qor.qor", "User/Deep/Er/y.qor", "User/.qor", "User/ignored.QOR", "User/ignored.txt" })
        ASSERT_TRUE (presetRoot().getChildFile (file).create()) << file;

    const auto keys = store->listPresetKeys();
    for (auto* key : { "User/x.qor", "User/Deep/Er/y", "User/" })
        EXPECT_TRUE (keys.contains (key)) << key;
    for (auto* key : { "User/ignored", "User/ignored.QOR", "User/ignored.txt" })
        EXPECT_FALSE (keys.contains (key)) << key;
}

TEST_F (PresetOrderTest, TheCacheHoldsEveryKeyInNaturalOrderWithEqualNamesOrderedByExactKey)
{
    ASSERT_TRUE (cache.isValid());
    // Natural order puts a9 before a10. "User/Bass" and "User/bass" are equal when case is
    // ignored, so the exact key decides, and 'B' sorts before 'b'.
    EXPECT_EQ (keysOf (cache.getEntries()),
               concat (concat ({ "Default", "Extra/z" }, shippedKeys()),
                       { "Loose", "User/.x", "User/A", "User/a9", "User/a10", "User/b", "User/Bass", "User/bass", "user/q" }));
    for (const auto& entry : cache.getEntries())
    {
        // In the cache the display name is still the whole key; the bare name appears only once
        // entries are grouped into sections.
        EXPECT_EQ (entry.displayName, entry.key);
        EXPECT_EQ (entry.isFactory, isFactoryPresetKey (entry.key)) << entry.key;
    }
}

TEST_F (PresetOrderTest, SteppingRunsFactoryOtherFoldersUserThenLoosePresets)
{
    // Folder names are matched exactly here, so "user/q" steps with the other folders and not with
    // these. The loose "Default" stays in the stepping order although the browser hides it.
    const auto user = std::vector<juce::String> { "User/.x", "User/A", "User/a9", "User/a10", "User/b", "User/Bass", "User/bass" };
    EXPECT_EQ (getOrderedPresetKeys (cache.getEntries()),
               concat (concat (factoryKeys(), { "Extra/z", "user/q" }), concat (user, { "Default", "Loose" })));
}

TEST_F (PresetOrderTest, TheBrowserHidesALoosePresetNamedLikeAFactoryPreset)
{
    const auto sections = getBrowserPresetSections (cache.getEntries());
    // Must stop the test on a mismatch, because the loop below indexes sections by the expected
    // count.
    ASSERT_EQ (sections.size(), 4u);

    std::vector<juce::String> factoryNames;
    for (const auto& key : factoryKeys())
        factoryNames.push_back (key.fromFirstOccurrenceOf ("/", false, false));

    // Presets without a folder are shown under User. The loose "Default" is missing there because
    // a factory preset has that name, while "Loose" remains.
    const std::vector<std::pair<juce::String, std::vector<juce::String>>> expected {
        { "Factory", factoryNames },
        { "Extra", { "z" } },
        { "user", { "q" } },
        { "User", { ".x", "A", "a9", "a10", "b", "Bass", "bass", "Loose" } },
    };
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ (sections[i].category, expected[i].first);
        EXPECT_EQ (namesOf (sections[i].entries), expected[i].second) << expected[i].first;
    }
}

TEST_F (PresetOrderTest, AFolderAddedOrEmptiedOutsideShowsAtTheNextRebuild)
{
    addPreset ("User/Later");
    // The cache is a snapshot: a new file stays unknown, and findKey gives an empty string, until
    // the next rebuild.
    EXPECT_EQ (cache.findKey ("User/Later"), "");
    cache.rebuild (store.get());
    EXPECT_EQ (cache.findKey ("User/Later"), "User/Later");

    // Links are not followed, as the two in this tree lead back to the presets folder and would
    // send the recursion round again.
    for (const auto& file : presetRoot().findChildFiles (juce::File::findFiles, true, "*.qor", juce::File::FollowSymlinks::no))
        ASSERT_TRUE (file.deleteFile());
    cache.rebuild (store.get());
    // With no preset files left, the rebuilt list still holds the default entry, so stepping and
    // browsing have something to land on.
    EXPECT_EQ (cache.getEntries(), std::vector<PresetEntry> { defaultPresetEntry() });
    EXPECT_EQ (getOrderedPresetKeys (cache.getEntries()), std::vector<juce::String> { "Factory/Default" });
}

TEST_F (PresetOrderTest, WithoutAStoreTheCacheStaysAsItWas)
{
    PresetListCache fresh;
    fresh.rebuild (nullptr);
    EXPECT_FALSE (fresh.isValid());
    EXPECT_TRUE (fresh.getEntries().empty());

    const auto before = cache.getEntries();
    // A rebuild without a store neither empties a filled cache nor marks it invalid.
    cache.rebuild (nullptr);
    EXPECT_TRUE (cache.isValid());
    EXPECT_EQ (cache.getEntries(), before);

    // An empty list still browses and steps to the default preset.
    const auto sections = getBrowserPresetSections ({});
    ASSERT_EQ (sections.size(), 1u);
    EXPECT_EQ (sections[0].category, "User");
    EXPECT_EQ (sections[0].entries, std::vector<PresetEntry> { defaultPresetEntry() });
    EXPECT_EQ (getOrderedPresetKeys ({}), std::vector<juce::String> { "Factory/Default" });
}

TEST_F (PresetOrderTest, StepsFromTheActiveKeyMatchedExactlyFirst)
{
    const auto keys = getOrderedPresetKeys (cache.getEntries());
    // An exact match has to win: if case were ignored from the start, "User/bass" would match
    // "User/Bass" and a forward step would land on "User/bass" again. Only without an exact match
    // does the first one ignoring case count, as for "USER/BASS". An unknown or empty key steps as
    // if the default were active, and both ends wrap around.
    const struct
    {
        const char* active;
        int direction;
        const char* expected;
    } cases[] {
        { "Factory/Default", 1, "Factory/808 Texture" },
        { "Factory/Default", -1, "Loose" },
        { "Loose", 1, "Factory/Default" },
        { "factory/warm hug", 1, "Extra/z" },
        { "User/Bass", 1, "User/bass" },
        { "User/bass", 1, "Default" },
        { "User/bass", -1, "User/Bass" },
        { "USER/BASS", 1, "User/bass" },
        { " User/a9 ", 1, "User/a10" },
        { "User/Gone", 1, "Factory/808 Texture" },
        { "", 1, "Factory/808 Texture" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (stepPresetKey (keys, c.active, c.direction), c.expected) << c.active << " " << c.direction;

    // An empty list has nowhere to go and gives an empty key; a list of one wraps onto itself.
    EXPECT_EQ (stepPresetKey ({}, "Factory/Default", 1), "");
    EXPECT_EQ (stepPresetKey ({ "User/Only" }, "User/Only", -1), "User/Only");
}

TEST_F (PresetOrderTest, TheNameDisplayShowsTheDisksLetterCaseAndTheModifiedMark)
{
    // The text has a space on each side, and a nonzero mask, whichever bit is set, adds the star.
    // A key found neither in the cache nor on disk shows as Default, and the mark still follows
    // the mask.
    const struct
    {
        const char* active;
        juce::uint32 mask;
        const char* expected;
    } cases[] {
        { "Factory/Drum Bus", 0, " Drum Bus " },
        { "Factory/Drum Bus", 1u << 3, " Drum Bus * " },
        { "factory/DRUM BUS", 0, " Drum Bus " },
        { "  Factory/Warm Hug ", 0, " Warm Hug " },
        { "User/Bass", 0, " Bass " },
        { "User/bass", 0, " bass " },
        { "user/BASS", 0, " Bass " },
        { "user/q", 0, " q " },
        { "Loose", 0, " Loose " },
        { "", 0, " Default " },
        { "User/Never Saved", 0, " Default " },
        { "User/Never Saved", 1, " Default * " },
    };
    for (const auto& c : cases)
        EXPECT_EQ (presetLabelText (cache, store.get(), c.active, c.mask), c.expected) << c.active;
}

TEST_F (PresetOrderTest, ADeletedPresetShowsDefaultOnceTheCacheNoLongerListsIt)
{
    addPreset ("User/Gone");
    cache.rebuild (store.get());
    ASSERT_TRUE (presetRoot().getChildFile ("User/Gone.qor").deleteFile());
    // The file is gone, but the cached list still has the key, and that is enough for the name to
    // show. After the rebuild neither source knows it.
    EXPECT_EQ (presetLabelText (cache, store.get(), "User/Gone", 0), " Gone ");
    cache.rebuild (store.get());
    EXPECT_EQ (presetLabelText (cache, store.get(), "User/Gone", 0), " Default ");

    // Saved elsewhere after the last rebuild: the file is there, so its name shows.
    addPreset ("User/Fresh");
    EXPECT_EQ (presetLabelText (cache, store.get(), "User/Fresh", 0), " Fresh ");
    // Without a store the disk can't be asked, so a key missing from the cache falls back to
    // Default.
    EXPECT_EQ (presetLabelText (cache, nullptr, "User/Fresh", 0), " Default ");

    // Before the first listing the key shows as it is.
    EXPECT_EQ (presetLabelText (PresetListCache(), store.get(), "User/Anything", 0), " Anything ");
}

TEST (PresetKeyRules, ClassifyAndSplitKeys)
{
    // Any folder other than User, in whatever letter case, counts as factory, so "Extra/z" does
    // too. That test accepts backslashes and outer spaces, while splitting does not. A split takes
    // the first part as category and the last as name, so "Factory/Sub/X" gives "Factory" and "X",
    // and it fails if either would be empty.
    const struct
    {
        const char* key;
        bool factory;
        bool splits;
        const char* category;
        const char* name;
    } cases[] {
        { "Factory/Default", true, true, "Factory", "Default" },
        { "Extra/z", true, true, "Extra", "z" },
        { " Factory\\Drum Bus ", true, false, "", "" },
        { "Factory/Sub/X", true, true, "Factory", "X" },
        { "User/Mine", false, true, "User", "Mine" },
        { "user/q", false, true, "user", "q" },
        { "USER/q", false, true, "USER", "q" },
        { "User/", false, false, "", "" },
        { "/Lead", true, false, "", "" },
        { "Loose", false, false, "", "" },
        { "", false, false, "", "" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (isFactoryPresetKey (c.key), c.factory) << c.key;
        juce::String category, name;
        EXPECT_EQ (splitPresetKey (c.key, category, name), c.splits) << c.key;
        // After a failed split only the return value is pinned, not what the two strings hold.
        if (c.splits)
        {
            EXPECT_EQ (category, c.category) << c.key;
            EXPECT_EQ (name, c.name) << c.key;
        }
    }
}

TEST (PresetKeyRules, NameMatchesIgnoreLetterCase)
{
    const juce::StringArray names { "Default", "Drum Bus" };
    // Only the part after the last slash is compared, and it must match a whole name. "Default/"
    // therefore fails, since nothing follows its slash.
    for (auto* key : { "Default", "default", "Other/DRUM BUS", "a/b/default" })
        EXPECT_TRUE (presetNameMatchesAny (names, key)) << key;
    for (auto* key : { "Defaults", "Default/", "User/", "Loose" })
        EXPECT_FALSE (presetNameMatchesAny (names, key)) << key;
}

TEST (PresetEntryOrder, PinsDefaultAndOrdersNamesNaturallyThenByKey)
{
    const PresetEntry defaultEntry { "Factory/Default", "Default", true };
    const PresetEntry lowerDefault { "factory/default", "default", true };
    const PresetEntry texture { "Factory/808 Texture", "808 Texture", true };
    const PresetEntry a9 { "User/a9", "a9", false }, a10 { "User/a10", "a10", false };
    const PresetEntry upper { "User/Bass", "Bass", false }, lower { "User/bass", "bass", false };

    // The first argument pins Default to the top. Without it digits sort before letters, so "808
    // Texture" comes ahead of "Default", as the third check shows. The pin ignores letter case.
    EXPECT_TRUE (presetEntryLess (true, defaultEntry, texture));
    EXPECT_FALSE (presetEntryLess (true, texture, defaultEntry));
    EXPECT_TRUE (presetEntryLess (false, texture, defaultEntry));
    EXPECT_TRUE (presetEntryLess (true, lowerDefault, texture));
    EXPECT_TRUE (presetEntryLess (false, a9, a10));
    EXPECT_TRUE (presetEntryLess (false, upper, lower));
    EXPECT_FALSE (presetEntryLess (false, lower, upper));
    // An entry must not be less than itself: standard sorting needs a strict order, and equal
    // elements that each claim to come first break it.
    EXPECT_FALSE (presetEntryLess (false, upper, upper));
}

TEST (PresetEntryOrder, CategoriesRunFactoryThenByNameWithOnlyUserLeftForTheEnd)
{
    const auto groups = groupPresetsByCategory (
        PresetListCache::entriesFor ({ "Zeta/a", "user/b", "Extra/c", "User/d", "factory/e", "extra/f", "Factory/g", "Bare", "User/" }));
    // Folders group by exact name, so "Extra" and "extra" stay apart and "factory" does not join
    // "Factory". "User" is absent from this order because the caller places it last.
    EXPECT_EQ (presetCategoryOrder (groups), juce::StringArray ({ "Factory", "Extra", "extra", "factory", "user", "Zeta" }));
    // "User/" has a folder but no name, so it can't be split and ends up with the presets that
    // have no folder, under its whole key.
    EXPECT_EQ (namesOf (groups.uncategorised), (std::vector<juce::String> { "Bare", "User/" }));
    EXPECT_EQ (namesOf (groups.byCategory.at ("User")), std::vector<juce::String> { "d" });
}
