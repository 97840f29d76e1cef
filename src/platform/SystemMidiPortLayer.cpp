#include "SystemMidiPortLayer.h"

namespace Lumenstation
{

namespace
{
    class SystemInputPort : public MidiPortLayer::InputPort
    {
    public:
        explicit SystemInputPort (std::unique_ptr<juce::MidiInput> in) : input (std::move (in)) {}
        ~SystemInputPort() override { input->stop(); }

        void start() override { input->start(); }
        void stop() override  { input->stop(); }
        juce::MidiDeviceInfo getDeviceInfo() const override { return input->getDeviceInfo(); }

    private:
        std::unique_ptr<juce::MidiInput> input;
    };

    class SystemOutputPort : public MidiPortLayer::OutputPort
    {
    public:
        explicit SystemOutputPort (std::unique_ptr<juce::MidiOutput> out) : output (std::move (out)) {}

        void sendMessageNow (const juce::MidiMessage& m) override { output->sendMessageNow (m); }
        juce::MidiDeviceInfo getDeviceInfo() const override { return output->getDeviceInfo(); }

    private:
        std::unique_ptr<juce::MidiOutput> output;
    };
}

bool SystemMidiPortLayer::isMidiSystemAvailable()
{
   #if JUCE_LINUX || JUCE_BSD
    return juce::File ("/dev/snd/seq").exists();
   #else
    return true;
   #endif
}

juce::Array<juce::MidiDeviceInfo> SystemMidiPortLayer::getInputs()
{
    return isMidiSystemAvailable() ? juce::MidiInput::getAvailableDevices() : juce::Array<juce::MidiDeviceInfo>();
}

juce::Array<juce::MidiDeviceInfo> SystemMidiPortLayer::getOutputs()
{
    return isMidiSystemAvailable() ? juce::MidiOutput::getAvailableDevices() : juce::Array<juce::MidiDeviceInfo>();
}

std::unique_ptr<MidiPortLayer::InputPort> SystemMidiPortLayer::openInput (const juce::String& identifier,
                                                                          juce::MidiInputCallback* callback)
{
    if (callback == nullptr || identifier.isEmpty() || ! isMidiSystemAvailable())
        return nullptr;

    if (auto in = juce::MidiInput::openDevice (identifier, callback))
        return std::make_unique<SystemInputPort> (std::move (in));

    return nullptr;
}

std::unique_ptr<MidiPortLayer::OutputPort> SystemMidiPortLayer::openOutput (const juce::String& identifier)
{
    if (identifier.isEmpty() || ! isMidiSystemAvailable())
        return nullptr;

    if (auto out = juce::MidiOutput::openDevice (identifier))
        return std::make_unique<SystemOutputPort> (std::move (out));

    return nullptr;
}

} // namespace Lumenstation
