/*
 * Builds and runs the page on which a light effect is edited, and feeds it the device's pad input.
 * A Project holds the tempo, macros and tracks; the page shows one track at a time, found through
 * selectedTrackIndex, and looks its chain up again for each edit instead of keeping a pointer.
 * Structural edits destroy the controls that asked for them, so menu results go through post() and
 * run after the callback has returned. After a change to the tracks, selectedTrackIndex is set
 * first and trackListChanged() then redraws the strip and the chain row.
 */
#include "BriselLightEffects.h"
#include "DeviceMenus.h"

#include "devices/brisel/BriselProtocol.h"
#include "devices/brisel/lightfx/engine/LightEffectFiles.h"
#include "devices/brisel/lightfx/engine/LightEffectJson.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/Device.h"
#include "devices/core/DeviceStatus.h"

namespace Lumenstation
{

namespace
{
    void styleLabel (juce::Label& label)
    {
        label.setColour (juce::Label::textColourId, juce::Colour (BriselLightEffects::labelColour));
        label.setJustificationType (juce::Justification::centredRight);
    }

    // The range is set before the value, because a slider limits a value to the range it has at
    // that moment. The step of 1.0 keeps values whole, so the casts to int in the change handlers
    // lose nothing.
    void styleSlider (juce::Slider& slider, double lowest, double highest, int value, int textBoxWidth)
    {
        slider.setSliderStyle (juce::Slider::IncDecButtons);
        slider.setRange (lowest, highest, 1.0);
        slider.setValue (value, juce::dontSendNotification);
        slider.setTextBoxStyle (juce::Slider::TextBoxLeft, false, textBoxWidth, 22);
        slider.setTextBoxIsEditable (true);
    }
}

// Wraps the clock in a new project and delegates, so both public constructors end in the one
// private constructor that builds the page. The clock's ownership passes to the project.
BriselLightEffects::BriselLightEffects (AppEnvironment* s, Device* d, std::unique_ptr<Brisel::LightClock> clock)
    : BriselLightEffects (s, d, std::make_unique<Brisel::Project> (s, std::move (clock)))
{
}

BriselLightEffects::BriselLightEffects (AppEnvironment* s, Device* d, std::unique_ptr<Brisel::Project> effect)
    : BriselLightEffects (s, d, std::move (effect), TakeOver {})
{
}

// The TakeOver tag only tells this overload from the public one with the same arguments. A null
// effect is replaced here, so project is never null in the body below.
BriselLightEffects::BriselLightEffects (AppEnvironment* s, Device* d, std::unique_ptr<Brisel::Project> effect, TakeOver)
    : sender (s), device (d), project (effect != nullptr ? std::move (effect) : std::make_unique<Brisel::Project> (s))
{
    // A new effect starts with one track; one taken over keeps its own.
    if (project->tracks.empty())
        project->addTrack ("Track 1");

    for (auto* button : { &importButton, &exportButton })
    {
        button->setColour (juce::TextButton::textColourOffId, juce::Colour (accentColour));
        button->setColour (juce::TextButton::textColourOnId, juce::Colour (accentColour));
        addAndMakeVisible (*button);
    }
    importButton.onClick = [this]
    {
        // The chooser runs the message loop: the page may be gone once it has closed, and then
        // the file is dropped.
        juce::WeakReference<BriselLightEffects> self (this);
        if (Brisel::importLightEffect ([self] { return self != nullptr ? self->project.get() : nullptr; }))
        {
            // The import works on the existing project object through a raw pointer, so
            // trackList.project stays valid. The old selection may lie past the end of the loaded
            // tracks, so it returns to the first one before anything is redrawn.
            selectedTrackIndex = 0;
            showProjectValues();
            trackListChanged();
        }
    };
    exportButton.onClick = [this] { Brisel::exportEffect (*project); };

    trackList.project = project.get();
    trackList.onAdd = [this] { addNewTrack(); };
    // Only the chain row is rebuilt: the set of tracks has not changed, so the strip stays as it
    // is.
    trackList.onSelect = [this] (int index)
    {
        selectedTrackIndex = index;
        refreshChainView();
    };
    trackList.onMenu = [this] (int index, const juce::String& item)
    {
        // Most track edits end in trackList.rebuild(), which must not run inside a callback of the
        // strip. The index and text are copied into the posted edit, and handleTrackMenu() checks
        // the index again when it runs.
        post ([index, item] (BriselLightEffects& page) { page.handleTrackMenu (index, item); });
    };

    trackViewport.setViewedComponent (&trackList, false);
    trackViewport.setScrollBarsShown (false, true);
    trackViewport.setScrollBarThickness (8);
    addAndMakeVisible (trackViewport);

    styleLabel (bpmLabel);
    addAndMakeVisible (bpmLabel);
    styleSlider (bpmSlider, 20.0, 999.0, project->params.bpm, 56);
    // The handler is attached after styleSlider() has set the first value, and later programmatic
    // changes use dontSendNotification, so it runs for edits made in the control and not for
    // values copied out of the project.
    bpmSlider.onValueChange = [this] { project->params.bpm = juce::jlimit (20, 999, (int) bpmSlider.getValue()); };
    addAndMakeVisible (bpmSlider);

    for (size_t i = 0; i < 4; ++i)
    {
        macroLabels[i].setText ("Macro" + juce::String ((int) i + 1), juce::dontSendNotification);
        styleLabel (macroLabels[i]);
        addAndMakeVisible (macroLabels[i]);

        auto& slider = macroSliders[i];
        styleSlider (slider, 1.0, 100.0, project->params.macros[i], 44);
        slider.onValueChange = [this, i]
        {
            const int value = (int) macroSliders[i].getValue();
            if (value >= 1 && value <= 100)
                project->params.macros[i] = value;
        };
        addAndMakeVisible (slider);
    }

    addDeviceButton.thickness = 1.5f;
    addDeviceButton.onClick = [this] { showAddDeviceMenu (addDeviceButton, 0); };
    // Added without being made visible, like chainViewport below. refreshChainView() then shows
    // exactly one of the two: the button for an empty or absent chain, the viewport otherwise.
    addChildComponent (addDeviceButton);

    chainContent.onAddRequest = [this] (int index) { showAddDeviceMenu (chainContent, index); };
    // A press on a preview pad takes the same way into the project as a press on the device, at
    // full velocity 127, but without the check that the page is on the editor.
    chainContent.onPreviewPad = [this] (int pad, bool on) { handlePadInput (pad, on, 127); };

    chainViewport.setViewedComponent (&chainContent, false);
    chainViewport.setScrollBarsShown (true, true);
    chainViewport.setScrollBarThickness (8);
    addChildComponent (chainViewport);

    trackList.rebuild();
    selectedTrackIndex = 0;
    refreshChainView();
}

// The viewed contents are members of the page, not owned by the viewports (the false passed to
// setViewedComponent), so the viewports let go of them before member destruction begins.
BriselLightEffects::~BriselLightEffects()
{
    trackViewport.setViewedComponent (nullptr, false);
    chainViewport.setViewedComponent (nullptr, false);
}

std::unique_ptr<Brisel::Project> BriselLightEffects::releaseProject()
{
    // The rows showing the effect's operations go first; the operations' activity and preview
    // callbacks watch those rows through safe pointers, so they fall silent with them.
    chainContent.setDeviceNames ({});
    chainContent.rebuild();
    // Its timed work stops as when the page leaves the editor; the next page starts it anew.
    resetChains();

    // The chains are reset while project still owns them. From here the page points at the fresh
    // project, and trackList.project has to follow before trackListChanged() runs, or the strip
    // would go on showing an effect that now belongs to the caller. With no tracks in it,
    // selectedTrack() gives null and the add button appears.
    auto effect = std::move (project);
    project = std::make_unique<Brisel::Project> (sender);
    trackList.project = project.get();
    selectedTrackIndex = 0;
    showProjectValues();
    trackListChanged();
    return effect;
}

// The weak reference is taken now and tested when the message arrives, so an edit still waiting
// when the page is deleted is dropped. Other messages can run in between, so an edit must check
// its indexes again instead of relying on the state at the time of posting.
void BriselLightEffects::post (std::function<void (BriselLightEffects&)> edit)
{
    juce::WeakReference<BriselLightEffects> self (this);
    juce::MessageManager::callAsync ([self, edit]
    {
        if (self != nullptr)
            edit (*self);
    });
}

// Gives null for an index outside the tracks, which covers a project with no tracks at all, where
// index 0 is already out of range. The pointer is borrowed and ends with the track, so it should
// not be kept across an edit.
Brisel::Track* BriselLightEffects::selectedTrack() const
{
    if (project == nullptr || ! juce::isPositiveAndBelow (selectedTrackIndex, (int) project->tracks.size()))
        return nullptr;
    return project->tracks[(size_t) selectedTrackIndex].get();
}

Brisel::Chain* BriselLightEffects::selectedChain() const
{
    auto* track = selectedTrack();
    return track != nullptr ? track->chain.get() : nullptr;
}

// Copies from the project to the controls without notification, so the change handlers do not
// write the values back. A value outside a slider's range would be shown limited while the project
// kept its own.
void BriselLightEffects::showProjectValues()
{
    bpmSlider.setValue (project->params.bpm, juce::dontSendNotification);
    for (size_t i = 0; i < 4; ++i)
        macroSliders[i].setValue (project->params.macros[i], juce::dontSendNotification);
}

// Callers set selectedTrackIndex first. The strip is laid out after its rebuild because its
// preferred width depends on the tracks it now shows.
void BriselLightEffects::trackListChanged()
{
    trackList.rebuild();
    trackList.setSelectedIndex (selectedTrackIndex);
    layoutTrackList();
    refreshChainView();
}

void BriselLightEffects::addNewTrack()
{
    project->addTrack ("New Track");
    selectedTrackIndex = (int) project->tracks.size() - 1;
    trackListChanged();
}

void BriselLightEffects::deleteTrack (int index)
{
    if (project == nullptr || ! juce::isPositiveAndBelow (index, (int) project->tracks.size()))
        return;
    // Rows showing the track's operations go before the operations do.
    chainContent.setDeviceNames ({});
    chainContent.rebuild();
    // The reset has to arrive while the chain still exists, so that its operations drop their
    // timed state before erase() destroys them.
    project->tracks[(size_t) index]->chain->receive (Brisel::SignalList::makeReset());
    project->tracks.erase (project->tracks.begin() + index);
    // Keeps the selection inside the shortened list: with three tracks and index 2 selected,
    // deleting track 2 leaves two, the limit becomes 1 and track 1 is selected. The inner max
    // keeps the upper limit at 0 when no track is left.
    selectedTrackIndex = juce::jlimit (0, std::max (0, (int) project->tracks.size() - 1), selectedTrackIndex);
    trackListChanged();
}

// Builds the track completely before it enters the project. It gets pointers to this project's
// parameters and output, so a track copied as JSON takes on the tempo and macros of the project it
// is inserted into. The inserted track becomes the selected one.
void BriselLightEffects::insertTrack (int index, const juce::var& value)
{
    if (project == nullptr)
        return;
    const auto name = value.hasProperty ("name") ? value["name"].toString() : juce::String ("Track");
    auto track = std::make_unique<Brisel::Track> (&project->params, &project->output, name);
    Brisel::readTrack (value, track.get());
    // Limits the position to 0..size, where size means append: with two tracks, index 5 becomes 2.
    // A paste after the last track, index 1, also arrives as 2.
    const int position = juce::jlimit (0, (int) project->tracks.size(), index);
    project->tracks.insert (project->tracks.begin() + position, std::move (track));
    selectedTrackIndex = position;
    trackListChanged();
}

// Runs posted, so the index is checked against the tracks as they are now. Cut and Delete need a
// second track; with only one, the item matches no branch and nothing happens, and Cut then leaves
// the clipboard alone too.
void BriselLightEffects::handleTrackMenu (int index, const juce::String& item)
{
    if (project == nullptr || ! juce::isPositiveAndBelow (index, (int) project->tracks.size()))
        return;
    auto& track = *project->tracks[(size_t) index];
    const bool several = project->tracks.size() > 1;

    if (item == "Copy")
        trackClipboard = Brisel::writeTrack (track);
    else if (item == "Cut" && several)
    {
        trackClipboard = Brisel::writeTrack (track);
        deleteTrack (index);
    }
    else if (item == "Duplicate")
        insertTrack (index + 1, Brisel::writeTrack (track));
    else if (item == "Paste" && trackClipboard.isObject())
        insertTrack (index + 1, trackClipboard);
    else if (item == "Replace" && trackClipboard.isObject())
    {
        // Replace refills the track in place, so the rows that may show its present operations go
        // first. The selection stays where it was, and trackListChanged() builds the rows anew.
        chainContent.setDeviceNames ({});
        chainContent.rebuild();
        Brisel::readTrack (trackClipboard, &track);
        trackListChanged();
    }
    else if (item == "Rename")
        trackList.startRename (index);
    else if (item == "Delete" && several)
        deleteTrack (index);
    else if (item == "Import")
    {
        // The chooser runs the message loop: the page may be gone once it has closed.
        juce::WeakReference<BriselLightEffects> self (this);
        const auto value = Brisel::importTrack();
        if (self != nullptr && value.isObject())
            insertTrack (index + 1, value);
    }
    else if (item == "Export")
        Brisel::exportTrack (&track);
}

// The menu answers later, when the page may be gone, so the answer goes through a weak reference.
// The index is the one from the moment of opening; insertNewDevice() limits it to the chain as it
// is by then.
void BriselLightEffects::showAddDeviceMenu (juce::Component& target, int index)
{
    juce::WeakReference<BriselLightEffects> self (this);
    Brisel::ChainEditor::showAddDeviceMenuFor (target, [self, index] (const juce::String& name)
    {
        if (self != nullptr)
            self->addDevice (index, name);
    });
}

void BriselLightEffects::addDevice (int index, const juce::String& displayName)
{
    if (Brisel::insertNewDevice (selectedChain(), index, displayName))
        refreshChainView();
}

void BriselLightEffects::removeDevice (int index)
{
    if (Brisel::removeDeviceAt (selectedChain(), index))
        refreshChainView();
}

void BriselLightEffects::handleDeviceMenu (int index, const juce::String& item)
{
    auto* chain = selectedChain();
    if (chain == nullptr || ! juce::isPositiveAndBelow (index, (int) chain->devices.size()))
        return;
    // The control is null when the row has none at this index, although the chain does have an
    // operation there.
    auto* control = juce::isPositiveAndBelow (index, (int) chainContent.controls.size()) ? chainContent.controls[(size_t) index].get() : nullptr;
    if (Brisel::applyDeviceMenuItemAtOnce (chain, index, item, control))
        return;
    if (Brisel::isStructuralDeviceMenuItem (item))
        post ([index, item] (BriselLightEffects& page) { page.handleDeviceMenuEdit (index, item); });
}

void BriselLightEffects::handleDeviceMenuEdit (int index, const juce::String& item)
{
    // The chain as it is now: an earlier edit may have shortened it since the item was chosen.
    auto* chain = selectedChain();
    if (chain == nullptr || ! juce::isPositiveAndBelow (index, (int) chain->devices.size()))
        return;
    if (item == "Import")
    {
        // The row stays as it is while the chooser is open, and is rebuilt only when an operation
        // came in. The chooser runs the message loop: the page and its selected chain are looked
        // at again once it has closed.
        juce::WeakReference<BriselLightEffects> self (this);
        if (Brisel::importDeviceAfter (index, [self] { return self != nullptr ? self->selectedChain() : nullptr; }) && self != nullptr)
            refreshChainView();
        return;
    }
    // The row goes before the edit, so no control or panel outlives an operation it shows.
    chainContent.rebuildFor (nullptr);
    Brisel::applyStructuralDeviceMenuItem (chain, index, item);
    refreshChainView();
}

// Needed after each change to the chain's structure, since the controls carry fixed indexes. The
// content is rebuilt even for an empty chain, so that no old control remains. Then controls are
// bound to operations, previews are paired, and layout comes last because the bound editors decide
// the row's size.
void BriselLightEffects::refreshChainView()
{
    auto* chain = selectedChain();
    const bool empty = chain == nullptr || chain->devices.empty();
    addDeviceButton.setVisible (empty);
    chainViewport.setVisible (! empty);

    chainContent.rebuildFor (chain);
    if (empty)
        return;

    rebuildDeviceRow();
    Brisel::bindPreviews (*chain, chainContent.previewControls);
    layoutChainArea();
}

void BriselLightEffects::rebuildDeviceRow()
{
    auto* chain = selectedChain();
    if (chain == nullptr)
        return;
    // Control i belongs to operation i, since rebuildFor() made one control for each operation in
    // order. The captured index holds until the next rebuild, while the handlers fetch the chain
    // again when they are called.
    for (size_t i = 0; i < chainContent.controls.size() && i < chain->devices.size(); ++i)
    {
        auto& control = *chainContent.controls[i];
        const int index = (int) i;
        // Posted by the control itself, after its click has returned.
        control.onClose = [this, index] { removeDevice (index); };
        control.onMenuItem = [this, index] (const juce::String& item) { handleDeviceMenu (index, item); };
        // Binding comes before the collapse and layout handlers are attached, so restoring a
        // stored collapsed state here cannot set off a layout for each control.
        Brisel::bindControlToDevice (control, *chain->devices[i]);
        control.onCollapsedChanged = [this, index] (bool flag)
        {
            if (auto* c = selectedChain(); c != nullptr && juce::isPositiveAndBelow (index, (int) c->devices.size()))
                c->devices[(size_t) index]->collapsed = flag;
            layoutChainArea();
        };
        control.onLayoutChanged = [this] { layoutChainArea(); };
    }
}

// Sizes the content to fill the viewport, or to exceed it where the row needs more. A vertical bar
// takes 8 pixels of width and can thereby make a horizontal one necessary: for a 600 by 200
// viewport and a 596 by 250 row, the width left is 592, so both bars are needed and the content
// becomes 596 by 250.
void BriselLightEffects::layoutChainArea()
{
    const int vw = std::max (chainViewport.getWidth(), 1);
    const int vh = std::max (chainViewport.getHeight(), 1);
    const int prefW = chainContent.preferredWidth();
    const int prefH = chainContent.getPreferredHeight();
    const bool needV = prefH > vh;
    const int availW = needV ? vw - 8 : vw;
    const bool needH = prefW > availW;
    const int availH = needH ? vh - 8 : vh;
    chainContent.setSize (std::max (prefW, availW), needV ? prefH : availH);
    // setSize() lays out only when the size changes, but a collapsed or resized control can move
    // its neighbours within an unchanged size.
    chainContent.resized();
}

void BriselLightEffects::layoutTrackList()
{
    trackList.setSize (std::max (trackList.preferredWidth(), trackViewport.getMaximumVisibleWidth()),
                       std::max (trackViewport.getMaximumVisibleHeight(), 1));
    trackList.resized();
}

bool BriselLightEffects::isOnEditor() const
{
    return getParentComponent() != nullptr && isVisible();
}

// Device input counts only while the page is on the editor; otherwise pads pressed for another
// page would play this effect.
void BriselLightEffects::handleDeviceMidi (const juce::MidiMessage& message)
{
    if (isOnEditor() && project != nullptr)
        Brisel::handleDevicePadMessage (*project, message);
}

void BriselLightEffects::handlePadInput (int pad, bool on, int velocity)
{
    if (project != nullptr)
        project->handlePadInput (pad, on, velocity);
}

void BriselLightEffects::resetChains()
{
    if (project == nullptr)
        return;
    for (auto& track : project->tracks)
        track->chain->receive (Brisel::SignalList::makeReset());
}

// Runs when the page or one of its parents is added or removed. On the editor with a ready device
// it switches the device to program mode; in each other case, including a page shown without a
// ready device, it stops the timed work of all chains.
void BriselLightEffects::parentHierarchyChanged()
{
    if (isOnEditor() && sender != nullptr && device != nullptr && device->getStatus() == DeviceStatus::DEVICE_READY)
    {
        sender->sendToMidiOutputs (makeBriselSysex (BriselCommand::programMode, 1, false), "Light FX: enter program mode");
        // Other pages write the LEDs directly, so what the engine last sent is no longer what
        // the device shows: the next render sends every LED again.
        if (project != nullptr)
            project->output.invalidate();
        return;
    }
    resetChains();
}

// The viewports get their bounds before layoutTrackList() and layoutChainArea(), which read the
// viewport sizes. The tool row takes 308 pixels up to the macros and 134 for each macro, 844 in
// all, so with the margins the page needs 864; in a narrower one the last controls shrink, down to
// nothing. The chain area starts at y 78: 10 + 26 + 8 + 34.
void BriselLightEffects::resized()
{
    auto area = getLocalBounds().reduced (10);

    auto tools = area.removeFromTop (26);
    importButton.setBounds (tools.removeFromLeft (70));
    tools.removeFromLeft (6);
    exportButton.setBounds (tools.removeFromLeft (70));
    tools.removeFromLeft (16);
    bpmLabel.setBounds (tools.removeFromLeft (36));
    bpmSlider.setBounds (tools.removeFromLeft (96));
    tools.removeFromLeft (14);
    for (size_t i = 0; i < 4; ++i)
    {
        macroLabels[i].setBounds (tools.removeFromLeft (44));
        macroSliders[i].setBounds (tools.removeFromLeft (82));
        tools.removeFromLeft (8);
    }

    area.removeFromTop (8);
    trackViewport.setBounds (area.removeFromTop (34));
    layoutTrackList();
    chainArea = area;
    chainViewport.setBounds (chainArea.reduced (12));
    layoutChainArea();
    addDeviceButton.setBounds (chainArea.getX() + chainArea.getWidth() / 2 - 12,
                               chainArea.getY() + chainArea.getHeight() / 2 - 12, 24, 24);
}

void BriselLightEffects::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (backgroundColour));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 10.0f);
    // chainArea is empty until resized() has run and when the page is too low to leave room for
    // it.
    if (chainArea.getWidth() > 0 && chainArea.getHeight() > 0)
    {
        g.setColour (juce::Colour (chainAreaColour));
        g.fillRoundedRectangle (chainArea.toFloat(), 10.0f);
    }
}

} // namespace Lumenstation
