#pragma once

#include "Device.h"
#include "DeviceStatus.h"
#include "FamilyDescriptor.h"
#include <memory>
#include <vector>

namespace Lumenstation
{

/** Identity texts of one family's application-mode device, as its facade answers the shell. */
struct FamilyIdentity
{
    juce::String modelName;
    juce::String productName;
    juce::String portName;        // text a port name must contain
    juce::String usbId;           // text a port identifier must contain ("": any)
    juce::String extension;       // project file extension
    int pictureMode;
    const BootloaderFamily* bootloader = nullptr;  // the family's bootloader-mode device, if it has one

    /** The identity a family's descriptor gives, with the facade's picture mode; the product name
        is the model name unless the family names another. */
    static FamilyIdentity of (const FamilyDescriptor& d, int pictureMode, const char* productName = nullptr)
    {
        return { d.modelName, productName != nullptr ? productName : d.modelName,
                 d.portNamePattern, d.usbIdPattern, d.fileExtension, pictureMode };
    }

    /** This identity for a family whose firmware goes through its bootloader-mode device. */
    FamilyIdentity withBootloader (const BootloaderFamily& family) const
    {
        auto copy = *this;
        copy.bootloader = &family;
        return copy;
    }
};

/** A device that owns its family's implementation and answers the shell's identity questions
    from the family's identity. The versioned facade and the later families' facades stand on it. */
template <typename Imp>
class IdentifiedDevice : public Device
{
public:
    IdentifiedDevice (std::unique_ptr<Imp> implementation, FamilyIdentity identityToUse)
        : imp (std::move (implementation)), identity (std::move (identityToUse))
    {
    }

    juce::String getModelName() override            { return identity.modelName; }
    juce::String getProductName() override          { return identity.productName; }
    juce::String getMidiInputName() override        { return identity.portName; }
    juce::String getMidiOutputName() override       { return identity.portName; }
    juce::String getMidiInputIdentifier() override  { return identity.usbId; }
    juce::String getMidiOutputIdentifier() override { return identity.usbId; }
    juce::String getProjectFileExtension() override { return identity.extension; }
    int getPictureMode() override                   { return identity.pictureMode; }
    const BootloaderFamily* getBootloaderFamily() override { return identity.bootloader; }

    Imp* getImplementation() const noexcept { return imp.get(); }

protected:
    std::unique_ptr<Imp> imp;
    const FamilyIdentity identity;
};

/** The device facade of a family with its own implementation interface: it answers the shell's
    identity questions from the family's identity, drains the incoming queue into the
    implementation and forwards every other operation to the implementation it owns. A family
    derives from it only for what its devices do differently (pictures, busy checks, replacing the
    implementation on another firmware version). */
template <typename Imp>
class FamilyDevice : public IdentifiedDevice<Imp>
{
public:
    FamilyDevice (std::unique_ptr<Imp> implementation, FamilyIdentity identityToUse)
        : IdentifiedDevice<Imp> (std::move (implementation), std::move (identityToUse))
    {
        this->imp->setDevice (this);
    }

    ~FamilyDevice() override
    {
        this->cancelPendingUpdate();
        this->imp.reset();
        retired.clear();
    }

    juce::Component* getPage (int index) override                  { return this->imp->getPage (index); }
    int getNumPages() override                                     { return this->imp->getNumPages(); }
    juce::String getPageName (int index) override                  { return this->imp->getPageName (index); }
    void saveState (juce::ValueTree& tree, bool defaults) override { this->imp->saveState (tree, defaults); }
    bool loadState (const juce::ValueTree& tree) override          { return this->imp->loadState (tree); }
    void resetToDefaults() override                                { this->imp->resetToDefaults(); }
    void setPageEnabled (bool enabled) override                    { this->imp->setPageEnabled (enabled); }
    void startSyncFromDevice() override                            { this->imp->startSyncFromDevice(); }
    void stopSync() override                                       { this->imp->stopSync(); }
    void startSendToDevice() override                              { this->imp->startSendToDevice(); }
    void requestProductInfo() override                             { this->imp->requestProductInfo(); }
    void startFirmwareUpdate (const juce::File& firmware) override { this->imp->startFirmwareUpdate (firmware); }
    void stopFirmwareUpdate() override                             { this->imp->stopFirmwareUpdate(); }
    void setFirmwareVersion (int version) override                 { this->imp->setFirmwareVersion (version); }
    int getImplementationVersion() override                        { return this->imp != nullptr ? this->imp->getImplementationVersion() : -1; }

    /** Hands each message of the batch to the implementation current at that moment; the
        implementations retired meanwhile are deleted once the outermost hand-over returns. */
    void processIncomingMidi() override
    {
        const juce::ScopedLock sl (this->queueLock);
        const bool outer = ! dispatching;
        dispatching = true;

        const int n = this->processingMessages.size();
        for (int i = 0; i < n; ++i)
            this->imp->processIncomingMidi (this->processingMessages.getReference (i));

        if (outer)
        {
            dispatching = false;
            retired.clear();
        }
    }

protected:
    /** Puts a fresh implementation in place of the current one. The old one may be the caller
        (its own message handling reported the firmware version that causes the swap), so during
        a hand-over of messages it is kept until the hand-over returns. Outside one it is kept
        until the next hand-over has returned (the shell may still show its pages until it
        fetches the new ones), or deleted at once when deleteAtOnceOutsideHandOver is set. */
    void replaceImplementation (std::unique_ptr<Imp> fresh, bool deleteAtOnceOutsideHandOver = false)
    {
        fresh->setDevice (this);
        retired.push_back (std::move (this->imp));
        this->imp = std::move (fresh);
        if (deleteAtOnceOutsideHandOver && ! dispatching)
            retired.clear();
    }

    bool isDispatching() const noexcept { return dispatching; }

private:
    std::vector<std::unique_ptr<Imp>> retired;
    bool dispatching = false;
};

/** A family device that keeps the device status through its operations: sync and send are
    refused while the device is busy and make it busy, a firmware update makes it ready for the
    update, and initialising the whole device shows it initialising. Its projects have one slot,
    the working project. */
template <typename Imp>
class StatusKeepingFamilyDevice : public FamilyDevice<Imp>
{
public:
    using FamilyDevice<Imp>::FamilyDevice;

    void initialise (int scope) override
    {
        if (scope == -1)
            this->setStatus (DeviceStatus::DEVICE_INIT);
        this->imp->initialise (scope);
    }

    void startSyncFromDevice() override
    {
        if (this->getStatus() == DeviceStatus::DEVICE_BUSY)
            return;
        this->setStatus (DeviceStatus::DEVICE_BUSY);
        this->setSyncedFromDevice (false);
        this->imp->startSyncFromDevice();
    }

    void startSendToDevice() override
    {
        if (this->getStatus() == DeviceStatus::DEVICE_BUSY)
            return;
        this->setStatus (DeviceStatus::DEVICE_BUSY);
        this->setSentToDevice (false);
        this->imp->startSendToDevice();
    }

    void startFirmwareUpdate (const juce::File& firmware) override
    {
        this->setStatus (DeviceStatus::FIRMWARE_UPDATING_READY);
        this->imp->startFirmwareUpdate (firmware);
    }

    int getCurrentSlot() override { return 0; }

    void initDefaultProject (juce::ValueTree& tree) override
    {
        tree.setProperty ("slot-0", "Working Project", nullptr);
        tree.setProperty ("slots", 1, nullptr);
    }
};

/** The operations a facade hands on to its implementation beyond the ones every family forwards:
    the bootloader-mode request, one parameter's value, the JSON export and import (both with the
    model name), page data and the command-72 message. Base is an IdentifiedDevice; without an
    implementation each operation answers as the Device base does. */
template <typename Base>
class ExtraOperationsForwarding : public Base
{
public:
    using Base::Base;

    juce::var getParameterValue (int section, int parameterId) override
    {
        return this->imp != nullptr ? this->imp->getParameterValue (section, parameterId) : juce::var();
    }

    void requestBootloaderMode() override { if (this->imp != nullptr) this->imp->requestBootloaderMode(); }
    void stopBootloaderRequest() override { if (this->imp != nullptr) this->imp->stopBootloaderRequest(); }
    bool hasImplementation() override     { return this->imp != nullptr && this->imp->hasImplementation(); }

    void loadJson (const juce::String& json) override
    {
        if (this->imp != nullptr)
            this->imp->loadJson (json, this->identity.modelName);
    }

    /** A JSON object holding "model" goes to the implementation, which adds the settings. */
    juce::String saveJson (const juce::ValueTree& settings = juce::ValueTree()) override
    {
        juce::DynamicObject::Ptr root (new juce::DynamicObject());
        root->setProperty ("model", this->identity.modelName);
        return this->imp != nullptr ? this->imp->saveJson (*root, settings) : juce::String();
    }

    void handlePageData (int command, const juce::uint8* data, int size, bool flag) override
    {
        if (this->imp != nullptr)
            this->imp->handlePageData (command, data, size, flag);
    }

    juce::MidiMessage createCommand72Message() override
    {
        return this->imp != nullptr ? this->imp->createCommand72Message() : Device::createCommand72Message();
    }
};

} // namespace Lumenstation
