/*
 * Edits a pattern in place: the controls write straight into its fields, while painting, rate,
 * clear and invert act on the frames selected in the list. A change in the list arrives through
 * onSelectionChanged, which ends a running preview and points the grid at the current frame again.
 * The preview steps through a list of frame indexes with a timer, shows each frame in the grid,
 * sends it to the output and blocks painting meanwhile. The pattern has to outlive the content,
 * whose destructor may still reach the output through it.
 */
#include "PatternWindow.h"
#include "EditorControls.h"
#include "devices/brisel/BriselProtocol.h"
#include "devices/brisel/lightfx/engine/LightOutput.h"
#include "devices/brisel/lightfx/engine/LightProject.h"
#include "devices/core/AppEnvironment.h"

#include <algorithm>
#include <climits>

namespace Lumenstation
{
namespace Brisel
{

namespace
{
    constexpr juce::uint32 amber = 0xFFFFB608;

    // Guards the plain indexes kept in the selection, currentIndex and previewOrder, which can
    // point past the frames of an empty or shortened pattern.
    bool hasFrame (const Pattern& p, int index) noexcept { return index >= 0 && index < (int) p.frames.size(); }
}

PatternWindowContent::PatternWindowContent (Pattern& p) : pattern (p)
{
    setSize (defaultWidth, defaultHeight);

    grid.rootKey = &pattern.rootKey;
    addAndMakeVisible (grid);

    // Here only the brush follows the picker; showBrush serves the other direction, where a click
    // on a colour strip sets both.
    picker.onColourChanged = [this] (Color c) { grid.brush = c; };
    showBrush (grid.brush);
    for (auto* strip : { &recentColours, &frameColours })
    {
        strip->onColourClicked = [this] (Color c) { showBrush (c); };
        addAndMakeVisible (*strip);
    }
    addAndMakeVisible (picker);

    frameList.setPattern (&pattern);
    // The list is a member of this class, so the viewport is told not to delete it.
    frameViewport.setViewedComponent (&frameList, false);
    frameViewport.setScrollBarsShown (true, false);
    frameViewport.setScrollBarThickness (8);
    addAndMakeVisible (frameViewport);

    // Painting a pad of the current frame paints it in every other selected frame as well.
    grid.onPadPainted = [this] (int pad, Color c)
    {
        // The grid has already coloured the current frame. What arrives is the resulting colour,
        // so a click that erases the pad there erases it in the other selected frames too,
        // whatever colour they held.
        for (int i : frameList.selection)
            if (i != frameList.currentIndex && hasFrame (pattern, i))
                pattern.frames[(size_t) i].colors[(size_t) pad] = c;
    };
    grid.onChange = [this]
    {
        recentColours.addColour (grid.brush);
        refreshFrameColours();
        frameList.repaint();
    };
    frameList.onSelectionChanged = [this]
    {
        // stopPlayback shows the current frame only if a preview was running, so the call below
        // covers the idle case. Without it grid.frame could go on pointing at storage that an
        // added or deleted frame has moved.
        fitFrameList();
        stopPlayback();
        showCurrentFrame();
    };

    modeBox.addItemList ({ "Mono", "Poly", "Loop" }, 1);
    // Combo box ids start at 1 because 0 stands for no selection: mode 2 is id 3, "Loop".
    modeBox.setSelectedId (pattern.mode + 1, juce::dontSendNotification);
    styleEditorComboBox (modeBox);
    modeBox.onChange = [this] { pattern.mode = modeBox.getSelectedId() - 1; };
    addAndMakeVisible (modeBox);

    for (auto [label, text] : { std::pair<juce::Label*, const char*> { &modeLabel, "Mode" }, { &repeatsLabel, "Repeats" },
                               { &gateLabel, "Gate" }, { &pinchLabel, "Pinch" }, { &rateLabel, "Rate" }, { &rootKeyLabel, "Root Key" } })
    {
        styleEditorLabel (*label, text, 11.0f);
        addAndMakeVisible (*label);
    }

    styleEditorSlider (repeatsSlider, amber, 44, 18);
    repeatsSlider.setRange (1.0, 128.0, 1.0);
    // Set silently and before the handler is attached, so opening the window writes nothing back.
    // A stored value above 128 is merely shown as 128 until the slider is moved.
    repeatsSlider.setValue (pattern.repeats, juce::dontSendNotification);
    repeatsSlider.onValueChange = [this] { pattern.repeats = (int) repeatsSlider.getValue(); };

    setUpGateSlider (gateSlider, pattern.gate);
    gateSlider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 44, 18);

    styleEditorSlider (pinchSlider, amber, 44, 18);
    pinchSlider.setRange (-2.0, 2.0, 0.05);
    pinchSlider.setValue (pattern.pinch, juce::dontSendNotification);
    pinchSlider.onValueChange = [this] { pattern.pinch = pinchSlider.getValue(); };

    for (auto [button, field] : { std::pair<juce::ToggleButton*, bool*> { &bilateralButton, &pattern.bilateral },
                                  { &infiniteButton, &pattern.infinite }, { &wrapButton, &pattern.wrap } })
    {
        button->setColour (juce::ToggleButton::textColourId, juce::Colour (editorLabelGrey));
        button->setToggleState (*field, juce::dontSendNotification);
        // The init captures are needed because a lambda cannot capture structured bindings
        // directly before C++20. The field pointers lead into the pattern itself.
        button->onClick = [button = button, field = field] { *field = button->getToggleState(); };
        addAndMakeVisible (*button);
    }

    playButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xFF2F8F4F));
    playButton.onClick = [this]
    {
        std::vector<int> all ((size_t) pattern.frames.size());
        for (size_t i = 0; i < all.size(); ++i)
            all[i] = (int) i;
        startPlayback (std::move (all));
    };
    fireButton.onClick = [this] { startPlayback ({ frameList.currentIndex }); };

    styleEditorSlider (rateSlider, divisionTrackColour, 48, 18);
    rateSlider.setRange (0.0, 9.0, 1.0);
    rateSlider.textFromValueFunction = [] (double v) { return divisionText (v); };
    rateSlider.onValueChange = [this]
    {
        const int step = (int) rateSlider.getValue();
        forEachSelectedFrame ([step] (Frame& f)
        {
            f.duration.mode = true;
            f.duration.setStep (step);
        });
    };

    infoLabel.setColour (juce::Label::textColourId, juce::Colour (amber));
    infoLabel.setFont (juce::Font (14.0f, juce::Font::bold));

    clearButton.onClick = [this] { forEachSelectedFrame ([] (Frame& f) { f.colors.fill (black); }); };
    // Turned by 180 degrees: position i and 99 - i swap, so row r, column c goes to row 9 - r,
    // column 9 - c; position 100 has no place in the grid and stays.
    invertButton.onClick = [this]
    {
        forEachSelectedFrame ([] (Frame& f)
        {
            // For example, 11 swaps with 88. A lit right-hand button such as 19 moves to 80, which
            // no rectangle shows; a second press brings it back.
            for (size_t i = 0; i < 50; ++i)
                std::swap (f.colors[i], f.colors[99 - i]);
        });
    };

    for (auto* c : std::initializer_list<juce::Component*> { &repeatsSlider, &gateSlider, &pinchSlider, &playButton, &fireButton,
                                                             &rateSlider, &infoLabel, &clearButton, &invertButton })
        addAndMakeVisible (c);

    // Both grids use the same root key field, so repainting the frame picture is enough to move
    // its ring.
    rootKeyGrid.rootKeyRef = &pattern.rootKey;
    rootKeyGrid.onChange = [this] { grid.repaint(); };
    addAndMakeVisible (rootKeyGrid);

    // The setSize call at the top ran before the viewport had its content and scroll bar width, so
    // the layout is repeated now that they are set.
    resized();
    showCurrentFrame();
}

PatternWindowContent::~PatternWindowContent()
{
    // Does without stopPlayback, which would also refresh controls that are about to be destroyed.
    if (previewing)
        endPreview();
}

void PatternWindowContent::showBrush (Color c)
{
    grid.brush = c;
    picker.setColour (c);
}

//==============================================================================
void PatternWindowContent::showCurrentFrame()
{
    // Also runs when a preview ends, to turn the grid from the frame played last back to the
    // current one.
    const int current = frameList.currentIndex;
    if (hasFrame (pattern, current))
    {
        auto& frame = pattern.frames[(size_t) current];
        grid.frame = &frame;
        // With a notification, merely choosing a frame would write its rate into the whole
        // selection through onValueChange.
        rateSlider.setValue (frame.duration.step, juce::dontSendNotification);
    }
    else
    {
        grid.frame = nullptr;
    }
    grid.repaint();

    auto info = "Frame " + juce::String (current + 1);
    // The current frame belongs to the selection and is not counted again: three selected frames
    // read "(+2 selected)".
    const auto k = frameList.selection.size();
    if (k > 1)
        info << "  (+" << (int) (k - 1) << " selected)";
    infoLabel.setText (info, juce::dontSendNotification);

    refreshFrameColours();
}

void PatternWindowContent::refreshFrameColours()
{
    // Gathers each lit colour once, in the order of the first pad that has it. Without a current
    // frame the strip is emptied.
    std::vector<Color> colours;
    if (hasFrame (pattern, frameList.currentIndex))
        for (const auto& c : pattern.frames[(size_t) frameList.currentIndex].colors)
            if (c.isLit() && std::find (colours.begin(), colours.end(), c) == colours.end())
                colours.push_back (c);
    frameColours.setColours (colours);
}

void PatternWindowContent::forEachSelectedFrame (const std::function<void (Frame&)>& fn)
{
    for (int i : frameList.selection)
        if (hasFrame (pattern, i))
            fn (pattern.frames[(size_t) i]);
    grid.repaint();
    frameList.repaint();
    refreshFrameColours();
}

//==============================================================================
LightOutput* PatternWindowContent::hardwareOutput() const
{
    // The result is null without params, without an outputAt function, or when that function
    // returns null, so callers test it.
    return pattern.params != nullptr && pattern.params->outputAt ? pattern.params->outputAt (0) : nullptr;
}

void PatternWindowContent::startPlayback (std::vector<int> indexes)
{
    // Filtering comes before stopPlayback, so a request that has no existing frame leaves a
    // running preview alone.
    indexes.erase (std::remove_if (indexes.begin(), indexes.end(), [this] (int i) { return ! hasFrame (pattern, i); }),
                   indexes.end());
    if (indexes.empty())
        return;

    stopPlayback();

    // Without an output or a sender there is no device to watch, and the preview still plays in
    // the window.
    if (auto* output = hardwareOutput(); output != nullptr && output->sender != nullptr)
    {
        previewWatch = std::make_unique<DeviceLossWatch> (*output->sender, "PatternWindowContent::startPlayback", [this]
        {
            // The device has gone: nothing is left to clear on it.
            previewing = false;
            stopTimer();
            grid.editable = true;
            showCurrentFrame();
        });
        // previewing is still false and the timer is not running, so there is nothing to undo
        // here.
        if (previewWatch->isLost())
            return;
    }

    previewOrder = std::move (indexes);
    previewPosition = 0;
    previewing = true;
    // During the preview grid.frame is the frame being played, while onPadPainted goes by the
    // list's current frame; painting now would mix up the two.
    grid.editable = false;
    showPreviewStep();
}

void PatternWindowContent::showPreviewStep()
{
    const int index = previewOrder[(size_t) previewPosition];
    if (! hasFrame (pattern, index))
    {
        stopPlayback();
        return;
    }

    const auto& frame = pattern.frames[(size_t) index];
    grid.frame = &pattern.frames[(size_t) index];
    grid.repaint();
    sendFrameToDevice (frame);

    // The tempo is read at every step, so a change takes effect from the next frame. The upper
    // limit keeps the conversion to int within range for very long frames.
    const double length = frame.duration.toMilliseconds (pattern.bpm());
    startTimer ((int) juce::jlimit ((double) minimumPreviewStep, (double) INT_MAX, length));
}

void PatternWindowContent::timerCallback()
{
    // A JUCE timer keeps firing, so it is stopped here and showPreviewStep starts it again with
    // the next frame's own length. With three frames, positions 0, 1 and 2 are shown, and reaching
    // 3 ends the preview.
    stopTimer();
    if (! previewing)
        return;

    if (++previewPosition < (int) previewOrder.size())
        showPreviewStep();
    else
        stopPlayback();
}

void PatternWindowContent::stopPlayback()
{
    // Lets onSelectionChanged call this on every change without blanking the device when no
    // preview is running.
    if (! previewing)
        return;

    endPreview();
    grid.editable = true;
    showCurrentFrame();
}

void PatternWindowContent::endPreview()
{
    // The share of stopping that the destructor needs too: it ends the timer and clears the device
    // but leaves the controls alone.
    previewing = false;
    stopTimer();

    if (auto* output = hardwareOutput())
    {
        if (output->sender != nullptr)
            output->sender->sendToMidiOutputs (makeBriselSysex (BriselCommand::fillAll, 0, false), "Light FX");
        output->invalidate();
    }
}

void PatternWindowContent::sendFrameToDevice (const Frame& frame)
{
    auto* output = hardwareOutput();
    if (output == nullptr)
        return;

    // Every position gets a record, black ones included, so that pads lit by the previous frame
    // are covered as well.
    std::vector<RawUpdate> records ((size_t) numPads);
    for (size_t i = 0; i < records.size(); ++i)
        records[i] = { (std::uint8_t) i, frame.colors[i] };
    sendLightsToDevice (output, records);
    // The device no longer shows what the engine sent last: its next render resends every pad.
    output->screen.forgetPassedColours();
}

//==============================================================================
void PatternWindowContent::resized()
{
    // Each removeFrom call cuts a strip off the rectangle, so the order of the calls makes the
    // layout. Parts of fixed size are cut off first; the frame list and the grid take what is
    // left.
    auto area = getLocalBounds().reduced (10);

    auto left = area.removeFromLeft (170);
    auto buttons = left.removeFromBottom (30);
    // The column of 170 less the gap of 6 gives two buttons of 82 each.
    playButton.setBounds (buttons.removeFromLeft ((buttons.getWidth() - 6) / 2));
    buttons.removeFromLeft (6);
    fireButton.setBounds (buttons);
    left.removeFromBottom (8);

    auto block = left.removeFromBottom (156);
    layoutLabelledControl (block, modeLabel, modeBox, 52, 2);
    layoutLabelledControl (block, repeatsLabel, repeatsSlider, 52, 2);
    layoutLabelledControl (block, gateLabel, gateSlider, 52, 2);
    layoutLabelledControl (block, pinchLabel, pinchSlider, 52, 2);
    auto toggles = block.removeFromTop (24);
    bilateralButton.setBounds (toggles.removeFromLeft (96));
    infiniteButton.setBounds (toggles);
    wrapButton.setBounds (block.removeFromTop (24).removeFromLeft (96));
    left.removeFromBottom (8);

    frameViewport.setBounds (left);
    // Has to follow setBounds, because the list takes its width from the viewport.
    fitFrameList();

    area.removeFromLeft (10);
    auto top = area.removeFromTop (26);
    invertButton.setBounds (top.removeFromRight (64));
    top.removeFromRight (6);
    clearButton.setBounds (top.removeFromRight (64));
    top.removeFromRight (8);
    infoLabel.setBounds (top);
    area.removeFromTop (8);

    auto bottom = area.removeFromBottom (190);
    area.removeFromBottom (8);
    grid.setBounds (area);

    picker.setBounds (bottom.removeFromRight (200));
    bottom.removeFromRight (8);
    frameColours.setBounds (bottom.removeFromRight (30));
    bottom.removeFromRight (8);
    recentColours.setBounds (bottom.removeFromRight (30));
    bottom.removeFromRight (12);

    layoutLabelledControl (bottom, rateLabel, rateSlider, 52, 12);
    rootKeyLabel.setBounds (bottom.removeFromTop (18));
    rootKeyGrid.setBounds (bottom);
}

// Changes only the width. The height belongs to resizeToFrames, which in turn keeps any width of
// 80 or more, so the two do not undo each other.
void PatternWindowContent::fitFrameList()
{
    // A scroll bar that came or went with the frame count changes the visible width.
    frameList.setSize (frameViewport.getMaximumVisibleWidth(), frameList.getHeight());
}

//==============================================================================
PatternWindow::PatternWindow (Pattern& pattern)
    : juce::DialogWindow ("Pattern", juce::Colour (0xFF2B2B2B), true, false)
{
    // The base class was told to let Escape trigger closeButtonPressed and to stay off the
    // desktop; showing the window is left to the caller.
    setUsingNativeTitleBar (true);
    setResizable (false, false);
    // The window owns the content and takes its size from it, so the content has to set its own
    // size in its constructor.
    setContentOwned (new PatternWindowContent (pattern), true);
}

void PatternWindow::closeButtonPressed()
{
    // Ends the modal state and hides the window without deleting it here; PatternEditor's
    // SafePointer becomes null only once the window is deleted.
    exitModalState (0);
    setVisible (false);
}

} // namespace Brisel
} // namespace Lumenstation
