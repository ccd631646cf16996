#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace qorAaxAutomation
{
// Tags a control with the index of its parameter (in the processor's parameter list).
inline const juce::Identifier qorAaxAutomationParameter { "qorAaxAutomationParameter" };

// For a control that stands for different parameters in different areas.
class ParameterHitTest
{
public:
    virtual ~ParameterHitTest() = default;
    virtual int getParameterIndexAt (juce::Point<int> positionInComponent) = 0;
};

// Base of the main editor. Where the wrapper asks which parameter a Control+Command click
// stands for (AAX), a transparent shield over the editor takes exactly those clicks on tagged
// controls and remembers the parameter; every other click passes through to the controls.
class Editor : public juce::AudioProcessorEditor
{
public:
    class GestureShield;

    explicit Editor (juce::AudioProcessor& processor);
    ~Editor() override;

    int getControlParameterIndex (juce::Component&) override;

    GestureShield* getGestureShield() const noexcept { return gestureShield.get(); }

protected:
    // withShield lets a test have the shield outside the wrapper that calls for it.
    Editor (juce::AudioProcessor& processor, bool withShield);

private:
    std::unique_ptr<GestureShield> gestureShield;
};

class Editor::GestureShield : public juce::Component,
                              public juce::ComponentListener
{
public:
    explicit GestureShield (Editor& editorToCover);
    ~GestureShield() override;

    int lastParameterIndex = -1;

    bool hitTest (int x, int y) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override {}
    void mouseDoubleClick (const juce::MouseEvent&) override {}
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void componentChildrenChanged (juce::Component&) override;

    struct Found
    {
        bool found = false;
        int index = -1;
    };

    Found findParameterAt (juce::Point<int> positionInShield);

private:
    static bool modifiersQualify (juce::ModifierKeys mods);
    int validIndex (int index) const;

    Editor& editor;
    bool inHitTest = false;
    bool reordering = false;
};
} // namespace qorAaxAutomation
