#pragma once

#include "CastelParameters.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include <memory>
#include <vector>

namespace Lumenstation
{
class AppEnvironment;
class Device;
}

namespace Lumenstation::Castel
{

class CastelEditDialog;

/** Shows parameter values on controls, without notifications: combo boxes (item of the value,
    through the value list), sliders, and name buttons (the eight name characters as text). */
class PanelRows;

class ParameterUiBinder : public ParameterState::Listener
{
public:
    enum Kind { comboBox = 0, slider = 1, nameButton = 2 };

    explicit ParameterUiBinder (ParameterState& s) : state (s) {}
    void bind (int first, int count, Kind kind, juce::Component* control);
    void parameterChanged (int index, int value) override;

private:
    struct Binding { int first, count; Kind kind; juce::Component* control; };
    ParameterState& state;
    std::vector<Binding> bindings;
};

/** Enables or shows controls while a parameter's value lies in a range; a change of visibility
    runs the relayout callback. */
class ParameterUiCoordinator : public ParameterState::Listener
{
public:
    enum Action { enable = 0, show = 1 };

    void addRule (int index, int lowest, int highest, Action action, juce::Component* control, int currentValue);
    void parameterChanged (int index, int value) override;
    std::function<void()> relayout;

private:
    struct Rule { int index, lowest, highest; Action action; juce::Component* control; };
    void apply (const Rule& rule, int value);
    std::vector<Rule> rules;
};

/** An editing surface of the keyboard: titled rows of captioned controls, each bound to one
    parameter, laid out with flex boxes on dark cards. A control change stores the value and sends
    the block of its parameter; rules show or enable controls by parameter values. A control's
    component id is its parameter index. */
class CastelSettingsPanel : public juce::Component,
                            protected juce::ComboBox::Listener,
                            protected juce::Slider::Listener,
                            protected juce::Button::Listener
{
public:
    CastelSettingsPanel (AppEnvironment& sender, Device& device, ParameterState& state, const juce::String& title);
    ~CastelSettingsPanel() override;

    virtual int getPreferredHeight (int width);

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Stores the value a control stands for and sends the parameter's block (also when unchanged). */
    void applyControlValue (int index, int controlValue);
    /** Stores a name from the name dialog and sends its block once when it changed. */
    void applyName (int first, const juce::String& name);
    /** What the name dialog of the name starting at `first` hands its accepted name to: it is
        stored and sent only while the device that was current when the dialog opened is still
        the connected, current one (otherwise the log says why). */
    std::function<void (const juce::String&)> makeNameAccepter (int first);

    /** The control bound to a parameter, or null. */
    juce::Component* findControl (int index) const;
    /** The name dialog that this panel's name button opened last, while it is open; null
        otherwise. */
    CastelEditDialog* getNameDialog() const;

protected:
    struct Row
    {
        std::unique_ptr<juce::Label> label;
        std::vector<std::pair<juce::Label*, juce::Component*>> pairs;   // caption (or null), control
    };

    Row& addRow (const juce::String& title);
    juce::ComboBox* addComboBox (Row& row, int index, const juce::String& caption, const juce::String& items);
    juce::Slider* addSlider (Row& row, int index, const juce::String& caption, double step);
    juce::TextButton* addNameButton (Row& row, int first, const juce::String& caption);
    juce::ComboBox* addChoiceBox (Row& row, const juce::String& caption, const juce::String& items, int selected);
    juce::TextButton* addTextButton (Row& row, const juce::String& caption, const juce::String& text);
    juce::ComboBox* addColourBox (Row& row, int index, const juce::String& caption);
    void addRule (int index, int lowest, int highest, ParameterUiCoordinator::Action action, juce::Component* control);

    void comboBoxChanged (juce::ComboBox*) override;
    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;

    static int getRowHeight (const Row& row, int width);
    bool isRowShown (const Row& row) const;

    juce::String nameDialogTitle;
    bool growToFit = true;
    AppEnvironment& sender;
    Device& device;
    ParameterState& state;
    ParameterUiBinder binder { state };
    ParameterUiCoordinator coordinator;
    juce::Label titleLabel;
    std::vector<std::unique_ptr<juce::Component>> controls;
    std::vector<std::unique_ptr<Row>> rows;
    std::vector<juce::Rectangle<int>> cards;   // laid-out bounds of the shown rows

private:
    juce::Component::SafePointer<juce::Component> nameDialog;   // deletes itself when dismissed

    friend class PanelRows;
    void bindCombo (Row& row, int index, const juce::String& caption, juce::ComboBox* control);
    void addPair (Row& row, const juce::String& caption, juce::Component* control);
    template <typename T> T* own (std::unique_ptr<T> c) { auto* p = c.get(); controls.push_back (std::move (c)); return p; }

    JUCE_DECLARE_NON_COPYABLE (CastelSettingsPanel)
};

} // namespace Lumenstation::Castel
