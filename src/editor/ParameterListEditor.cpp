/*
 * Builds one row per processor parameter and keeps controls and parameters in step. User changes
 * go out through the control's callbacks inside a host gesture; changes from elsewhere come in
 * when the timer has every row refresh, 30 times a second. refresh sets the controls without
 * notification, so a value read back is not sent out again as an edit.
 */
#include "ParameterListEditor.h"

namespace
{
constexpr int rowHeight = 32;
constexpr int nameWidth = 220;
constexpr int editorWidth = 560;

// One host edit: begin, value, end, as a host expects around a change made in the editor.
void setAsGesture (juce::AudioProcessorParameter& parameter, float normalised)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalised);
    parameter.endChangeGesture();
}
} // namespace

// Holds a toggle, a menu and a slider but adds just one of them as a child, chosen at construction
// and remembered in control. The parameter is held by reference and must outlive the row.
class ParameterListEditor::Row : public juce::Component
{
public:
    explicit Row (juce::AudioProcessorParameter& p) : parameter (p)
    {
        name.setText (parameter.getName (64), juce::dontSendNotification);
        addAndMakeVisible (name);

        // Whatever is neither boolean nor a choice, integers included, gets the slider.
        if (parameter.isBoolean())
            makeToggle();
        else if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&parameter))
            makeChoice (choice->choices);
        else
            makeSlider();
        // Shows the real value at once instead of the control's own default until the first timer
        // tick.
        refresh();
    }

    // Shows the parameter's current value unless the user is holding the control.
    void refresh()
    {
        // Normalised, 0 to 1: a toggle is on from 0.5, and a menu of five items turns 0.5 into
        // index 2 (0.5 * 4).
        const auto value = parameter.getValue();
        if (control == &toggle)
            toggle.setToggleState (value >= 0.5f, juce::dontSendNotification);
        else if (control == &menu)
            menu.setSelectedItemIndex (juce::roundToInt (value * (float) (menu.getNumItems() - 1)), juce::dontSendNotification);
        else if (! slider.isMouseButtonDown())
            slider.setValue (value, juce::dontSendNotification);
    }

    void resized() override
    {
        auto area = getLocalBounds().reduced (4);
        name.setBounds (area.removeFromLeft (nameWidth));
        // Each branch of the constructor ends in show, so control is not null here.
        control->setBounds (area);
    }

private:
    void makeToggle()
    {
        // The button has already flipped when onClick runs, so its state is the new value.
        toggle.onClick = [this] { setAsGesture (parameter, toggle.getToggleState() ? 1.0f : 0.0f); };
        show (toggle);
    }

    void makeChoice (const juce::StringArray& choices)
    {
        // Ids start at 1 because a ComboBox keeps 0 for "nothing selected"; the rest of the row
        // works with indexes from 0.
        menu.addItemList (choices, 1);
        menu.onChange = [this] {
            // At least 1, so a menu with a single item does not divide by zero. With five items
            // index 3 goes out as 0.75, which refresh turns back into 3.
            const auto last = juce::jmax (1, menu.getNumItems() - 1);
            setAsGesture (parameter, (float) menu.getSelectedItemIndex() / (float) last);
        };
        show (menu);
    }

    // The slider runs over the normalised value, so the parameter's own mapping and texts hold.
    void makeSlider()
    {
        slider.setSliderStyle (juce::Slider::LinearHorizontal);
        slider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 110, rowHeight - 8);
        slider.setRange (0.0, 1.0);
        slider.setDoubleClickReturnValue (true, parameter.getDefaultValue());
        slider.textFromValueFunction = [this] (double v) { return parameter.getText ((float) v, 64); };
        slider.valueFromTextFunction = [this] (const juce::String& t) { return (double) parameter.getValueForText (t); };
        slider.onDragStart = [this] { parameter.beginChangeGesture(); };
        slider.onDragEnd = [this] { parameter.endChangeGesture(); };
        slider.onValueChange = [this] {
            // While the button is held, the value goes out bare, inside the gesture that
            // onDragStart opened and onDragEnd closes.
            if (slider.isMouseButtonDown())
                parameter.setValueNotifyingHost ((float) slider.getValue());
            else
                setAsGesture (parameter, (float) slider.getValue());
        };
        show (slider);
    }

    void show (juce::Component& c)
    {
        control = &c;
        addAndMakeVisible (c);
    }

    juce::AudioProcessorParameter& parameter;
    juce::Label name;
    juce::ToggleButton toggle;
    juce::ComboBox menu;
    juce::Slider slider;
    juce::Component* control = nullptr;
};

ParameterListEditor::ParameterListEditor (juce::AudioProcessor& processor)
    : juce::AudioProcessorEditor (processor)
{
    // rows owns the new Row; adding it as a child does not pass on ownership.
    for (auto* parameter : processor.getParameters())
        addAndMakeVisible (rows.add (new Row (*parameter)));

    // Comes after the rows are made, because the size change calls resized, which places them.
    // Twelve parameters give 560 x 384.
    setSize (editorWidth, rowHeight * rows.size());
    startTimerHz (30);
}

ParameterListEditor::~ParameterListEditor()
{
    // The callback walks rows, which is destroyed before the Timer base class, so the timer has to
    // stop first.
    stopTimer();
}

void ParameterListEditor::paint (juce::Graphics& g)
{
    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
}

void ParameterListEditor::resized()
{
    for (int i = 0; i < rows.size(); ++i)
        rows[i]->setBounds (0, i * rowHeight, getWidth(), rowHeight);
}

void ParameterListEditor::timerCallback()
{
    for (auto* row : rows)
        row->refresh();
}
