/*
 * Checks the port matching with a table: the pattern may sit anywhere in the identifier and in
 * either case, 128e does not pass for 128F, and an empty pattern matches.
 */
#include <gtest/gtest.h>
#include "platform/MidiPortMatchesUsbId.h"

TEST (MidiPortMatchesUsbId, identifierContainsPatternIgnoringCase)
{
    struct Case { const char* identifier; const char* pattern; bool matches; };
    const Case cases[] {
        { "\\\\?\\usb#vid_1234&pid_128f&mi_00", "pid_128F", true },
        { "USB#VID_1234&PID_128F", "pid_128f", true },
        { "usb#vid_1234&pid_128e", "pid_128F", false },
        { "", "pid_128F", false },
        { "anything", "", true },
    };
    for (auto& c : cases)
        EXPECT_EQ (Lumenstation::midiPortMatchesUsbId (c.identifier, c.pattern), c.matches) << c.identifier << " / " << c.pattern;
}
