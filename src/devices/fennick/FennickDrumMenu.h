/*
 * Describes the entries of a per-cell option menu and the panel that shows them. An entry carries
 * its value, its layout and two callbacks; the panel owns it, makes the control that fits its
 * kind, and calls back with the cell last given to showAt. Entries are added first, then showAt is
 * called for each cell.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include <memory>
#include <vector>

namespace Lumenstation
{
namespace Fennick
{
namespace DrumSpace
{
/** One entry of the step menu: a label, one control, and callbacks that load the entry for the
    menu's cell and store it back. */
struct MenuItem
{
    using Callback = std::function<void (MenuItem&, juce::uint8 step, juce::uint8 voice)>;
    // addItem checks the kind as well as the class and drops an entry when the two disagree.
    static constexpr int sliderKind = 2, comboKind = 3;

    MenuItem (const juce::String& n, int k, juce::var defaultVal, juce::var val, float w, float h, Callback refresh, Callback apply)
        : name (n), kind (k), defaultValue (std::move (defaultVal)), value (std::move (val)), width (w), height (h),
          onRefresh (std::move (refresh)), onApply (std::move (apply)) {}
    // The menu deletes entries through a MenuItem pointer and tells them apart with dynamic_cast;
    // both rely on this being virtual.
    virtual ~MenuItem() = default;

    juce::String name;
    int kind;
    // For a combo box, value may be an item text or an index; after a user's choice it holds the
    // index.
    juce::var defaultValue, value;
    float width, height;
    // Set back to true before each refresh, so onRefresh has to clear it every time the entry
    // should be disabled.
    bool enabled = true;
    Callback onRefresh, onApply;
};

struct ComboBoxMenuItem : MenuItem
{
    ComboBoxMenuItem (const juce::String& n, int defaultIndex, int val, const juce::String& itemTexts, float w, float h,
                      Callback refresh, Callback apply)
        : MenuItem (n, comboKind, defaultIndex, val, w, h, std::move (refresh), std::move (apply)), items (itemTexts) {}

    // One text, split at commas outside double quotes: Off,2,4 makes three items.
    juce::String items;
};

struct SliderMenuItem : MenuItem
{
    SliderMenuItem (const juce::String& n, float defaultVal, float val, float minimum, float maximum, float step, float w, float h,
                    Callback refresh, Callback apply)
        : MenuItem (n, sliderKind, defaultVal, val, w, h, std::move (refresh), std::move (apply)),
          min (minimum), max (maximum), interval (step) {}

    // Read once, when the entry is added; later changes do not reach the slider.
    float min, max, interval;
};
} // namespace DrumSpace

/** A small panel of per-cell options shown over the drum view; each change is applied to the
    pattern at once and every entry is reloaded, so entries can enable one another. */
class DrumMenu : public juce::Component,
                 private juce::Slider::Listener,
                 private juce::ComboBox::Listener,
                 private juce::Button::Listener
{
public:
    DrumMenu();

    void addItem (std::unique_ptr<DrumSpace::MenuItem>);
    void showAt (int x, int y, int step, int voice);
    void refreshItems();
    void updateItemControl (int i);
    void applyItem (int i);
    int indexOfControl (const juce::Component*) const;

    int getTargetStep() const noexcept             { return targetStep; }
    int getTargetVoice() const noexcept            { return targetVoice; }
    juce::Label& getTitle() noexcept               { return title; }
    int getNumItems() const noexcept               { return (int) entries.size(); }
    DrumSpace::MenuItem& getItem (int i)           { return *entries[(size_t) i]; }
    juce::Component* getControl (int i)            { return controls[i]; }
    juce::Label* getLabel (int i)                  { return labels[i]; }
    juce::Component* findControl (const juce::String& name);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void sliderValueChanged (juce::Slider*) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void buttonClicked (juce::Button*) override;
    void updateSize();

    // The width only grows, to twice the widest entry's width but at least 240; contentHeight sums
    // each entry's height plus an 8-pixel gap.
    float width = 240.0f, contentHeight = 0.0f;
    // Both stay -1 until the first showAt, and hiding the menu does not reset them.
    int targetStep = -1, targetVoice = -1;
    juce::Label title;
    juce::OwnedArray<juce::Label> labels;
    juce::OwnedArray<juce::Component> controls;
    std::vector<std::unique_ptr<DrumSpace::MenuItem>> entries;
};
} // namespace Fennick
} // namespace Lumenstation
