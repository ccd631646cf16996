#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace qorRescale
{
// Holds the main editor and draws it scaled to one of the steps 75, 100, 150 and 200 percent:
// asks its owner for the window size of a step, confirms by watching that the host applied it,
// shrinks the window once when the display is too small for the step, and keeps the user's
// choice in a per-user settings file. The corner button opens the scale menu.
class Surface : public juce::Component,
                public juce::Timer,
                public juce::ComponentListener
{
public:
    // A display as the desktop reports it: its whole area and the part windows may use.
    struct Display
    {
        juce::Rectangle<int> totalArea, userArea;
    };

    // What the Surface measures outside itself; a test puts its own in place.
    struct Screen
    {
        std::function<bool (const juce::Component&)> isOnScreen;
        std::function<juce::Array<Display>()> displays;
    };

    static Screen desktopScreen();

    class MenuLook : public juce::LookAndFeel_V4
    {
    public:
        void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&, juce::Image&) override {}
        int getCallOutBoxBorderSize (const juce::CallOutBox&) override { return 0; }
    };

    class ResizeButton : public juce::Button,
                         public juce::Timer
    {
    public:
        ResizeButton();

        bool menuOpen = false;
        float getHoverAmount() const noexcept { return hoverAmount; }

        void updateHover();
        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void paintButton (juce::Graphics&, bool, bool) override;
        void timerCallback() override;

    private:
        void advanceHover();

        juce::Path iconPath;
        bool pressStartedOnButton = false;
        float hoverAmount = 0.0f, hoverFrom = 0.0f, hoverTo = 0.0f;
        juce::uint32 hoverStartMs = 0;
    };

    class Row;
    class Menu;
    class MenuBox;

    enum MenuState { menuClosed = 0, menuOpening, menuOpen, menuClosing };

    using SizeRequest = std::function<void (int width, int height)>;

    Surface (std::unique_ptr<juce::Component> content, const juce::String& appName, const juce::Font& font,
             SizeRequest onSizeRequest, Screen screen = desktopScreen());
    ~Surface() override;

    void setScalePercent (int percent, bool persist);
    bool isScaleAllowed (int percent) const;
    int detectCurrentScalePercent() const;
    juce::PropertiesFile::Options getSettingsOptions() const;

    void resized() override;
    void timerCallback() override;
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;

    void showMenu();
    void closeMenu();
    void closeMenuNow();

    juce::Component* getContent() const noexcept { return content.get(); }
    ResizeButton& getResizeButton() noexcept { return resizeButton; }
    MenuBox* getMenuBox() const noexcept { return menuBox.get(); }
    Menu* getMenu() const noexcept { return menu.get(); }
    int getMenuState() const noexcept { return menuState; }
    int getCommittedPercent() const noexcept { return committedPercent; }
    int getCurrentPercent() const noexcept { return currentPercent; }
    int getPendingPercent() const noexcept { return pendingPercent; }

    // The Standalone window shows a notice bar above the editor, so its container never has a
    // step's size: there the editor's own size tells the step.
    bool detectByOwnSize = false;

    static constexpr int steps[] { 75, 100, 150, 200 };
    static constexpr int idlePeriodMs = 200;
    static constexpr int fadePeriodMs = 16;
    static constexpr double fadeMs = 250.0;
    static constexpr juce::uint32 giveUpMs = 1500;

private:
    juce::Point<int> sizeFor (int percent) const;
    bool isOnScreen() const;
    void applyScale();
    void readCommittedPercent();
    void writeCommittedPercent();
    void onConfirmed (int detected);
    bool onUnconfirmed (int detected);
    void checkFit();
    void runMenuSteps();
    juce::Array<int> allowedSteps() const;
    bool canReuseMenu (const juce::Array<int>& menuSteps) const;
    void buildMenu (const juce::Array<int>& menuSteps);
    void pinMenuBox();
    void refreshRows();
    void startMenuFade (float target);
    void setMenuOpenOnButton (bool open);

    Screen screen;
    MenuLook menuLook;
    std::unique_ptr<juce::Component> content;
    juce::String settingsName;
    juce::Font font;
    SizeRequest onSizeRequest;
    ResizeButton resizeButton;
    int menuState = 0;
    float fadeFrom = 0.0f, fadeTo = 0.0f;
    juce::uint32 fadeStartMs = 0;
    std::unique_ptr<Menu> menu;
    std::unique_ptr<MenuBox> menuBox;
    juce::Component::SafePointer<juce::Component> menuBoxRef;
    int committedPercent = 100;
    int currentPercent = 0;
    int pendingPercent = 0;
    int baseWidth = 0, baseHeight = 0;
    bool persistPending = false;
    bool confirmedOnce = false;
    bool autoShrunk = false;
    juce::uint32 requestTimeMs = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Surface)
};
} // namespace qorRescale
