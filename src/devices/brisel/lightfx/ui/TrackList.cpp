/*
 * Draws a row of track tabs and turns mouse and keyboard edits on them into changes of the
 * project's tracks. rebuild() makes one item per track and wires its callbacks with the track's
 * index; enable and rename edits go straight into the project, while clicks, menu choices and the
 * plus button are passed on to the page. The callbacks hold indexes, not tracks, so after tracks
 * are added, removed or reordered rebuild() must run before they address the right ones again.
 */
#include "TrackList.h"

namespace Lumenstation
{

namespace
{
    constexpr juce::uint32 selectedTabColour = 0xFF505050;
    const char* const trackMenuItems[] = { "Cut", "Copy", "Duplicate", "Paste", "Replace",
                                           "Rename", "Delete", "Import", "Export" };
}

//==============================================================================
BriselTrackItem::BriselTrackItem (const juce::String& name, bool enabled)
{
    enabledToggle.setToggleState (enabled, juce::dontSendNotification);
    enabledToggle.setColour (juce::ToggleButton::tickColourId, juce::Colour (Brisel::editorAccent));
    enabledToggle.setColour (juce::ToggleButton::tickDisabledColourId, juce::Colour (0xFF888888));
    // The button has already flipped when onClick runs, so getToggleState() is the new state.
    enabledToggle.onClick = [this]
    {
        if (onEnabledChanged)
            onEnabledChanged (enabledToggle.getToggleState());
    };
    addAndMakeVisible (enabledToggle);

    nameLabel.setText (name, juce::dontSendNotification);
    nameLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    nameLabel.setFont (juce::Font (15.0f, juce::Font::bold));
    // Lets clicks on the name fall through to the item, whose mouseDown and mouseDoubleClick
    // handle them.
    nameLabel.setInterceptsMouseClicks (false, false);
    nameLabel.setMinimumHorizontalScale (1.0f);
    // The label creates a fresh editor for each edit, so the length limit and colour have to be
    // set every time one opens.
    nameLabel.onEditorShow = [this]
    {
        if (auto* editor = nameLabel.getCurrentTextEditor())
        {
            editor->setInputRestrictions (maxNameLength);
            editor->setColour (juce::TextEditor::highlightColourId, juce::Colour (Brisel::editorAccent));
        }
    };
    nameLabel.onTextChange = [this]
    {
        const auto result = cleanName (nameLabel.getText());
        // The cleaned text replaces what was typed; without dontSendNotification this handler
        // would be triggered again.
        nameLabel.setText (result, juce::dontSendNotification);
        if (onNameEdited)
            onNameEdited (result);
    };
    addAndMakeVisible (nameLabel);
}

BriselTrackItem::~BriselTrackItem() = default;

juce::String BriselTrackItem::cleanName (const juce::String& edited)
{
    // Cuts before trimming, so the result can be shorter than the limit: three spaces and 20
    // letters leave 17 letters.
    const auto result = edited.substring (0, maxNameLength).trim();
    return result.isEmpty() ? juce::String ("New Track") : result;
}

void BriselTrackItem::startRename()
{
    nameLabel.showEditor();
}

void BriselTrackItem::setSelected (bool s)
{
    selected = s;
    nameLabel.setColour (juce::Label::textColourId, s ? juce::Colour (Brisel::editorAccent) : juce::Colours::white);
    repaint();
}

juce::String BriselTrackItem::menuItemText (int id)
{
    // Ids count from 1 because a dismissed menu reports 0; id 7 gives element 6, "Delete".
    if (id < 1 || id > (int) std::size (trackMenuItems))
        return {};
    return trackMenuItems[id - 1];
}

juce::PopupMenu BriselTrackItem::buildTrackMenu() const
{
    juce::PopupMenu menu;
    for (int id = 1; id <= (int) std::size (trackMenuItems); ++id)
    {
        // Ids 1 and 7 are Cut and Delete by their position in trackMenuItems, so reordering that
        // array means changing the numbers here and in the separator test.
        const bool deletes = id == 1 || id == 7;
        menu.addItem (id, menuItemText (id), ! deletes || canDelete);
        if (id == 5 || id == 7)
            menu.addSeparator();
    }
    return menu;
}

void BriselTrackItem::showTrackMenu (juce::Point<int> screenPosition)
{
    juce::WeakReference<BriselTrackItem> self (this);
    // The result arrives after the menu closed; the page's action usually rebuilds the list and
    // so deletes this item, which is why nothing here is touched after onMenu.
    buildTrackMenu().showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea ({ screenPosition.x, screenPosition.y, 1, 1 }),
                                    [self] (int id)
                                    {
                                        const auto item = menuItemText (id);
                                        if (self == nullptr || item.isEmpty() || ! self->onMenu)
                                            return;
                                        // Calls a copy, because deleting the item during the call
                                        // would destroy onMenu while it is still running.
                                        auto callback = self->onMenu;
                                        callback (item);
                                    });
}

void BriselTrackItem::mouseDown (const juce::MouseEvent& e)
{
    // A right click opens the menu without selecting the tab.
    if (e.mods.isRightButtonDown())
        showTrackMenu (e.getScreenPosition());
    else if (onClicked)
        onClicked();
}

void BriselTrackItem::mouseDoubleClick (const juce::MouseEvent&)
{
    startRename();
}

void BriselTrackItem::paint (juce::Graphics& g)
{
    if (! selected)
        return;
    const auto b = getLocalBounds().toFloat();
    const float x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();
    juce::Path tab;
    // Runs from the bottom left over two upper corners rounded by 7 pixels; the bottom stays
    // square so the tab meets the area below.
    tab.startNewSubPath (x, y + h);
    tab.lineTo (x, y + 7);
    tab.quadraticTo (x, y, x + 7, y);
    tab.lineTo (x + w - 7, y);
    tab.quadraticTo (x + w, y, x + w, y + 7);
    tab.lineTo (x + w, y + h);
    tab.closeSubPath();
    g.setColour (juce::Colour (selectedTabColour));
    g.fillPath (tab);
}

void BriselTrackItem::resized()
{
    auto area = getLocalBounds();
    area.removeFromLeft (std::min (8, area.getWidth()));
    area.removeFromRight (std::min (8, area.getWidth()));
    area.removeFromTop (std::min (3, area.getHeight()));
    // In a 150-pixel tab the toggle covers x 8 to 36 and the name starts at 40 with 102 pixels
    // left.
    enabledToggle.setBounds (area.removeFromLeft (28));
    area.removeFromLeft (4);
    nameLabel.setBounds (area);
}

//==============================================================================
BriselTrackListContent::BriselTrackListContent()
{
    addButton.thickness = 1.5f;
    addButton.onClick = [this]
    {
        if (onAdd)
            onAdd();
    };
    addAndMakeVisible (addButton);
}

BriselTrackListContent::~BriselTrackListContent() = default;

int BriselTrackListContent::preferredWidth() const
{
    // Each tab takes 150 pixels plus a gap of 6; the 44 holds the margins and the plus button.
    // Three tracks give 44 + 468 = 512, with the button from 478 to 502.
    return 44 + 156 * (project != nullptr ? (int) project->tracks.size() : 0);
}

void BriselTrackListContent::rebuild()
{
    // Destroys the old items, including one whose callback may have led here.
    items.clear();

    const int count = project != nullptr ? (int) project->tracks.size() : 0;
    if (count > 0)
    {
        for (int i = 0; i < count; ++i)
        {
            auto& track = *project->tracks[(size_t) i];
            auto item = std::make_unique<BriselTrackItem> (track.name, track.enabled);
            item->onEnabledChanged = [this, i] (bool flag)
            {
                // Checked at call time, since the project or its track count may have changed
                // after the item was built.
                if (project != nullptr && juce::isPositiveAndBelow (i, (int) project->tracks.size()))
                    project->tracks[(size_t) i]->enabled = flag;
            };
            item->onClicked = [this, i]
            {
                // Selection is updated before onSelect, so the page already finds the new
                // selectedIndex.
                setSelectedIndex (i);
                if (onSelect)
                    onSelect (i);
            };
            item->onMenu = [this, i] (const juce::String& text)
            {
                if (onMenu)
                    onMenu (i, text);
            };
            item->onNameEdited = [this, i] (const juce::String& name)
            {
                if (project != nullptr && juce::isPositiveAndBelow (i, (int) project->tracks.size()))
                    project->tracks[(size_t) i]->name = name;
            };
            // Keeps the last remaining track from being cut or deleted through the menu.
            item->canDelete = count > 1;
            addAndMakeVisible (*item);
            items.push_back (std::move (item));
        }
        // With three tracks left, an old selection of 4 becomes 2. onSelect isn't called for this.
        setSelectedIndex (juce::jlimit (0, count - 1, selectedIndex));
    }
    else
    {
        setSelectedIndex (0);
    }

    setSize (std::max (preferredWidth(), getWidth()), std::max (getHeight(), 1));
    // setSize() only calls resized() when the size changes, but the new items need bounds even
    // when it doesn't.
    resized();
}

void BriselTrackListContent::setSelectedIndex (int index)
{
    // Stored without a range check; an index with no item simply leaves every tab unmarked.
    selectedIndex = index;
    for (size_t i = 0; i < items.size(); ++i)
        items[i]->setSelected ((int) i == index);
}

void BriselTrackListContent::startRename (int index)
{
    if (juce::isPositiveAndBelow (index, (int) items.size()))
        items[(size_t) index]->startRename();
}

void BriselTrackListContent::resized()
{
    const int h = getHeight();
    // Uses the same 156-pixel pitch as preferredWidth(), so the two must change together. Tab 2
    // starts at 6 + 312 = 318.
    for (size_t i = 0; i < items.size(); ++i)
        items[i]->setBounds (6 + 156 * (int) i, 6, 150, std::max (h - 6, 1));
    addButton.setBounds (6 + 156 * (int) items.size() + 4, (h - 24) / 2, 24, 24);
}

} // namespace Lumenstation
