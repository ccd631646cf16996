/*
 * Keeps the editor's stacking order and the lifetime of its two call-outs. refreshOverlayOrder
 * raises components one after another, so its statements read from the bottom of the stack to the
 * top, and moving one changes what covers what. The call-outs are held by weak pointers that are
 * cleared as soon as closing begins, even if the box itself lives a little longer. The listener
 * callbacks handle boxes that close without the dismiss methods. Once destroying is set, nothing
 * is deferred that would need the editor.
 */
#include "editor/KavroAudioProcessorEditor.h"

// The editor's children in their layer order, and the two call-outs closed and forgotten.
void KavroAudioProcessorEditor::refreshOverlayOrder()
{
    if (openDialogCount.load() > 0)
    {
        // The timer stops first, so no further tick can touch the overlay after it is hidden.
        bypassOverlay.stopTimer();
        bypassOverlay.setAlpha (0.0f);
        bypassOverlay.setVisible (false);
    }

    if (gritBackground != nullptr && gritBackground->getParentComponent() != nullptr)
        gritBackground->toBack();

    if (bypassOverlay.getParentComponent() == this && bypassOverlay.isVisible())
        bypassOverlay.toFront (false);

    // Later entries land above earlier ones, but an open info panel is raised again below, over
    // the header too. The other two stay under the header buttons.
    for (auto* panel : { &infoPanel, &advancedPanel, &extraOptionsPanel })
        if (panel->isVisible())
            panel->toFront (false);

    for (auto* button : headerButtons())
        button->toFront (false);

    if (infoPanel.isVisible())
    {
        // The layer covers the whole editor between the header and the info panel. It is not made
        // visible here; toggleInfoPanel does that when it opens the panel.
        infoPanelDismissLayer.setBounds (getLocalBounds());
        infoPanelDismissLayer.toFront (false);
        infoPanel.toFront (false);
    }
    else
    {
        infoPanelDismissLayer.setVisible (false);
    }

    // Above the dismiss layer, so the logo can still be clicked to close the panel.
    infoPanelToggle.toFront (false);

    for (auto* flash : { &loadFlashOverlay, &clickFlashOverlay })
        if (flash->getParentComponent() == this)
            flash->toFront (false);
    for (auto& flash : toggleFlashOverlays)
        if (flash.getParentComponent() == this && flash.isVisible())
            flash.toFront (false);

    // Visible rather than showing: an editor drawn off screen is layered as on it.
    for (auto* box : { presetCallout.getComponent(), stateMenuBox.getComponent() })
        if (box != nullptr && box->isVisible())
            box->toFront (false);

    if (topDialog != nullptr)
    {
        // Refits the dialog to the editor's current size before it goes on top.
        topDialog->setBounds (getLocalBounds());
        raiseTopDialog();
    }
}

// True on the message thread; elsewhere the call is posted to it (unless the editor is going)
// and the caller returns.
bool KavroAudioProcessorEditor::isOnMessageThreadElsePost (void (KavroAudioProcessorEditor::*method)())
{
    // Without a message manager there is no queue to post to, so the call is dropped;
    // getInstance() would create one.
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return false;
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        return true;

    // The posted call runs the method again from its start, this time passing the thread check.
    // The safe pointer covers an editor deleted while the call was waiting.
    if (! destroying)
        juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<KavroAudioProcessorEditor> (this), method]
                                         {
                                             if (safe != nullptr)
                                                 (safe.getComponent()->*method)();
                                         });
    return false;
}

void KavroAudioProcessorEditor::dismissPresetCallout()
{
    if (! isOnMessageThreadElsePost (&KavroAudioProcessorEditor::dismissPresetCallout))
        return;

    if (auto* box = presetCallout.getComponent())
    {
        // Stops a fade-in still running on the box. The listener goes before dismiss() so that
        // this closing does not come back through the callbacks below. The look-and-feel is
        // detached because dismiss() finishes later, when the one the editor owns may be gone.
        juce::Desktop::getInstance().getAnimator().cancelAnimation (box, true);
        box->removeComponentListener (this);
        box->setLookAndFeel (nullptr);
        box->dismiss();
    }
    // togglePresetCallout tests this pointer to choose between opening and closing, so it can't
    // wait for the box's deletion.
    presetCallout = nullptr;

    for (auto* button : { &prevPresetButton, &presetNameButton, &nextPresetButton })
    {
        button->getProperties().set ("menuHoverLock", false);
        if (destroying)
            button->repaint();
    }

    if (! destroying)
        releasePresetBarHover();
}

void KavroAudioProcessorEditor::dismissStateContextMenu()
{
    if (! isOnMessageThreadElsePost (&KavroAudioProcessorEditor::dismissStateContextMenu))
        return;

    if (auto* box = stateMenuBox.getComponent())
    {
        auto& desktopAnimator = juce::Desktop::getInstance().getAnimator();
        desktopAnimator.cancelAnimation (box, false);
        box->removeComponentListener (this);
        box->setInterceptsMouseClicks (false, false);

        if (destroying)
        {
            // No fade or delay here: the box must let go of the look-and-feel before the editor
            // does.
            box->setLookAndFeel (nullptr);
            box->dismiss();
        }
        else
        {
            // The fade runs on a picture of the box, which has to be taken before the box is
            // hidden on the next step.
            if (box->isShowing())
                desktopAnimator.animateComponent (box, box->getBounds(), 0.0f, 250, true, 1.0, 1.0);
            box->setVisible (false);

            // The same 250 ms as the fade. The callback holds the box alone, weakly, so it does
            // nothing if the box has gone by then.
            juce::Timer::callAfterDelay (250, [safeBox = juce::Component::SafePointer<juce::CallOutBox> (box)]
                                         {
                                             if (safeBox != nullptr)
                                             {
                                                 safeBox->setLookAndFeel (nullptr);
                                                 safeBox->dismiss();
                                             }
                                         });
        }
    }
    stateMenuBox = nullptr;
}

void KavroAudioProcessorEditor::releasePresetBarHover()
{
    // A button under the mouse stays lit, as its hover is real; the others fade back.
    const auto mouse = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt();

    for (auto* button : { &prevPresetButton, &presetNameButton, &nextPresetButton })
        if (! button->getScreenBounds().contains (mouse))
            button->animateHoverTo (0.0f);
}

void KavroAudioProcessorEditor::clearMenuHoverLocks()
{
    // While the browser shows, the locks must stay.
    if (auto* box = presetCallout.getComponent(); box != nullptr && box->isShowing())
        return;

    for (auto* button : { &prevPresetButton, &presetNameButton, &nextPresetButton })
        button->getProperties().set ("menuHoverLock", false);

    releasePresetBarHover();
}

void KavroAudioProcessorEditor::componentVisibilityChanged (juce::Component& changed)
{
    if (destroying || dynamic_cast<juce::CallOutBox*> (&changed) == nullptr)
        return;

    // Delayed because showPresetCalloutMenu makes the box visible before storing it in
    // presetCallout. Asked at once, clearMenuHoverLocks would find no browser and drop locks that
    // were just set.
    juce::Timer::callAfterDelay (1, [safe = juce::Component::SafePointer<KavroAudioProcessorEditor> (this)]
                                 {
                                     if (safe != nullptr && ! safe->destroying)
                                         safe->clearMenuHoverLocks();
                                 });
}

void KavroAudioProcessorEditor::componentBeingDeleted (juce::Component& deleted)
{
    if (destroying)
        return;

    // A weak pointer still returns the box while its destructor notifies listeners, so it is
    // cleared by hand before the locks are looked at.
    if (presetCallout.getComponent() == &deleted)
        presetCallout = nullptr;
    if (stateMenuBox.getComponent() == &deleted)
        stateMenuBox = nullptr;

    clearMenuHoverLocks();
}

// Only this editor's own fades: another open editor's keep running. The components are gathered
// first: cancelling a fade-out deletes its picture, a sibling in the list being walked.
void KavroAudioProcessorEditor::cancelAnimations()
{
    std::vector<juce::Component::SafePointer<juce::Component>> components;
    // A std::function, so that the lambda can call itself for the children.
    std::function<void (juce::Component&)> gather = [&] (juce::Component& within)
    {
        components.emplace_back (&within);
        for (auto* child : within.getChildren())
            gather (*child);
    };
    gather (*this);

    auto& desktopAnimator = juce::Desktop::getInstance().getAnimator();
    for (auto& component : components)
    {
        if (auto* c = component.getComponent())
        {
            // Call-outs fade on the desktop's animator and panels on the editor's own, so both are
            // asked. False leaves a component where it is instead of jumping to the end.
            desktopAnimator.cancelAnimation (c, false);
            animator.cancelAnimation (c, false);
        }
    }
}
