/*
 * Answers which parameter a Control+Command click stands for. hitTest claims the click when
 * findParameterAt meets a tagged control, mouseDown then stores the index, and
 * getControlParameterIndex hands it out when asked about the shield itself. The shield has to
 * cover the editor and lie in front of its siblings, so it listens to the editor for size and
 * child changes.
 */
#include "editor/AaxAutomationEditor.h"

namespace qorAaxAutomation
{
Editor::Editor (juce::AudioProcessor& audioProcessor)
    : Editor (audioProcessor, audioProcessor.wrapperType == juce::AudioProcessor::wrapperType_AAX)
{
}

Editor::Editor (juce::AudioProcessor& audioProcessor, bool withShield) : juce::AudioProcessorEditor (audioProcessor)
{
    if (withShield)
        gestureShield = std::make_unique<GestureShield> (*this);
}

Editor::~Editor() = default;

int Editor::getControlParameterIndex (juce::Component& component)
{
    return gestureShield != nullptr && &component == gestureShield.get() ? gestureShield->lastParameterIndex : -1;
}

//==============================================================================
Editor::GestureShield::GestureShield (Editor& editorToCover) : editor (editorToCover)
{
    setInterceptsMouseClicks (true, true);
    setMouseClickGrabsKeyboardFocus (false);
    setWantsKeyboardFocus (false);
    setAccessible (false);
    editor.addAndMakeVisible (this);
    setBounds (editor.getLocalBounds());
    // Registered last, so adding the shield above does not call back into it.
    editor.addComponentListener (this);
}

Editor::GestureShield::~GestureShield()
{
    editor.removeComponentListener (this);
}

// Control and Command with the left button; Shift, the right or the middle button spoil it.
bool Editor::GestureShield::modifiersQualify (juce::ModifierKeys mods)
{
    // Outside macOS JUCE gives Control and Command the same flag, so Control alone qualifies
    // there.
    return mods.isCtrlDown() && mods.isCommandDown() && ! mods.isShiftDown() && ! mods.isRightButtonDown()
        && ! mods.isMiddleButtonDown();
}

bool Editor::GestureShield::hitTest (int x, int y)
{
    const auto mods = juce::ModifierKeys::currentModifiers;

    // While findParameterAt searches, the shield reports no hit, so getComponentAt finds the
    // control underneath and does not recurse into this method.
    if (inHitTest || ! modifiersQualify (mods) || ! mods.isLeftButtonDown())
        return false;

    if (juce::ModalComponentManager::getInstance()->getModalComponent (0) != nullptr)
        return false;

    return findParameterAt ({ x, y }).found;
}

void Editor::GestureShield::mouseDown (const juce::MouseEvent& e)
{
    // Cleared first, so a click that does not qualify cannot leave the previous click's index
    // behind.
    lastParameterIndex = -1;

    const auto buttons = e.mods.withOnlyMouseButtons();
    if (modifiersQualify (juce::ModifierKeys::currentModifiers) && buttons == juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier))
        lastParameterIndex = findParameterAt (e.getPosition()).index;
}

Editor::GestureShield::Found Editor::GestureShield::findParameterAt (juce::Point<int> p)
{
    const juce::ScopedValueSetter<bool> searching (inHitTest, true);

    auto* target = editor.getComponentAt (editor.getLocalPoint (this, p));
    if (target == nullptr || target == &editor)
        return {};

    // The whole parent chain is checked for a text field before any tag counts, so a field inside
    // a tagged control keeps its clicks.
    for (auto* c = target; c != nullptr && c != &editor; c = c->getParentComponent())
        if (dynamic_cast<juce::TextEditor*> (c) != nullptr)
            return {};

    // The walk goes from the innermost component outwards and the nearest tag wins.
    for (auto* c = target; c != nullptr && c != &editor; c = c->getParentComponent())
    {
        if (! c->isEnabled())
            return {};

        if (auto* areas = dynamic_cast<ParameterHitTest*> (c))
            return { true, validIndex (areas->getParameterIndexAt (c->getLocalPoint (this, p))) };

        if (c->getProperties().contains (qorAaxAutomationParameter))
            return { true, validIndex ((int) c->getProperties()[qorAaxAutomationParameter]) };
    }

    return {};
}

// A tagged control takes the click even with an index the host cannot use; it answers -1 then.
int Editor::GestureShield::validIndex (int index) const
{
    const auto& parameters = editor.processor.getParameters();
    if (! juce::isPositiveAndBelow (index, parameters.size()) || ! parameters[index]->isAutomatable())
        return -1;
    return index;
}

void Editor::GestureShield::componentMovedOrResized (juce::Component&, bool, bool)
{
    setBounds (editor.getLocalBounds());
}

void Editor::GestureShield::componentChildrenChanged (juce::Component&)
{
    // toFront reorders the children and so triggers this callback again; the flag ends that
    // recursion.
    if (reordering)
        return;

    const juce::ScopedValueSetter<bool> guard (reordering, true);
    toFront (false);
}
} // namespace qorAaxAutomation
