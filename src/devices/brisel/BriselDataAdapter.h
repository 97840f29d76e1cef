#pragma once

#include <juce_core/juce_core.h>
#include <array>
#include <memory>

namespace Lumenstation
{

namespace Brisel
{
    /** Pad types of a custom-mode layout. */
    enum PadType : int
    {
        emptyPad = 0, faderV = 1, faderVBi = 2, faderH = 3, faderHBi = 4,
        chromaticKeyboard = 5, scaleKeyboard = 6, drumGrid = 7, midiNote = 8,
        ccButton = 9, pcButton = 10, keyStroke = 11
    };

    constexpr juce::uint32 defaultPadColour = 0xFF333333;
    constexpr juce::uint32 defaultOnColour = 0xFF00FF00;

    /** One of the 64 pads. */
    struct PadData
    {
        bool enabled = false;
        juce::uint32 colour = defaultPadColour;
        juce::uint32 onColour = defaultOnColour;
        int type = emptyPad;
        juce::uint8 note = 0;      // 0-11 within the octave (scale pads hold larger steps)
        juce::uint8 octaves = 0;   // 0-9, shown as -2 to 7
        juce::uint8 mode = 0;      // cc_button mode or scale index
        juce::uint8 channel = 0;   // 0-15, 16 = the global channel
        juce::uint8 param1 = 0;
        juce::uint8 param2 = 0;
    };

    struct ModeButtonData
    {
        bool enabled = false;
        juce::uint32 colour = defaultPadColour;
        int function = 0;
        int group = 0;
    };

    struct FunctionButtonData
    {
        bool enabled = false;
        juce::uint32 colour = defaultPadColour;
    };
}

/** One custom-mode layout: 64 pads (row = index / 8, column = index % 8), 8 mode buttons and 8
    function buttons. The preset classes fill a built-in layout through initLayout, which writes
    only the fields its preset defines, so running it again on an edited layout (Reset) keeps what
    the preset leaves alone. */
class BriselDataAdapter
{
public:
    static constexpr int numPads = 64, numModeButtons = 8, numFunctionButtons = 8;

    BriselDataAdapter() = default;
    virtual ~BriselDataAdapter() = default;

    /** Writes the built-in layout; the base writes nothing. */
    virtual void initLayout() {}
    /** The Channel selector index for this preset (0 "ALL"). */
    virtual int getDefaultChannelIndex() const { return 0; }

    Brisel::PadData& getPad (int index)                         { return pads[(size_t) juce::jlimit (0, numPads - 1, index)]; }
    const Brisel::PadData& getPad (int index) const             { return pads[(size_t) juce::jlimit (0, numPads - 1, index)]; }
    Brisel::ModeButtonData& getModeButton (int index)           { return modeButtons[(size_t) juce::jlimit (0, numModeButtons - 1, index)]; }
    const Brisel::ModeButtonData& getModeButton (int index) const { return modeButtons[(size_t) juce::jlimit (0, numModeButtons - 1, index)]; }
    Brisel::FunctionButtonData& getFunctionButton (int index)   { return functionButtons[(size_t) juce::jlimit (0, numFunctionButtons - 1, index)]; }
    const Brisel::FunctionButtonData& getFunctionButton (int index) const { return functionButtons[(size_t) juce::jlimit (0, numFunctionButtons - 1, index)]; }

    /** The preset selector's texts, preset number 0 first. */
    static const juce::StringArray& getPresetNames();
    /** A new adapter of a preset number (0-8) with its layout filled; null outside. */
    static std::unique_ptr<BriselDataAdapter> createPreset (int presetNumber);

protected:
    /** Mode buttons 0-3: enabled, the given functions, groups 1, 1, 2, 2. */
    void initModeButtons (int f0, int f1, int f2, int f3);
    /** Clears a pad as the empty layout has it (enabled is left alone). */
    void clearPad (int index);
    /** Writes enabled, colour, type, note and octaves of a note pad. */
    void setNotePad (int index, juce::uint32 colour, int note, int octaves, int type = Brisel::midiNote);
    /** Writes enabled, colour and type. */
    void setTypedPad (int index, juce::uint32 colour, int type);

private:
    std::array<Brisel::PadData, numPads> pads {};
    std::array<Brisel::ModeButtonData, numModeButtons> modeButtons {};
    std::array<Brisel::FunctionButtonData, numFunctionButtons> functionButtons {};
};

} // namespace Lumenstation
