#pragma once

#include "devices/core/BoundedFile.h"
#include <juce_core/juce_core.h>
#include <vector>

namespace Lumenstation
{

/** Everything that tells the bootloader-mode device of one family apart from the others: its
    identity texts and port patterns, pictures, time-outs, the product-info request, the way its
    bootloader's answers are read, and where the chosen firmware path waits. One generic device,
    implementation and display do the rest. */
struct BootloaderFamily
{
    /** How the family's bootloader answers are read (each family has a few rules of its own). */
    enum class Answers
    {
        brisel,   // block answers 01-03 with a result byte; flag hand-shake
        quenta,   // short header, command at 5 and value at 6; status hand-shake
        fennick,  // block answers 01-03 go to the transfer; flag hand-shake
        halvo,    // any family answer releases 11/12; command 74 reports the mode
        merrow,   // as Halvo, and the answer restarts the tick count
        castel,   // version answer 09; every family answer goes to the transfer
        ystrel    // as Brisel
    };

    const char* familyName;         // the family as log lines name it
    const char* deviceClass;        // log lines of the device
    const char* implementationClass; // log lines of the implementation
    const char* modelName;
    const char* productName;
    const char* portName;           // port-name text, the same for input and output
    const char* usbId;              // USB id text, the same for input and output
    const char* projectExtension;
    const char* firmwareFilter;
    const char* firstPageTitle;     // page 0
    const char* otherPageTitle;     // any other page index
    int pictureMode;
    const char* pictureName;        // embedded pictures <name>_0_png and <name>_2_png
    int responseTimeoutMs;
    int firstResponseTimeoutMs;

    std::vector<juce::uint8> productInfoRequest;  // complete message, F0 ... F7
    std::vector<juce::uint8> answerHeader;        // the fixed start of every answer body
    int headerWildcard;             // header position any byte may take (-1: none)
    int commandIndex;               // body position of the command
    int minimumBodySize;            // shorter answers are ignored
    int productInfoSize;            // body size of the product-info answer
    juce::uint8 productInfoCommand;
    Answers answers;
    /** Block answers (commands 01-03) normally carry a result byte after the command. Where the
        family's bootloader may acknowledge a block with the bare command (the Brisel and the
        Ystrel), this is set and such an answer releases the next block; elsewhere an answer
        without a result byte is ignored. */
    bool bareBlockAnswerReleases;

    juce::String* firmwarePath;     // the family's firmware-path holder
    const char* chooserPattern;     // pattern of the firmware file chooser
    bool requestsBootloaderOnUpdate; // sends the bootloader-mode request when an update starts
    /** Whether the family's transfer sends an empty firmware file or refuses it (where the
        bootloader would take no image from one); see Device::getEmptyFirmwareFile. */
    EmptyFirmwareFile emptyFirmwareFile;

    const char* getPageLog = nullptr;      // written at the start of every getPage
    const char* getPageNameLog = nullptr;  // written with the index at the start of every getPageName
};

/** The seven families with a bootloader-mode device. */
namespace BootloaderFamilies
{
    const BootloaderFamily& brisel();
    const BootloaderFamily& quenta();
    const BootloaderFamily& fennick();
    const BootloaderFamily& halvo();
    const BootloaderFamily& merrow();
    const BootloaderFamily& castel();
    const BootloaderFamily& ystrel();
}

} // namespace Lumenstation
