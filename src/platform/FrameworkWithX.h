#pragma once

// The framework's module header with the X headers, which come with it only when asked for
// before its first inclusion: a file that uses X includes this before anything else.
#if defined (__linux__)
 #define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif
#include <juce_gui_basics/juce_gui_basics.h>
