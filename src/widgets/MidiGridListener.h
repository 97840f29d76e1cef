#pragma once

namespace finchwork::widgets
{

/** Grid-level notifications of a MidiGrid (at most one listener, not owned). */
class MidiGridListener
{
public:
    virtual ~MidiGridListener() = default;

    /** The grid reports its length. */
    virtual void gridLengthChanged (int numSteps, int stepResolution) = 0;

    /** The header was clicked at a position from 0 to 1; true moves the
        position indicator there. */
    virtual bool positionClicked (float position) = 0;
};

} // namespace finchwork::widgets
