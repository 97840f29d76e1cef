/*
 * Holds the fixed table that turns a program number into a sound name, and hands out a reference
 * to it. The position in the table is the program number, so the order must not change, and
 * callers must keep their index within 0 to 127, since operator[] does not check it.
 */
#include "devices/versioned/pages/InstrumentNames.h"

namespace Lumenstation
{

const std::array<const char*, 128>& instrumentNames()
{
    // Eight names stand on a row, so row r, counted from 0, starts at program 8 * r: "Violin"
    // opens row 5 and is program 40. Leaving a name out would move the later ones down by one and
    // end the array with a null pointer, without a compile error; one too many does not compile.
    static const std::array<const char*, 128> names {
        "Piano 1", "Piano 2", "Piano 3", "Honky Tonk", "E.Piano 1", "E.Piano 2", "Harpsichord", "Clavinet",
        "Celesta", "Glockenspiel", "Music Box", "Vibraphone", "Marimba", "Xylophone", "Tubular Bells", "Dulcimer",
        "Organ 1", "Organ 2", "Organ 3", "Church Organ", "Reed Organ", "Accordion", "Harmonica", "Bandoneon",
        "Nylon Guitar", "Steel Guitar", "Jazz Guitar", "Clean Guitar", "Guitar Mutes", "Overdrive Guitar", "DistortionGuitar", "Guitar Harmonics",
        "Acoustic Bass", "Fingered Bass", "Picked Bass", "Fretless Bass", "Slap Bass 1", "Slap Bass 2", "Synth Bass 1", "Synth Bass 2",
        "Violin", "Viola", "Cello", "Contrabass", "Tremolo Strings", "Pizzicato", "Harp", "Timpani",
        "Strings", "Slow Strings", "Synth Strings 1", "Synth Strings 2", "Choir Aahs", "Voice Oohs", "Synth Vox", "Orchestra Hit",
        "Trumpet", "Trombone", "Tuba", "Mute Trumpet", "French Horns", "Brass", "Synth Brass 1", "Synth Brass 2",
        "Soprano Sax", "Alto Sax", "Tenor Sax", "Baritone Sax", "Oboe", "English Horn", "Bassoon", "Clarinet",
        "Piccolo", "Flute", "Recorder", "Pan Flute", "Bottle Chiff", "Shakuhachi", "Whistle", "Ocarina",
        "Square Wave", "Saw Wave", "Synth Calliope", "Chiffer Lead", "Charang", "Solo Vox", "5th Saw Wave", "Bass & Lead",
        "Fantasia", "Warm Pad", "Poly Synth", "Space Voice", "Bowed Glass", "Metal Pad", "Halo Pad", "Sweep Pad",
        "Ice Rain", "Soundtrack", "Crystal", "Atmosphere", "Brightness", "Goblin", "Echo Drops", "Star Theme",
        "Sitar", "Banjo", "Shamisen", "Koto", "Kalimba", "Bagpipe", "Fiddle", "Shenai",
        "Tinker Bell", "Agogo", "Steel Drum", "Wood Block", "Taiko Drum", "Melodic Tom", "Synth Drum", "Reverse Cymbal",
        "Fret Noise", "Breath Noise", "Seashore", "Bird", "Telephone", "Helicopter", "Applause", "Gun Shot"
    };
    // The array and its string literals have static storage, so callers may keep the reference and
    // the pointers.
    return names;
}

} // namespace Lumenstation
