#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace Lumenstation::PluginHost
{

class PluginGraph;

/** One row of numbered bus buttons (radio group) followed by "+" and "-" buttons. */
class NumberedBoxes : public juce::TableListBox,
                      private juce::TableListBoxModel,
                      private juce::Button::Listener
{
public:
    static constexpr int plusColumn = 128, minusColumn = 129;

    struct Listener
    {
        virtual ~Listener() = default;
        virtual void addBusClicked() = 0;
        virtual void removeBusClicked() = 0;
        virtual void busChosen (int columnId) = 0;
    };

    explicit NumberedBoxes (Listener&);

    bool plusEnabled = false, minusEnabled = false;

    /** The button of a cell, when the row has made it. */
    juce::TextButton* buttonAt (int columnId) const;

private:
    int getNumRows() override { return 1; }
    void paintRowBackground (juce::Graphics& g, int, int, int, bool) override { g.fillAll (juce::Colour (0xff808080)); }
    void paintCell (juce::Graphics&, int, int, int, int, bool) override {}
    juce::Component* refreshComponentForCell (int row, int columnId, bool selected, juce::Component* existing) override;
    void buttonClicked (juce::Button*) override;
    void buttonStateChanged (juce::Button*) override;

    Listener& listener;
};

/** The bus configuration of a processor: add and remove buses, pick one, choose its channel
    layout, enable or disable it. The processor is suspended while the window is open and prepared
    and resumed when it closes; every accepted change disconnects the node from the graph. */
class IOConfigurationWindow : public juce::AudioProcessorEditor
{
public:
    /** The document is the graph holding the processor; null for none (the processor is then
        prepared again on its own rate and block size). */
    IOConfigurationWindow (juce::AudioProcessor&, PluginGraph* document);
    ~IOConfigurationWindow() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Disconnects the processor's node and lets the graph's views follow. */
    void refreshGraph();

    class InputOutputConfig : public juce::Component,
                              private juce::ComboBox::Listener,
                              private juce::Button::Listener,
                              private NumberedBoxes::Listener
    {
    public:
        InputOutputConfig (IOConfigurationWindow&, bool isInput);

        void refreshBusButtons();
        void refreshBusLayout();

        void addBusClicked() override;
        void removeBusClicked() override;
        void busChosen (int columnId) override;

        void paint (juce::Graphics&) override;
        void resized() override;

        juce::Label ioLabel, busNameLabel, nameLabel, layoutLabel;
        juce::ToggleButton enabledToggle { "Enabled" };
        juce::ComboBox layoutBox;
        NumberedBoxes busBoxes { *this };
        const bool isInput;
        int currentBus = 0;

    private:
        void comboBoxChanged (juce::ComboBox*) override;
        void buttonClicked (juce::Button*) override {}
        void buttonStateChanged (juce::Button*) override;
        InputOutputConfig* other() const;
        void refreshBoth (bool buttonsToo);

        IOConfigurationWindow& owner;
    };

    juce::Label title;
    std::unique_ptr<InputOutputConfig> inputSection, outputSection;

private:
    juce::AudioProcessor& processor;
    PluginGraph* document;
    double lastSampleRate = 0.0;
    int lastBlockSize = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IOConfigurationWindow)
};

} // namespace Lumenstation::PluginHost
