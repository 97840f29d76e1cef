/*
 * Generates the program's entry point, which creates and runs a LumenstationApp.
 */
#include "LumenstationApp.h"

START_JUCE_APPLICATION (Lumenstation::LumenstationApp)
