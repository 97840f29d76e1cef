/*
 * Drives the pattern editor from single mouse events up to an emulated device, and checks what it
 * writes into the Pattern and what it sends. The grid and the frame list are first tested alone on
 * local frames. WindowFixture then puts a PatternWindowContent over a pattern in a project, where
 * clicks in the list choose the current and selected frames that painting, rate, clear and invert
 * act on. A preview writes to the device past the engine, so its tests count the clearing messages
 * and check that the engine resends everything afterwards.
 */
#include "UiTestSupport.h"
#include "../LightTestSupport.h"
#include "devices/brisel/BriselProtocol.h"
#include "devices/brisel/lightfx/engine/LightOutput.h"
#include "devices/brisel/lightfx/ui/BriselLightEffects.h"
#include "devices/brisel/lightfx/ui/PatternEditor.h"
#include "devices/brisel/lightfx/ui/PatternWindow.h"

#include <map>

using namespace Lumenstation;
using namespace Lumenstation::Brisel;
using LightTest::OperationFixture;
using LightTest::listOf;
using LightTest::sig;

namespace
{
    const Color red { 63, 0, 0 }, green { 0, 63, 0 }, blue { 0, 0, 63 };
    const std::vector<int> fillAllDark { 0xF0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x6D, 0x7F, 0x6C, 0x00, 0xF7 };

    // Builds a single click without a real pointer. The current and the mouse-down position are
    // both p, in c's own coordinates, so a handler sees no movement since the press.
    juce::MouseEvent mouse (juce::Component& c, juce::Point<int> p, juce::ModifierKeys mods)
    {
        return { juce::Desktop::getInstance().getMainMouseSource(), p.toFloat(), mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                 &c, &c, juce::Time::getCurrentTime(), p.toFloat(), juce::Time::getCurrentTime(), 1, false };
    }

    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    const auto shift = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);

    // triggerClick() only posts a message, so the loop has to run before the click takes effect.
    // Timers run during those 20 ms too, so a test that must look at a preview step this short
    // calls onClick() itself.
    void click (juce::Button& b)
    {
        b.triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }

    /** A frame told apart from the others by its free length (id * 100 ms). */
    Frame frameWithId (int id, std::initializer_list<std::pair<int, Color>> lit = {})
    {
        // The mode is false, so the frame lasts its free time; step 5 is stored but has no effect
        // until the frame is switched to steps.
        Frame f (Duration (false, 5, id * 100));
        for (auto [pad, c] : lit)
            f.colors[(size_t) pad] = c;
        return f;
    }

    // Reads the ids back in frame order, which shows deletions, copies and insertions at once: a
    // duplicate repeats its source's id, and a new frame with free 1000 reads as 10.
    std::vector<int> idsOf (const Pattern& p)
    {
        std::vector<int> ids;
        for (const auto& f : p.frames)
            ids.push_back (f.duration.free / 100);
        return ids;
    }

    /** Equal but for the last bit of coverage that a fractional edge may cost. */
    bool nearly (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) <= 1 && std::abs (a.getGreen() - b.getGreen()) <= 1
            && std::abs (a.getBlue() - b.getBlue()) <= 1;
    }

    // The pad must have a rectangle: rectForPad() gives -1 for the others, which the cast turns
    // into an index far beyond the array.
    juce::Point<int> padCentre (const PatternGrid& g, int pad) { return g.rects[(size_t) rectForPad (pad)].getCentre(); }

    int countCommand (const std::vector<LightTest::CountingSender::Sent>& sent, int command)
    {
        int n = 0;
        for (const auto& s : sent)
            n += s.bytes.size() > 8 && s.bytes[8] == command ? 1 : 0;
        return n;
    }

    int countFillAll (const std::vector<LightTest::CountingSender::Sent>& sent)
    {
        int n = 0;
        for (const auto& s : sent)
            n += s.bytes == fillAllDark && s.description == "Light FX" ? 1 : 0;
        return n;
    }

    /** A pattern in a chain of a project on the manual clock (its output records what is sent),
        and the window content editing it. */
    struct WindowFixture : OperationFixture
    {
        explicit WindowFixture (std::vector<Frame> frames)
            : pattern (use<Pattern> (1, 1.0, 0.0, false, std::move (frames), (int) Pattern::mono, false, -1, false)),
              window (std::make_unique<PatternWindowContent> (pattern))
        {
        }

        PatternWindowContent& w() { return *window; }
        // x = 40 keeps clear of the marks near the right edge, so the click picks the frame
        // itself. The frame may lie below the visible part, as the handler is called without going
        // through the viewport.
        void clickFrame (int i, juce::ModifierKeys mods = left)
        {
            auto& list = window->frameList;
            list.mouseDown (mouse (list, { 40, FrameListContent::itemHeight * i + 20 }, mods));
        }

        // Refers to the pattern in the project, which belongs to the base fixture. Members of this
        // struct are destroyed before its base, so the window goes before the pattern it edits.
        Pattern& pattern;
        std::unique_ptr<PatternWindowContent> window;
    };
}

//==============================================================================
TEST (PatternGrid, MousePaintsErasesAndReports)
{
    // The down flag tells mouseDown from mouseDrag. A press on a pad that already has the brush
    // colour erases it, but a drag leaves it alone; otherwise a stroke reporting the same pad
    // several times would switch it on and off.
    struct Case { const char* what; Color before; bool down; juce::ModifierKeys mods; bool editable; Color after; int calls; };
    const Case cases[] {
        { "click on an unlit pad paints",           black, true,  left,  true,  red,   1 },
        { "click on a pad of the brush erases",     red,   true,  left,  true,  black, 1 },
        { "click on another colour paints",         green, true,  left,  true,  red,   1 },
        { "drag over a pad of the brush keeps it",  red,   false, left,  true,  red,   1 },
        { "right click erases",                     green, true,  right, true,  black, 1 },
        { "right drag erases",                      green, false, right, true,  black, 1 },
        { "not editable: nothing",                  green, true,  left,  false, green, 0 },
    };
    for (const auto& c : cases)
    {
        Frame frame;
        frame.colors[44] = c.before;
        PatternGrid grid;
        grid.setSize (580, 288);
        grid.frame = &frame;
        grid.brush = red;
        grid.editable = c.editable;
        std::vector<std::pair<int, Color>> painted;
        int changes = 0;
        // onPadPainted has to come before onChange: at the first call painted holds one entry, so
        // changes must still be 0.
        grid.onPadPainted = [&] (int pad, Color col) { painted.push_back ({ pad, col }); EXPECT_EQ (changes, (int) painted.size() - 1); };
        grid.onChange = [&] { ++changes; };

        const auto e = mouse (grid, padCentre (grid, 44), c.mods);
        c.down ? grid.mouseDown (e) : grid.mouseDrag (e);

        EXPECT_EQ (frame.colors[44], c.after) << c.what;
        EXPECT_EQ (changes, c.calls) << c.what;
        if (c.calls > 0)
        {
            EXPECT_EQ (painted, (std::vector<std::pair<int, Color>> { { 44, c.after } })) << c.what;
        }
    }

    // Off the pads and without a frame nothing happens.
    PatternGrid grid;
    grid.setSize (580, 288);
    int changes = 0;
    grid.onChange = [&] { ++changes; };
    grid.mouseDown (mouse (grid, padCentre (grid, 44), left));
    Frame frame;
    grid.frame = &frame;
    grid.mouseDown (mouse (grid, { 2, 2 }, left));
    EXPECT_EQ (changes, 0);
}

TEST (PatternGrid, PicturesPadColoursAndTheRootKeyOutline)
{
    Frame frame;
    frame.colors[11] = Color (63, 31, 0);
    int rootKey = 44;
    PatternGrid grid;
    grid.setSize (580, 288);
    // 568 x 276 available: 568 / 1.95 is too high, so 276 high and lround (276 * 1.95) wide, centred.
    EXPECT_EQ (grid.area, juce::Rectangle<int> (21, 6, 538, 276));
    grid.frame = &frame;
    grid.rootKey = &rootKey;

    auto image = UiTest::paintedImage (grid);
    // Colour components run from 0 to 63 and are scaled to 0 to 255: 31 * 255 / 63 is about
    // 125.48, shown as 125. A black pad is drawn grey instead, so that it can be told from the
    // background.
    EXPECT_EQ (image.getPixelAt (padCentre (grid, 11).x, padCentre (grid, 11).y), juce::Colour (255, 125, 0));
    EXPECT_EQ (image.getPixelAt (padCentre (grid, 12).x, padCentre (grid, 12).y), juce::Colour (0xFF585858));

    const auto& rootRect = grid.rects[(size_t) rectForPad (44)];
    const auto edge = image.getPixelAt (rootRect.getX(), rootRect.getCentreY());
    EXPECT_GT (edge.getRed(), 150);
    EXPECT_LT (edge.getBlue(), edge.getRed() / 2);

    // The grid holds a pointer to the key, so the new value shows at the next painting without
    // another call; with -1 no pad is outlined.
    rootKey = -1;
    image = UiTest::paintedImage (grid);
    EXPECT_EQ (image.getPixelAt (rootRect.getX(), rootRect.getCentreY()), juce::Colours::black);
}

//==============================================================================
TEST (FrameList, ClicksOnMarksAndItems)
{
    enum Where { item, deleteCross, duplicateMark, below };
    struct Case
    {
        const char* what;
        int frames, current;
        std::set<int> selected;
        Where where;
        int target;
        juce::ModifierKeys mods;
        std::vector<int> ids;
        int newCurrent;
        std::set<int> newSelection;
        int notifications;
    };
    // After a deletion the current index stays within the frames: with frame 2 of three gone it
    // becomes 1, and with frame 0 gone it stays 0 and now means the former frame 1. A duplicate of
    // frame 1 is inserted at 2 and becomes the current and only selected frame. Shift can't take
    // out the last selected frame, so the selection doesn't become empty.
    const Case cases[] {
        { "delete frame 0 of three", 3, 0, { 0 }, deleteCross, 0, left, { 1, 2 }, 0, { 0 }, 1 },
        { "delete frame 2 of three", 3, 2, { 2 }, deleteCross, 2, left, { 0, 1 }, 1, { 1 }, 1 },
        { "duplicate lands after its source", 3, 0, { 0 }, duplicateMark, 1, left, { 0, 1, 1, 2 }, 2, { 2 }, 1 },
        { "the only frame has no delete cross", 1, 0, { 0 }, deleteCross, 0, left, { 0 }, 0, { 0 }, 1 },
        { "plain click selects one", 4, 0, { 0, 1 }, item, 2, left, { 0, 1, 2, 3 }, 2, { 2 }, 1 },
        { "shift adds and makes current", 4, 0, { 0 }, item, 2, shift, { 0, 1, 2, 3 }, 2, { 0, 2 }, 1 },
        { "shift on the lone selection keeps it", 4, 1, { 1 }, item, 1, shift, { 0, 1, 2, 3 }, 1, { 1 }, 1 },
        { "shift takes the current out", 5, 1, { 1, 4 }, item, 1, shift, { 0, 1, 2, 3, 4 }, 4, { 4 }, 1 },
        { "a click below the frames", 2, 1, { 1 }, below, 3, left, { 0, 1 }, 1, { 1 }, 0 },
    };

    for (const auto& c : cases)
    {
        Pattern p;
        p.frames.clear();
        for (int i = 0; i < c.frames; ++i)
            p.frames.push_back (frameWithId (i));
        FrameListContent list;
        list.setSize (170, 10);
        // setPattern() sets the current index and the selection itself, so both are written after
        // it. The callback is attached last, which keeps this setup out of the count.
        list.setPattern (&p);
        list.currentIndex = c.current;
        list.selection = c.selected;
        int notified = 0;
        list.onSelectionChanged = [&] { ++notified; };

        const int y0 = FrameListContent::itemHeight * c.target;
        const juce::Point<int> at = c.where == deleteCross     ? juce::Point<int> (170 - 20, y0 + 15)
                                  : c.where == duplicateMark ? juce::Point<int> (170 - 20, y0 + 35)
                                                             : juce::Point<int> (40, y0 + 20);
        // With a single frame, the place of the cross counts as part of the item: the click
        // selects the frame and notifies once, but removes nothing.
        list.mouseDown (mouse (list, at, c.mods));

        EXPECT_EQ (idsOf (p), c.ids) << c.what;
        EXPECT_EQ (list.currentIndex, c.newCurrent) << c.what;
        EXPECT_EQ (list.selection, c.newSelection) << c.what;
        EXPECT_EQ (notified, c.notifications) << c.what;
        // Each item is 48 px high and the 34 px below them hold the add button. Three frames give
        // a height of 178 with the button at y = 149, and (170 - 24) / 2 = 73 centres it.
        EXPECT_EQ (list.getHeight(), 48 * (int) c.ids.size() + 34) << c.what;
        EXPECT_EQ (list.addButton.getBounds(), juce::Rectangle<int> (73, 48 * (int) c.ids.size() + 5, 24, 24)) << c.what;
    }
}

TEST (FrameList, AddButtonInsertsAfterTheCurrentFrame)
{
    Pattern p;
    p.frames.clear();
    for (int i = 0; i < 5; ++i)
        p.frames.push_back (frameWithId (i));
    FrameListContent list;
    list.setSize (170, 10);
    list.currentIndex = 7;   // beyond the frames: limited when the pattern is bound
    list.setPattern (&p);
    EXPECT_EQ (list.currentIndex, 4);
    EXPECT_EQ (list.selection, (std::set<int> { 4 }));

    // Only the index is moved; the selection still holds 4. The new frame landing at 3 shows that
    // the insertion follows currentIndex, not the selection.
    list.currentIndex = 2;
    click (list.addButton);
    EXPECT_EQ (idsOf (p), (std::vector<int> { 0, 1, 2, 10, 3, 4 }));   // a new frame: free 1000
    EXPECT_TRUE (p.frames[3].duration.mode);
    EXPECT_EQ (p.frames[3].duration.step, 5);
    EXPECT_EQ (list.currentIndex, 3);
    EXPECT_EQ (list.selection, (std::set<int> { 3 }));
}

TEST (FrameList, PicturesAndMarks)
{
    Pattern p;   // one all-black frame
    FrameListContent list;
    list.setSize (170, 10);
    list.setPattern (&p);

    auto image = UiTest::paintedImage (list);
    PadRects rects {};
    layoutPadRects ({ 8, 8, 70, 36 }, rects);
    for (const auto& r : rects)
        EXPECT_TRUE (nearly (image.getPixelAt (r.getCentreX(), r.getCentreY()), juce::Colour (0xFF2A2A2A)));
    // No delete cross on the only frame: its place shows the background of the current frame.
    EXPECT_EQ (image.getPixelAt (170 - 21, 12), juce::Colour (0xFF5A5A5A));

    p.frames.push_back (Frame());
    p.frames[0].colors[11] = blue;
    // The frames were changed without the list's own methods, so update() has to make it take up
    // the new count before it is painted.
    list.update();
    image = UiTest::paintedImage (list);
    EXPECT_NE (image.getPixelAt (170 - 21, 12), juce::Colour (0xFF5A5A5A));
    const auto lit = rects[(size_t) rectForPad (11)].getCentre();
    EXPECT_TRUE (nearly (image.getPixelAt (lit.x, lit.y), juce::Colour (0, 0, 255)));
}

//==============================================================================
TEST (PatternWindow, LayoutOfTheWindow)
{
    WindowFixture f ({ frameWithId (1) });
    auto& w = f.w();
    EXPECT_EQ (w.getBounds(), juce::Rectangle<int> (0, 0, 780, 540));
    const std::vector<std::pair<juce::Component*, juce::Rectangle<int>>> expected {
        { &w.frameViewport, { 10, 10, 170, 318 } },
        { &w.modeLabel, { 10, 336, 52, 24 } },       { &w.modeBox, { 62, 336, 118, 24 } },
        { &w.repeatsLabel, { 10, 362, 52, 24 } },    { &w.repeatsSlider, { 62, 362, 118, 24 } },
        { &w.gateLabel, { 10, 388, 52, 24 } },       { &w.gateSlider, { 62, 388, 118, 24 } },
        { &w.pinchLabel, { 10, 414, 52, 24 } },      { &w.pinchSlider, { 62, 414, 118, 24 } },
        { &w.bilateralButton, { 10, 440, 96, 24 } }, { &w.infiniteButton, { 106, 440, 74, 24 } },
        { &w.wrapButton, { 10, 464, 96, 24 } },
        { &w.playButton, { 10, 500, 82, 30 } },      { &w.fireButton, { 98, 500, 82, 30 } },
        { &w.infoLabel, { 190, 10, 438, 26 } },
        { &w.clearButton, { 636, 10, 64, 26 } },     { &w.invertButton, { 706, 10, 64, 26 } },
        { &w.grid, { 190, 44, 580, 288 } },
        { &w.rateLabel, { 190, 340, 52, 24 } },      { &w.rateSlider, { 242, 340, 240, 24 } },
        { &w.rootKeyLabel, { 190, 376, 292, 18 } },  { &w.rootKeyGrid, { 190, 394, 292, 136 } },
        { &w.recentColours, { 494, 340, 30, 190 } }, { &w.frameColours, { 532, 340, 30, 190 } },
        { &w.picker, { 570, 340, 200, 190 } },
    };
    for (const auto& [component, bounds] : expected)
        EXPECT_EQ (component->getBounds(), bounds) << component->getName() << " " << bounds.toString();
    EXPECT_EQ (w.frameList.getWidth(), 170);
    EXPECT_EQ (w.frameList.getHeight(), 48 + 34);

    // Frames beyond the viewport's height bring the 8 px scroll bar; the list keeps to the rest.
    for (int i = 0; i < 7; ++i)
        w.frameList.addFrame();
    // Eight frames need 418 px, but the viewport has 318. Five frames (274) still fit; the sixth
    // (322) brings the bar, and 170 - 8 leaves 162.
    EXPECT_EQ (w.frameList.getHeight(), 8 * 48 + 34);
    EXPECT_EQ (w.frameList.getWidth(), 162);
}

TEST (PatternWindow, ControlsShowAndWriteThePattern)
{
    WindowFixture f ({ frameWithId (1) });
    auto& p = f.pattern;
    p.mode = Pattern::loop;
    p.repeats = 4;
    p.gate = 0.5;
    p.pinch = -1.0;
    p.wrap = true;
    p.frames[0].duration = Duration (true, 6, 1000);
    // The content takes over the pattern's values when it is built, so the fields changed above
    // need a new window; the fixture's first one was built from the old values.
    f.window = std::make_unique<PatternWindowContent> (p);
    auto& w = f.w();

    EXPECT_EQ (w.modeBox.getText(), "Loop");
    EXPECT_EQ (w.repeatsSlider.getValue(), 4.0);
    EXPECT_EQ (w.gateSlider.getTextFromValue (w.gateSlider.getValue()), "50%");
    EXPECT_EQ (w.pinchSlider.getValue(), -1.0);
    // Step 6 reads as 1/2. Each step up doubles the length: 4 is 1/8, 5 is one beat and 8 is 2/1.
    EXPECT_EQ (w.rateSlider.getTextFromValue (w.rateSlider.getValue()), "1/2");
    EXPECT_TRUE (w.wrapButton.getToggleState());
    EXPECT_FALSE (w.bilateralButton.getToggleState());
    EXPECT_EQ (w.infoLabel.getText(), "Frame 1");
    EXPECT_EQ (w.picker.getColour(), red);
    EXPECT_EQ (w.grid.brush, red);

    // sendNotificationSync runs the listeners before the call returns, so the pattern can be
    // checked without running the message loop. Item id 2 stands for poly.
    w.modeBox.setSelectedId (2, juce::sendNotificationSync);
    w.repeatsSlider.setValue (17, juce::sendNotificationSync);
    // Using the slider's own text conversion keeps the test independent of the unit the slider
    // works in; the pattern stores 250% as the factor 2.5.
    w.gateSlider.setValue (w.gateSlider.getValueFromText ("250%"), juce::sendNotificationSync);
    w.pinchSlider.setValue (1.5, juce::sendNotificationSync);
    click (w.bilateralButton);
    click (w.infiniteButton);
    click (w.wrapButton);
    EXPECT_EQ (p.mode, (int) Pattern::poly);
    EXPECT_EQ (p.repeats, 17);
    EXPECT_DOUBLE_EQ (p.gate, 2.5);
    EXPECT_DOUBLE_EQ (p.pinch, 1.5);
    EXPECT_TRUE (p.bilateral);
    EXPECT_TRUE (p.infinite);
    EXPECT_FALSE (p.wrap);

    // A colour strip's cell becomes the brush and is shown on the picker.
    w.recentColours.setColours ({ green });
    w.recentColours.onColourClicked (green);
    EXPECT_EQ (w.grid.brush, green);
    EXPECT_EQ (w.picker.getColour(), green);
}

TEST (PatternWindow, PaintingReachesEverySelectedFrame)
{
    WindowFixture f ({ frameWithId (1), frameWithId (2, { { 12, green }, { 13, blue }, { 14, green } }),
                       frameWithId (3), frameWithId (4) });
    auto& w = f.w();
    // The three clicks give the selections { 0 }, { 0, 2 } and { 0, 1, 2 }. The last one makes
    // index 1 current, which the label shows as Frame 2.
    f.clickFrame (0);
    f.clickFrame (2, shift);
    f.clickFrame (1, shift);
    EXPECT_EQ (w.infoLabel.getText(), "Frame 2  (+2 selected)");
    // The strip shows the current frame's colours in pad order, each once and without black: green
    // from 12, blue from 13, while the green at 14 adds nothing.
    EXPECT_EQ (w.frameColours.getColours(), (std::vector<Color> { green, blue }));

    // The grid points at a single frame, the current one, so it is the window that has to write
    // the same pad in the other selected frames. The brush is red from the start.
    w.grid.mouseDown (mouse (w.grid, padCentre (w.grid, 55), left));
    for (int i : { 0, 1, 2 })
        EXPECT_EQ (f.pattern.frames[(size_t) i].colors[55], red) << i;
    EXPECT_EQ (f.pattern.frames[3].colors[55], black);
    EXPECT_EQ (w.recentColours.getColours(), (std::vector<Color> { red }));
    EXPECT_EQ (w.frameColours.getColours(), (std::vector<Color> { green, blue, red }));

    // The recent colours: most recent first, each once, at most 12.
    for (int i = 1; i <= 14; ++i)
    {
        w.grid.brush = Color (i, 0, 0);
        w.grid.mouseDrag (mouse (w.grid, padCentre (w.grid, 56), left));
    }
    // After the fourteen strokes the list holds 14 down to 3; red, 1 and 2 have dropped out. Using
    // 5 again moves it to the front instead of adding a second entry, so the length stays 12 and 3
    // keeps its place at the end.
    w.grid.brush = Color (5, 0, 0);
    w.grid.mouseDrag (mouse (w.grid, padCentre (w.grid, 56), left));
    std::vector<Color> expected { Color (5, 0, 0) };
    for (int i : { 14, 13, 12, 11, 10, 9, 8, 7, 6, 4, 3 })
        expected.push_back (Color (i, 0, 0));
    EXPECT_EQ (w.recentColours.getColours(), expected);
}

TEST (PatternWindow, RateClearAndInvertActOnTheSelectedFrames)
{
    WindowFixture f ({ frameWithId (1, { { 11, red }, { 29, green }, { 100, blue } }), frameWithId (2, { { 0, red } }),
                       frameWithId (3, { { 11, red } }) });
    auto& w = f.w();
    // The selection now mixes both kinds of timing: frame 0 runs on its free time and frame 1 on a
    // step. Moving the rate slider has to switch each selected frame to steps, not just change the
    // number.
    f.pattern.frames[1].duration = Duration (true, 2, 1000);
    f.clickFrame (0);
    f.clickFrame (1, shift);

    w.rateSlider.setValue (8, juce::sendNotificationSync);   // "2/1"
    for (int i : { 0, 1 })
    {
        EXPECT_TRUE (f.pattern.frames[(size_t) i].duration.mode) << i;
        EXPECT_EQ (f.pattern.frames[(size_t) i].duration.step, 8) << i;
    }
    EXPECT_FALSE (f.pattern.frames[2].duration.mode);

    // Turned by 180 degrees: row r, column c goes to row 9 - r, column 9 - c; 100 stays.
    click (w.invertButton);
    // For 0 to 99 this is 99 - pad: 11 goes to 88, 29 to 70 and 0 to 99. Positions without a
    // rectangle take part too, so no colour is lost and turning twice restores the frame.
    const auto& turned = f.pattern.frames[0].colors;
    EXPECT_EQ (turned[88], red);
    EXPECT_EQ (turned[70], green);
    EXPECT_EQ (turned[100], blue);
    EXPECT_EQ (turned[11], black);
    EXPECT_EQ (f.pattern.frames[1].colors[99], red);
    EXPECT_EQ (f.pattern.frames[2].colors[11], red);

    click (w.clearButton);
    for (int i : { 0, 1 })
        for (const auto& c : f.pattern.frames[(size_t) i].colors)
            EXPECT_EQ (c, black);
    EXPECT_EQ (f.pattern.frames[2].colors[11], red);
    EXPECT_TRUE (w.frameColours.getColours().empty());

    // Selected indexes beyond the frames are skipped.
    w.frameList.selection = { 2, 9 };
    click (w.clearButton);
    EXPECT_EQ (f.pattern.frames[2].colors[11], black);
}

TEST (PatternWindow, RootKeyGridSetsAndClearsTheRootKey)
{
    WindowFixture f ({ frameWithId (1) });
    auto& w = f.w();
    auto& keys = w.rootKeyGrid;
    const auto at = keys.cells[(size_t) rectForPad (44)].getCentre();
    const auto& outlined = w.grid.rects[(size_t) rectForPad (44)];
    auto outlineRed = [&] { return UiTest::paintedImage (w.grid).getPixelAt (outlined.getX(), outlined.getCentreY()).getRed(); };

    // Both presses land on the same cell: the first sets the key to 44, the second finds it
    // already set and goes back to -1. The large grid shows the same key, so its outline has to
    // appear and vanish with it.
    keys.mouseDown (mouse (keys, at, left));
    EXPECT_EQ (f.pattern.rootKey, 44);
    EXPECT_GT (outlineRed(), 150);

    keys.mouseDown (mouse (keys, at, left));   // the root key again: none
    EXPECT_EQ (f.pattern.rootKey, -1);
    EXPECT_EQ (outlineRed(), 0);
}

//==============================================================================
TEST (PatternWindow, PreviewStepsClearsTheDeviceAndHandsItBackToTheEngine)
{
    // Frame 1 is too short to be seen (5 ms), frame 2 a beat at 120 bpm, frame 3 300 ms.
    WindowFixture f ({ frameWithId (1, { { 11, red } }), frameWithId (2, { { 12, green } }), frameWithId (3) });
    f.pattern.frames[0].duration.free = 5;
    f.pattern.frames[1].duration = Duration (true, 5, 1000);
    auto& w = f.w();
    auto& sent = f.sender.sent;

    f.clickFrame (1);
    sent.clear();
    click (w.fireButton);
    EXPECT_TRUE (w.isPreviewing());
    EXPECT_FALSE (w.grid.editable);
    EXPECT_EQ (w.grid.frame, &f.pattern.frames[1]);
    // Step 5 is one beat, 60000 / 120 = 500 ms. The 20 ms that click() lets pass are well within
    // it, so the first step is still showing.
    EXPECT_EQ (w.getPreviewInterval(), 500);
    EXPECT_EQ (countCommand (sent, 0x70), 3);   // the 80 LEDs in records of at most 38
    EXPECT_EQ (countFillAll (sent), 0);

    // Painting is off during the preview.
    w.grid.mouseDown (mouse (w.grid, padCentre (w.grid, 44), left));
    EXPECT_EQ (f.pattern.frames[1].colors[44], black);

    // Play while previewing: the device is cleared once, then the preview restarts at frame 1.
    // (Clicked without running the message loop, which could already let the 20 ms step pass.)
    w.playButton.onClick();
    EXPECT_EQ (countFillAll (sent), 1);
    EXPECT_TRUE (w.isPreviewing());
    EXPECT_EQ (w.grid.frame, &f.pattern.frames[0]);
    // Frame 1 asks for 5 ms, but a preview step is held for at least 20.
    EXPECT_EQ (w.getPreviewInterval(), 20);

    // A click in the frame list stops it and clears the device.
    f.clickFrame (2);
    EXPECT_FALSE (w.isPreviewing());
    EXPECT_EQ (countFillAll (sent), 2);
    EXPECT_TRUE (w.grid.editable);
    EXPECT_EQ (w.grid.frame, &f.pattern.frames[2]);
    EXPECT_EQ (w.getPreviewInterval(), 0);

    // The device was written behind the engine's back: its next render sends every pad again.
    sent.clear();
    // This render comes from the test moving the clock. If the engine still relied on its own
    // record of what the LEDs show, it would skip pads it took for unchanged, and the device would
    // stay as the preview left it.
    f.clock().advanceBy (100);
    int records = 0;
    for (const auto& s : sent)
        if (s.bytes.size() > 8 && s.bytes[8] == 0x70)
            records += (int) (s.bytes.size() - 10) / 5;
    EXPECT_EQ (records, 80);

    // The preview's own timer ends it after the last frame, clearing the device.
    f.clickFrame (0);
    sent.clear();
    click (w.fireButton);
    ASSERT_TRUE (BriselTest::Sender::pumpUntil ([&] { return ! w.isPreviewing(); }));
    EXPECT_EQ (countFillAll (sent), 1);
    EXPECT_EQ (w.grid.frame, &f.pattern.frames[0]);

    // Nothing to preview: indexes outside the frames are dropped.
    w.startPlayback ({ -1, 3 });
    EXPECT_FALSE (w.isPreviewing());
}

TEST (PatternWindow, PreviewReachesTheEmulatedDeviceThroughTheManager)
{
    BriselTest::ManagerWithBrisel fixture;
    auto* device = fixture.connect();
    ASSERT_NE (device, nullptr);
    fixture.manager->setSize (1280, 800);
    fixture.manager->showPage (2);
    auto* page = dynamic_cast<BriselLightEffects*> (device->getPage (2));
    ASSERT_NE (page, nullptr);
    ASSERT_TRUE (LumenTest::hubDone (fixture.hub));
    ASSERT_TRUE (fixture.emulated.isInProgramMode());
    // Joining the editor makes the engine send its whole (dark) screen once; the preview
    // starts after that.
    ASSERT_TRUE (BriselTest::Sender::pumpUntil ([&]
    {
        // LED 79 is the last of the 80, and type 3 is what the emulated device reports for a LED
        // set by colour, black included.
        return LumenTest::hubDone (fixture.hub) && fixture.emulated.getLed (79).type == 3;
    }));

    std::vector<Frame> frames { Frame (Duration (true, 5, 1000)) };
    frames[0].colors[11] = red;               // LED 8
    frames[0].colors[19] = Color (0, 32, 1);  // the right-hand button of row 1: LED 16
    page->selectedChain()->add (std::make_unique<Pattern> (1, 1.0, 0.0, false, frames, 0, false, -1, false));
    // The chain owns the pattern after add(), so the reference is taken back from it. The window
    // content below is declared after the fixture and is therefore destroyed before the page that
    // holds the pattern.
    auto& pattern = static_cast<Pattern&> (*page->selectedChain()->devices.back());

    PatternWindowContent w (pattern);
    // The engine's first screen and whatever else was sent earlier lie before this mark and are
    // left out when the clearings are counted.
    const auto before = fixture.emulated.getNumReceived();
    // Pressed without running the message loop, which could let the frame's 500 ms pass first.
    w.fireButton.onClick();
    ASSERT_TRUE (LumenTest::hubDone (fixture.hub));
    EXPECT_EQ (w.getPreviewInterval(), 500);
    // The LED numbers here are the rectangle indexes: pad 11 is 8 and pad 19 is 16. Components
    // from 0 to 63 become 0 to 127 on the device: 32 * 127 / 63 is about 64.51 and gives 65, and 1
    // gives 2.
    EXPECT_EQ (fixture.emulated.getLed (8), (EmulatedBrisel::LedState { 3, 127, 0, 0 }));
    EXPECT_EQ (fixture.emulated.getLed (16), (EmulatedBrisel::LedState { 3, 0, 65, 2 }));
    EXPECT_EQ (fixture.emulated.getLed (9), (EmulatedBrisel::LedState { 3, 0, 0, 0 }));

    // The frame's 500 ms is the preview timer's interval, checked above; the time it takes on the
    // wall clock is the framework timer's, which may call back early by however long its thread
    // last slept.
    ASSERT_TRUE (BriselTest::Sender::pumpUntil ([&] { return ! w.isPreviewing(); }));
    ASSERT_TRUE (LumenTest::hubDone (fixture.hub));

    const auto received = fixture.emulated.getReceivedMessages();
    int fills = 0;
    for (size_t i = (size_t) before; i < received.size(); ++i)
        fills += BriselTest::rawOf (received[i]) == fillAllDark ? 1 : 0;
    EXPECT_EQ (fills, 1);
    const auto led = fixture.emulated.getLed (8);
    EXPECT_EQ (led.a + led.b + led.c, 0);
    EXPECT_EQ (fixture.emulated.getNumBadFrames(), 0);
}

//==============================================================================
TEST (PatternEditor, OpensOneWindowThatNeverOutlivesItsPattern)
{
    // Declared before the page, which is given its address: the clearing message is sent while the
    // page is being destroyed.
    LightTest::CountingSender sender;
    auto page = std::make_unique<BriselLightEffects> (&sender, nullptr, std::make_unique<ManualLightClock>());
    page->setSize (1000, 600);
    page->selectedChain()->add (std::make_unique<Pattern>());
    // The pattern was added straight to the chain, so the view has to be rebuilt before there is a
    // control with an editor for it.
    page->refreshChainView();
    ASSERT_EQ (page->chainContent.controls.size(), 1u);
    auto* editor = dynamic_cast<PatternEditor*> (page->chainContent.controls[0]->editor.get());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->preferredWidth(), 96);
    EXPECT_EQ (editor->preferredHeight(), 72);
    editor->setSize (96, 72);
    EXPECT_EQ (editor->editButton.getBounds(), juce::Rectangle<int> (26, 14, 44, 44));

    click (editor->editButton);
    // A SafePointer becomes null when its component is deleted, so the checks after page.reset()
    // can see that the window is gone.
    juce::Component::SafePointer<PatternWindow> window (editor->getPatternWindow());
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getName(), "Pattern");
    EXPECT_TRUE (window->isCurrentlyModal());
    EXPECT_EQ (window->getContentComponent()->getWidth(), 780);
    EXPECT_EQ (window->getContentComponent()->getHeight(), 540);

    // Opening again brings the same window forward.
    click (editor->editButton);
    EXPECT_EQ (editor->getPatternWindow(), window.getComponent());
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 1);

    // The project goes (as on a reconnect) while a preview runs: the window goes first and
    // leaves the device dark.
    auto& content = window->getPatternContent();
    content.pattern.frames[0].colors[11] = red;
    click (content.fireButton);
    ASSERT_TRUE (content.isPreviewing());
    sender.sent.clear();
    // The editor, the window and the pattern all depend on the page, so editor and content must
    // not be used after this. The preview needs the pattern's frames and the sender, which is why
    // it has to end first; the single clearing message shows that it did.
    page.reset();
    EXPECT_EQ (window, nullptr);
    EXPECT_EQ (countFillAll (sender.sent), 1);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

TEST (PatternEditor, ClosingDuringAPreviewClearsTheDevice)
{
    LightTest::CountingSender sender;
    BriselLightEffects page (&sender, nullptr, std::make_unique<ManualLightClock>());
    page.selectedChain()->add (std::make_unique<Pattern>());
    page.refreshChainView();
    auto* editor = dynamic_cast<PatternEditor*> (page.chainContent.controls[0]->editor.get());
    ASSERT_NE (editor, nullptr);
    editor->openPatternWindow();
    juce::Component::SafePointer<PatternWindow> window (editor->getPatternWindow());
    ASSERT_NE (window, nullptr);

    click (window->getPatternContent().fireButton);
    sender.sent.clear();
    window->closeButtonPressed();
    // The window may still exist when closeButtonPressed() returns, so the loop runs until the
    // pointer has become null.
    ASSERT_TRUE (BriselTest::Sender::pumpUntil ([&] { return window == nullptr; }));
    EXPECT_EQ (editor->getPatternWindow(), nullptr);
    EXPECT_EQ (countFillAll (sender.sent), 1);

    // Closed without a preview: nothing is sent.
    editor->openPatternWindow();
    window = editor->getPatternWindow();
    sender.sent.clear();
    window->closeButtonPressed();
    ASSERT_TRUE (BriselTest::Sender::pumpUntil ([&] { return window == nullptr; }));
    EXPECT_TRUE (sender.sent.empty());
}

//==============================================================================
TEST (EditorEffects, Pattern)
{
    struct Row { const char* control; std::function<void (PatternWindowContent&)> move;
                 std::function<bool (const Pattern&)> parameter; std::vector<double> times; };
    const Row rows[] {
        // A one-beat frame (500 ms at 120 bpm) moved to "1/8" goes dark after 250 ms.
        { "Rate", [] (PatternWindowContent& w) { w.rateSlider.setValue (4, juce::sendNotificationSync); },
          [] (const Pattern& p) { return p.frames[0].duration.step == 4 && p.frames[0].duration.mode; }, { 0, 250 } },
    };
    for (const auto& row : rows)
    {
        OperationFixture f;
        std::vector<Frame> frames { Frame (Duration (true, 5, 1000)) };
        frames[0].colors[11] = red;
        auto& pattern = f.use<Pattern> (1, 1.0, 0.0, false, frames, (int) Pattern::mono, false, -1, false);
        auto editor = createDeviceEditor (&pattern);
        auto* patternEditor = dynamic_cast<PatternEditor*> (editor.get());
        ASSERT_NE (patternEditor, nullptr) << row.control;
        click (patternEditor->editButton);
        auto* window = patternEditor->getPatternWindow();
        ASSERT_NE (window, nullptr) << row.control;

        row.move (window->getPatternContent());
        EXPECT_TRUE (row.parameter (pattern)) << row.control;

        // The signal at time 0 lights pad 11 and the end of the frame darkens it. Without the
        // slider's move the second time would be 500, so 250 shows that the new step reaches the
        // engine and not just the pattern's field.
        f.at (0, listOf ({ sig (55) }));
        f.clock().advanceTo (2000);
        EXPECT_EQ (f.times(), row.times) << row.control;
    }
}
