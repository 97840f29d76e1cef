#pragma once

#include "LightDevice.h"
#include "LightOutput.h"

namespace Lumenstation
{
namespace Brisel
{

class LightScheduler;

/** Sends everything that passes to the output the project gives for target. */
class Output : public Device
{
public:
    explicit Output (int targetNumber = -1) : Device ("output", "Output"), target (targetNumber) {}

    void process (SignalList list) override;
    std::unique_ptr<Device> clone() const override { return withFlagsOf (std::make_unique<Output> (target)); }

    int target;
};

/** Draws every passing signal into a screen of its own, shown as a picture by the editor, and
    lets the list pass unchanged. Rendered by the scheduler of the project its chain is in. */
class Preview : public Device
{
public:
    Preview();
    ~Preview() override;

    void process (SignalList list) override;
    void rewired (int index) override;
    std::unique_ptr<Device> clone() const override { return withFlagsOf (std::make_unique<Preview>()); }

    Screen::ChangeCallback onDisplay;
    Screen screen;
    LightScheduler* registeredWith = nullptr;
};

} // namespace Brisel
} // namespace Lumenstation
