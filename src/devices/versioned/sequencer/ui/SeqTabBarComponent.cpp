/*
 * Connects one sequence's controls to the page and to the grid beneath them. User changes arrive
 * in the listener callbacks, which pass them to the page with this bar's sequence index; a new
 * length, and on the Merrow a new gate, also alters the grid directly. Values held by the state
 * come in through showProperties and the show methods it calls, which set the controls with
 * dontSendNotification so that they cannot return as edits.
 */
#include "SeqTabBarComponent.h"
#include "SeqPage.h"

namespace Lumenstation
{

namespace
{
    // A position among the items counted from 0, not an item id: 5 is the sixth item.
    constexpr int defaultGateIndex = 5;   // "80%"

    /** The items of a property in id order, with the texts the sequencer state gives them. */
    void setUpComboBox (juce::ComboBox& box, const char* name, juce::String (*textOf) (int))
    {
        box.setName (name);
        box.setEditableText (false);
        box.setJustificationType (juce::Justification::centredLeft);
        box.setTextWhenNothingSelected ({});
        box.setTextWhenNoChoicesAvailable (juce::translate ("(no choices)"));
        // Ids whose text is empty are left out, so an item's position need not follow from its id.
        // Counting starts at 1 because juce keeps id 0 for no selection.
        for (int id = 1; id < 128; ++id)
            if (const auto text = textOf (id); text.isNotEmpty())
                box.addItem (text, id);
        box.addSeparator();
    }

    // Id 0 is no item: the box shows none. An id the box lacks changes nothing.
    void selectId (juce::ComboBox& box, int id)
    {
        // The lookup is needed because setSelectedId with an unknown id would blank the box
        // instead of leaving it alone.
        if (id == 0 || box.indexOfItemId (id) >= 0)
            box.setSelectedId (id, juce::dontSendNotification);
    }
}

SeqTabBarComponent::SeqTabBarComponent (SeqPage& p, finchwork::widgets::PianoGrid& g, int s)
    : page (p), grid (g), seqIndex (s)
{
    auto setUpLabel = [this] (juce::Label& label, const char* text)
    {
        label.setName ("new label");
        label.setText (juce::translate (text), juce::dontSendNotification);
        label.setFont (juce::Font ("Myriad Pro", 12.0f, juce::Font::plain).withTypefaceStyle ("Light"));
        label.setJustificationType (juce::Justification::centredLeft);
        label.setEditable (false, false, false);
        label.setColour (juce::TextEditor::textColourId, juce::Colour (0xff000000));
        label.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
        addAndMakeVisible (label);
    };

    // The line break is part of the key under which the translation is looked up.
    setUpLabel (lengthLabel, "Length\n");
    lengthSlider.setName ("seqLengthSlider");
    lengthSlider.setRange (0.0, 64.0, 1.0);
    lengthSlider.setSliderStyle (juce::Slider::Rotary);
    lengthSlider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 40, 24);
    addAndMakeVisible (lengthSlider);

    setUpLabel (swingLabel, "Swing(%)");
    setUpComboBox (swingComboBox, "seqSwingSlider", &SequencerState::swingText);
    addAndMakeVisible (swingComboBox);

    setUpLabel (gateLabel, "Gate");
    setUpComboBox (gateComboBox, "seqGateComboBox", &SequencerState::gateText);
    addAndMakeVisible (gateComboBox);

    importButton.setName ("seqImport");
    importButton.setButtonText ("Import");
    exportButton.setName ("seqExport");
    exportButton.setButtonText ("Export");
    addAndMakeVisible (importButton);
    addAndMakeVisible (exportButton);

    // The button has to exist before setSize below, which runs resized and so places it.
    if (page.getFamily().merrow)
    {
        syncButton = std::make_unique<juce::TextButton> ("Sync");
        syncButton->setName ("seqSync");
        addAndMakeVisible (*syncButton);
        syncButton->addListener (this);
    }

    lengthSlider.addListener (this);
    swingComboBox.addListener (this);
    gateComboBox.addListener (this);
    importButton.addListener (this);
    exportButton.addListener (this);

    // The listeners are already attached, so the starting values are set without notification;
    // otherwise building the bar would store and send them as if the user had chosen them.
    lengthSlider.setValue (1.0, juce::dontSendNotification);
    setSize (600, 400);
    gateComboBox.setSelectedItemIndex (defaultGateIndex, juce::dontSendNotification);
    swingComboBox.setSelectedItemIndex (0, juce::dontSendNotification);
}

SeqTabBarComponent::~SeqTabBarComponent() = default;

//==============================================================================
void SeqTabBarComponent::showProperties (const Sequence& sequence)
{
    showLength (sequence.length);
    showSwing (sequence.swing);
    showGate (sequence.gate);
}

void SeqTabBarComponent::showLength (int steps)
{
    // The grid gets the value read back from the slider, not the argument, so both agree after the
    // slider has limited it to 0 to 64: 70 steps become 64 in both.
    lengthSlider.setValue (steps, juce::dontSendNotification);
    grid.setNumSteps ((int) lengthSlider.getValue());
}

void SeqTabBarComponent::showSwing (int itemId) { selectId (swingComboBox, itemId); }
void SeqTabBarComponent::showGate (int itemId)  { selectId (gateComboBox, itemId); }

//==============================================================================
void SeqTabBarComponent::sliderValueChanged (juce::Slider* slider)
{
    juce::Logger::writeToLog (page.getFamily().className ("SeqTabBarComponent") + " sliderValueChanged idx = " + slider->getName());
    if (slider != &lengthSlider)
        return;

    // The grid is changed before the page is told, because the page ignores the state's report of
    // this edit and would not update the grid itself. The slider notifies during a drag, so one
    // gesture can store and send several lengths.
    const int steps = (int) lengthSlider.getValue();
    grid.setNumSteps (steps);
    page.lengthEdited (seqIndex, steps);
}

void SeqTabBarComponent::comboBoxChanged (juce::ComboBox* box)
{
    const int id = box->getSelectedId();
    juce::Logger::writeToLog (page.getFamily().className ("SeqTabBarComponent") + " comboBoxThatHasChanged idx = " + box->getName());

    if (box == &gateComboBox)
    {
        page.gateEdited (seqIndex, id);

        // The Merrow plays a note for the gate's share of its step: the grid shows it so.
        if (page.getFamily().merrow)
        {
            // The length is worked out from the item id just chosen, and goes to the grid both as
            // its default and for the notes it already has.
            const auto length = SequencerState::noteLengthForGate (id);
            grid.setDefaultNoteLength (length);
            grid.setLengthOfNotes (length, 0);
        }
    }
    else if (box == &swingComboBox)
    {
        page.swingEdited (seqIndex, id);
    }
}

void SeqTabBarComponent::buttonClicked (juce::Button* button)
{
    // On the Halvo syncButton is null and so never matches a clicked button.
    if (button == &importButton)
        page.importSequence (seqIndex);
    else if (button == &exportButton)
        page.exportSequence (seqIndex);
    else if (button == syncButton.get())
        page.syncSequence (seqIndex);
}

//==============================================================================
void SeqTabBarComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff605e5f));
    finchwork::widgets::PianoGrid::drawGestureHelp (g, page.getFamily().helpColumn);
}

void SeqTabBarComponent::resized()
{
    // Positions are fixed and ignore the bar's size. Export ends at x = 460 and Sync at 470 + 60 =
    // 530, so the family's helpColumn has to leave room for them.
    lengthLabel.setBounds (64, 0, 100, 30);
    swingLabel.setBounds (154, 0, 108, 30);
    gateLabel.setBounds (254, 0, 108, 30);
    lengthSlider.setBounds (0, 4, 104, 64);
    swingComboBox.setBounds (150, 24, 60, 24);
    gateComboBox.setBounds (250, 24, 60, 24);
    importButton.setBounds (330, 24, 60, 24);
    exportButton.setBounds (400, 24, 60, 24);
    if (syncButton != nullptr)
        syncButton->setBounds (470, 24, 60, 24);
}

} // namespace Lumenstation
