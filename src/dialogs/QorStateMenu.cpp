/*
 * Stacks four buttons as menu rows and gives each a click handler that runs its action and then
 * the menu's dismissal. The constructor only creates the buttons: a row appears and responds once
 * setupButton has been called for it.
 */
#include "dialogs/QorStateMenu.h"

#include "ui/EmbeddedTypefaces.h"

namespace QorDialog
{
QorStateMenu::QorStateMenu (const juce::String& copyToOtherText, const juce::String& copyStateText,
                            const juce::String& pasteStateText, const juce::String& resetText)
    : copyToOtherButton (copyToOtherText, montserratFont (18.0f)),
      copyStateButton (copyStateText, montserratFont (18.0f)),
      pasteStateButton (pasteStateText, montserratFont (18.0f)),
      resetButton (resetText, montserratFont (18.0f))
{
}

QorStateMenu::~QorStateMenu() = default;

void QorStateMenu::paint (juce::Graphics&)
{
}

void QorStateMenu::resized()
{
    auto area = getLocalBounds();

    // Rows are cut from the top until the height runs out: a menu 100 pixels high gives 32, 32, 32
    // and 4.
    for (auto* button : { &copyToOtherButton, &copyStateButton, &pasteStateButton, &resetButton })
        button->setBounds (area.removeFromTop (juce::jmin (area.getHeight(), rowHeight)));
}

void QorStateMenu::setupButton (BarButton& button, std::function<void()> action,
                                bool topLeft, bool topRight, bool bottomLeft, bool bottomRight)
{
    addAndMakeVisible (button);
    button.forceLightText = true;
    button.textJustification = juce::Justification::centredLeft;
    button.textInset = 16;
    button.menuStyle = true;
    button.hoverOutline = true;
    button.corners = { 12.0f, topLeft, topRight, bottomLeft, bottomRight };
    button.repaint();

    // The action may delete this menu, the button and this very closure: everything used after
    // it is copied out first.
    button.onClick = [menu = juce::Component::SafePointer<QorStateMenu> (this), action = std::move (action)]
    {
        const auto safeMenu = menu;
        const auto run = action;

        if (run)
            run();

        // The safe pointer turns null if the action deleted the menu, and then there is nothing
        // left to dismiss.
        if (safeMenu != nullptr && safeMenu->onDismiss)
        {
            // Called through a copy, because dismissing may delete the menu that holds onDismiss.
            const auto dismiss = safeMenu->onDismiss;
            dismiss();
        }
    };
}
} // namespace QorDialog
