#pragma once

namespace Lumenstation
{

/** Counts the message boxes that the dialog layers have shown, whichever layer is installed.
    A caller that hands work to code which may tell the user about a problem itself compares
    two readings to learn whether it did, so that the user is not told twice. Every dialog
    layer notes each box it shows. */
namespace DialogBoxCount
{
    /** The number of boxes shown since the program started. */
    unsigned int shown() noexcept;
    /** Called by a dialog layer for each box it shows. */
    void noteShown() noexcept;
}

} // namespace Lumenstation
