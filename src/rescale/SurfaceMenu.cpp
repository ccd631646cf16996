/*
 * Builds, shows and fades the scale menu. showMenu() reuses or builds the box, makes it modal and
 * starts the fade; the Surface's timer calls runMenuSteps(), which moves the alpha and switches
 * menuState from opening to open, or from closing to closed. closeMenu() starts the fade out, and
 * closeMenuNow() tears everything down at once. A closing menu still exists, so it can be reopened
 * from its present alpha.
 */
#include "rescale/SurfaceMenu.h"

#include "ui/AnimationClock.h"
#include "ui/Palette.h"

namespace qorRescale
{
Surface::Menu::Menu (int numRows)
{
    // Four rows give 4 * 32 + 2 * 4 = 136 px of height.
    setSize (width, numRows * rowHeight + 2 * padding);
}

void Surface::Menu::paint (juce::Graphics& g)
{
    g.setColour (Palette::menuFace);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 12.0f);
}

Surface::MenuBox::MenuBox (Menu& shownMenu, juce::Rectangle<int> areaToPointTo, juce::Component& parent, Surface& surface)
    : juce::CallOutBox (shownMenu, areaToPointTo, &parent),
      owner (surface)
{
    // The editor raises panels, flashes and dialogs over its children; the menu stays above them.
    setAlwaysOnTop (true);
}

bool Surface::MenuBox::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() != juce::KeyPress::escapeKey)
        return false;

    owner.closeMenu();
    return true;
}

void Surface::MenuBox::inputAttemptWhenModal()
{
    // Starts the fade in place of the call-out box's own dismissal.
    owner.closeMenu();
}

//==============================================================================
void Surface::showMenu()
{
    // A second call while the menu is up closes it.
    if (menuState == menuOpening || menuState == menuOpen)
    {
        closeMenu();
        return;
    }

    // One request at a time: until the pending step is confirmed or given up, no other can be
    // chosen.
    if (pendingPercent != 0)
        return;

    // The menu's own box may still be modal while it fades out, and that must not block reopening;
    // another modal component does.
    if (auto* modal = juce::Component::getCurrentlyModalComponent(); modal != nullptr && modal != menuBoxRef.getComponent())
        return;

    const auto menuSteps = allowedSteps();

    if (! canReuseMenu (menuSteps))
        buildMenu (menuSteps);

    refreshRows();

    // Undoes what closeMenu() switched off on a reused box. Its modal state may or may not have
    // ended yet, hence the check below.
    menuBox->setInterceptsMouseClicks (true, true);
    menuBox->setVisible (true);
    if (! menuBox->isCurrentlyModal())
        menuBox->enterModalState (true, nullptr, false);

    menuState = menuOpening;
    setMenuOpenOnButton (true);
    startMenuFade (1.0f);
}

juce::Array<int> Surface::allowedSteps() const
{
    juce::Array<int> allowed;
    for (auto step : steps)
        if (isScaleAllowed (step))
            allowed.add (step);

    // The menu is never empty: 75 is offered even where it doesn't fit.
    if (allowed.isEmpty())
        allowed.add (75);
    return allowed;
}

bool Surface::canReuseMenu (const juce::Array<int>& menuSteps) const
{
    if (menuBoxRef == nullptr || menu == nullptr || (int) menu->rows.size() != menuSteps.size())
        return false;

    // The row names stand for the steps, so a changed set of allowed steps, after a move to
    // another display for instance, forces a new menu.
    for (int i = 0; i < menuSteps.size(); ++i)
        if (menu->rows[(size_t) i]->getName() != juce::String (menuSteps[i]) + "%")
            return false;
    return true;
}

void Surface::buildMenu (const juce::Array<int>& menuSteps)
{
    closeMenuNow();

    auto newMenu = std::make_unique<Menu> (menuSteps.size());
    const auto n = menuSteps.size();

    for (int i = 0; i < n; ++i)
    {
        auto row = std::make_unique<Row> (menuSteps[i], font);
        row->isFirst = i == 0;
        row->isLast = i == n - 1;
        row->setBounds (0, i * Menu::rowHeight + Menu::padding, Menu::width, Menu::rowHeight);
        // Rows fading out ignore clicks, so a double click chooses once. The fit is tested again
        // on the click, as the display may have changed since the menu opened.
        row->onClick = [safeThis = juce::Component::SafePointer<Surface> (this), step = menuSteps[i]]
        {
            if (safeThis == nullptr || (safeThis->menuState != menuOpening && safeThis->menuState != menuOpen))
                return;

            safeThis->closeMenu();
            if (safeThis != nullptr && safeThis->isScaleAllowed (step))
                safeThis->setScalePercent (step, true);
        };
        newMenu->addAndMakeVisible (*row);
        newMenu->rows.push_back (std::move (row));
    }

    menu = std::move (newMenu);
    menuBox = std::make_unique<MenuBox> (*menu, resizeButton.getBounds(), *content, *this);
    menuBoxRef = menuBox.get();

    // The box was measured with the default look's border; with ours it is just the menu.
    menuBox->setLookAndFeel (&menuLook);
    menuBox->setArrowSize (0.0f);
    menuBox->setSize (menu->getWidth(), menu->getHeight());
    menuBox->addComponentListener (this);

    pinMenuBox();
    // Starts invisible, since startMenuFade() begins at the box's current alpha.
    menuBox->setAlpha (0.0f);
}

// The box sits left of the resize button, its bottom 8 px above the content's.
void Surface::pinMenuBox()
{
    // With content of 800 x 600 the button starts at x 764, so a four-row box spans 680 to 760
    // across and 456 to 592 down.
    const juce::Rectangle<int> pinned (resizeButton.getX() - 84, content->getHeight() - menuBox->getHeight() - 8,
                                       Menu::width, menuBox->getHeight());
    // Moving the box calls back here through componentMovedOrResized(); the comparison ends that
    // loop.
    if (menuBox->getBounds() != pinned)
        menuBox->setBounds (pinned);
}

void Surface::refreshRows()
{
    for (auto& row : menu->rows)
    {
        row->selected = row->step == currentPercent;
        row->repaint();
        row->setEnabled (isScaleAllowed (row->step));
    }
}

void Surface::startMenuFade (float target)
{
    // Starting from the present alpha avoids a jump when a fade is reversed: closing at 0.5 fades
    // from 0.5 to 0.
    fadeFrom = menuBox->getAlpha();
    fadeTo = target;
    fadeStartMs = AnimationClock::now();
    startTimer (fadePeriodMs);
}

void Surface::setMenuOpenOnButton (bool open)
{
    resizeButton.menuOpen = open;
    resizeButton.updateHover();
    resizeButton.repaint();
}

void Surface::closeMenu()
{
    if (menuBoxRef == nullptr || menuState == menuClosed || menuState == menuClosing)
        return;

    menuState = menuClosing;
    menuBox->setInterceptsMouseClicks (false, false);
    setMenuOpenOnButton (false);
    startMenuFade (0.0f);

    // Leaving the modal state from inside a modal callback would upset JUCE's modal manager.
    juce::MessageManager::callAsync ([safeThis = juce::Component::SafePointer<Surface> (this)]
    {
        // The state is checked again because showMenu() may have reopened the box before this
        // message runs; its new modal state must then stay.
        if (safeThis != nullptr && safeThis->menuState == menuClosing && safeThis->menuBoxRef != nullptr)
            safeThis->menuBox->exitModalState (0);
    });
}

void Surface::closeMenuNow()
{
    if (auto* box = menuBoxRef.getComponent())
    {
        // The box must let go of this listener and of menuLook before it is destroyed.
        box->removeComponentListener (this);
        box->setLookAndFeel (nullptr);
        box->exitModalState (0);
        box->setVisible (false);
        menuBoxRef = nullptr;
    }

    // The box goes before the menu, which it holds by reference.
    menuBox.reset();
    menu.reset();
    menuState = menuClosed;
    setMenuOpenOnButton (false);
}

void Surface::runMenuSteps()
{
    if (menuBoxRef == nullptr)
        return;

    if (! isOnScreen())
    {
        closeMenuNow();
        startTimer (idlePeriodMs);
        return;
    }

    if (menuState == menuOpening || menuState == menuClosing)
    {
        const auto t = juce::jmin (1.0, AnimationClock::elapsedSince (fadeStartMs, AnimationClock::now()) / fadeMs);
        menuBox->setAlpha (fadeFrom + (fadeTo - fadeFrom) * (float) t);

        if (t >= 1.0)
        {
            // closeMenuNow() deletes the box, so nothing after this branch may touch it.
            if (menuState == menuClosing)
                closeMenuNow();
            else
                menuState = menuOpen;
            startTimer (idlePeriodMs);
        }
        return;
    }

    // Something other than closeMenu() ended the modal state, so clicks outside no longer reach
    // the box; fade it out.
    if (menuState == menuOpen && ! menuBox->isCurrentlyModal())
        closeMenu();
}
} // namespace qorRescale
