#pragma once

#include "dialogs/HoverListBox.h"
#include "dialogs/ModalMessageLabel.h"
#include "ui/PanelStyle.h"

#include <functional>
#include <map>
#include <vector>

namespace QorDialog
{
// The preset browser in its call-out: category headers that fold their presets away, the
// presets with a check mark on the current one, and the save and delete rows. The call-out is
// as tall as the rows (up to fourteen) and keeps its top-left corner when that changes. It does
// no preset work: every choice goes to the callbacks.
class PresetCalloutContent : public juce::Component,
                             public juce::ListBoxModel
{
public:
    enum RowType
    {
        header = 0,
        preset = 1,
        separator = 2,
        savePreset = 3,
        deletePreset = 4
    };

    struct Row
    {
        int type = header;
        juce::String key;
        juce::String label;
        bool isCurrent = false;
        bool isFactory = false;
    };

    // `collapseState` maps a category to whether it is expanded; it may outlive this content so
    // that a browser opened again shows the categories as they were left. Null keeps it here.
    PresetCalloutContent (const std::vector<Row>& rows, std::map<juce::String, bool>* collapseState,
                          std::function<void()> closeCallback,
                          std::function<void (const juce::String& key)> loadCallback,
                          std::function<void()> saveCallback, std::function<void()> deleteCallback,
                          bool canDelete);
    ~PresetCalloutContent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    int getNumRows() override;
    void paintListBoxItem (int rowNumber, juce::Graphics& g, int width, int height, bool rowIsSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent& e) override;

    void rebuildVisibleRows();
    bool isCategoryExpanded (const Row& row) const;
    static void invokeClose (juce::Component::SafePointer<PresetCalloutContent> content);

    static PanelStyle panelStyle();

    static constexpr int rowHeight = 28;
    static constexpr int maxVisibleRows = 14;
    static constexpr int listInset = 4;

    static inline const juce::String noticeText {
        "Some factory presets couldn't be updated. If this continues, contact support."
    };

    Qorvane::ui::ModalMessageLabel noticeLabel;
    std::vector<Row> visibleRows;
    std::vector<Row> allRows;
    std::map<juce::String, bool>* sharedCollapseState = nullptr;
    std::map<juce::String, bool> localCollapseState;
    std::function<void()> onClose;
    std::function<void (const juce::String& key)> onLoad;
    std::function<void()> onSave;
    std::function<void()> onDelete;
    bool deleteEnabled = false;
    juce::Point<int> anchorPosition;
    bool hasAnchorPosition = false;
    int fixedWidth = 0;
    bool scrollToCurrentPending = false;
    HoverListBox list { "PresetList", this };

private:
    std::map<juce::String, bool>& collapseState();
    void applyHeightToMatchRows();
    void selectCurrentPreset();
    void setViewTop (int y);
    int firstCurrentPresetIndex() const;
    int findHeader (const juce::String& category) const;
    bool isValidRow (int row) const noexcept { return row >= 0 && row < (int) visibleRows.size(); }

    void paintHighlight (juce::Graphics& g, const Row& row, int rowNumber, int width, int height, bool rowIsSelected) const;
    void paintHeader (juce::Graphics& g, const Row& row, int width, int height) const;
    void paintPreset (juce::Graphics& g, const Row& row, int width, int height) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetCalloutContent)
};
} // namespace QorDialog
