// The preset browser's rows as the editor hands them to the list: headings, presets in browser
// order with the active one marked, and the three action rows; and the height they give the box.
#include "PresetOrderFixture.h"
#include "presets/PresetBrowserRows.h"

using kavro::test::PresetOrderTest;
using Row = QorDialog::PresetCalloutContent::Row;
using RowType = QorDialog::PresetCalloutContent::RowType;

namespace
{
// One line per row: type, key and label, with "*" for the current row and "F" for a factory one.
std::vector<juce::String> describe (const std::vector<Row>& rows)
{
    std::vector<juce::String> lines;
    for (const auto& row : rows)
        lines.push_back (juce::String (row.type) + "|" + row.key + "|" + row.label + (row.isCurrent ? "|*" : "|")
                         + (row.isFactory ? "F" : ""));
    return lines;
}

std::vector<juce::String> heading (const juce::String& category)
{
    return { "0|" + category + "|" + category.toUpperCase() + "|" };
}

std::vector<juce::String> presets (std::initializer_list<const char*> keys, const juce::String& current = {})
{
    std::vector<juce::String> lines;
    for (juce::String key : keys)
    {
        const auto isFactory = key.containsChar ('/') && ! key.startsWithIgnoreCase ("User/");
        const auto label = key.containsChar ('/') ? key.fromLastOccurrenceOf ("/", false, false) : key;
        lines.push_back ("1|" + key + "|" + label + (key == current ? "|*" : "|") + (isFactory ? "F" : ""));
    }
    return lines;
}

const std::vector<juce::String> actions { "2|||", "3|||", "4|||" };

std::vector<juce::String> join (std::initializer_list<std::vector<juce::String>> parts)
{
    std::vector<juce::String> all;
    for (const auto& part : parts)
        all.insert (all.end(), part.begin(), part.end());
    return all;
}

// The content the editor opens with these rows, for the height it takes.
int boxHeight (const std::vector<Row>& rows, std::map<juce::String, bool>& collapse)
{
    QorDialog::PresetCalloutContent content (rows, &collapse, [] {}, [] (const juce::String&) {}, [] {}, [] {}, true);
    return content.getHeight();
}
} // namespace

TEST_F (PresetOrderTest, BrowserRowsListFactoryOtherFoldersThenUserWithLoosePresets)
{
    std::vector<juce::String> factory;
    for (const auto& key : factoryKeys())
        factory.push_back (presets ({ key.toRawUTF8() }, "User/a9").front());

    EXPECT_EQ (describe (buildPresetBrowserRows (cache.getEntries(), "User/a9")),
               join ({ heading ("Factory"), factory, heading ("Extra"), presets ({ "Extra/z" }), heading ("user"),
                       presets ({ "user/q" }), heading ("User"),
                       presets ({ "User/.x", "User/A", "User/a9", "User/a10", "User/b", "User/Bass", "User/bass", "Loose" }, "User/a9"),
                       actions }));
}

TEST_F (PresetOrderTest, TheCurrentRowIsTheActiveKeyExactly)
{
    for (const juce::String active : { "User/Bass", "User/bass", "USER/BASS", "Factory/Default" })
    {
        int current = 0;
        for (const auto& row : buildPresetBrowserRows (cache.getEntries(), active))
            if (row.isCurrent)
            {
                ++current;
                EXPECT_EQ (row.key, active);
            }
        EXPECT_EQ (current, active == "USER/BASS" ? 0 : 1) << active;
    }
}

TEST_F (PresetOrderTest, WithoutPresetsTheBrowserOffersDefaultUnderUser)
{
    EXPECT_EQ (describe (buildPresetBrowserRows ({}, "Factory/Default")),
               join ({ heading ("User"), { "1|Factory/Default|Default|*F" }, actions }));
    EXPECT_EQ (describe (buildPresetBrowserRows (PresetListCache::entriesFor ({}), "User/Gone")),
               join ({ heading ("Factory"), presets ({ "Factory/Default" }), heading ("User"), actions }));
}

// Fifteen factory presets give twenty rows: fourteen show, so the box is 400 pixels high; with
// "Factory" folded five rows remain.
TEST_F (PresetOrderTest, FactoryPresetsAloneFillTheBoxUnlessFolded)
{
    juce::StringArray keys;
    for (const auto& key : factoryKeys())
        keys.add (key);
    const auto rows = buildPresetBrowserRows (PresetListCache::entriesFor (keys), "Factory/Drum Bus");
    ASSERT_EQ (rows.size(), 20u);

    std::map<juce::String, bool> collapse;
    EXPECT_EQ (boxHeight (rows, collapse), 400);
    collapse["Factory"] = false;
    EXPECT_EQ (boxHeight (rows, collapse), 148);
}
