#pragma once

#include "devices/core/params/ParameterTable.h"
#include <vector>

namespace Lumenstation
{

/** The current value of every parameter of a table, and the listeners that follow them.

    It needs no window: the device implementation holds it, syncs, project files and exports read
    and write it, and settings pages bind their controls to it (ParameterBinder).

    Three ways in:
    - setValue: a value from a file, the defaults or the program itself. A list row refuses a value
      none of its items has; any other value is moved into the row's range; only a value that
      differs is stored and announced with parameterChanged.
    - setFromDevice: a value the device reported. It is checked like setValue, unless the table
      keeps device values as sent (ParameterTable::DeviceValues::asSent): then any unsigned 16-bit
      value is stored as it is, and a control that cannot show it shows what it can.
    - edit: the user changed a control. The value is stored and announced like setValue, and then,
      changed or not, parameterEdited tells the listeners that the user wants it on the device
      (one of them sends the set message).

    Listeners are called from the last added to the first; a listener may remove itself or
    another listener during a call. Everything runs on the message thread. */
class ParameterState
{
public:
    struct Listener
    {
        virtual ~Listener() = default;
        /** A stored value changed (whatever changed it). */
        virtual void parameterChanged (int index, int value) = 0;
        /** The user set this value on a control; it should reach the device. */
        virtual void parameterEdited (int /*index*/, int /*value*/) {}
    };

    explicit ParameterState (const ParameterTable& table);

    const ParameterTable& getTable() const noexcept { return table; }
    int size() const noexcept { return table.size(); }

    /** The value of a row; 0 for an index outside the table. */
    int getValue (int index) const noexcept;
    /** The value of the row travelling as that message; 0 when no row does. */
    int getValueOfNumber (int number) const noexcept;

    /** Stores a value from a file or the defaults, checked; returns whether it changed. */
    bool setValue (int index, int value);
    /** Stores a value the device reported, as the table says; returns whether it changed. */
    bool setFromDevice (int index, int value);
    /** Stores a value the user set on a control and asks for it to be sent. */
    void edit (int index, int value);
    /** Puts every row back to its default, in row order. */
    void resetToDefaults();

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

private:
    template <typename Call>
    void notify (Call&& call);
    bool store (int index, int value);

    const ParameterTable& table;
    std::vector<int> values;
    std::vector<Listener*> listeners;
};

} // namespace Lumenstation
