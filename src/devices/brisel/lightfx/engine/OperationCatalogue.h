#pragma once

#include "LightDevice.h"

namespace Lumenstation
{
namespace Brisel
{

/** One kind of light operation: the id files store, the name the editor shows and its add-menu
    category (empty for Output, which the menu never offers). */
struct OperationKind
{
    const char* typeId;
    const char* displayName;
    const char* category;
};

/** The 24 kinds in menu order: categories "Containers", "Filters", "Timing", "Shape",
    "Transform", "Color", "Utilities", then Output. */
const std::array<OperationKind, 24>& operationKinds();

/** A new operation of the kind with this display name (exact, case-sensitive), with its
    defaults; null for any other text, type ids included. */
std::unique_ptr<Device> createDevice (const juce::String& displayName);

} // namespace Brisel
} // namespace Lumenstation
