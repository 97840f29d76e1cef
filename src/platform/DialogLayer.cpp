#include "DialogLayer.h"
#include "JuceDialogLayer.h"

#include <atomic>

namespace Lumenstation
{

namespace
{
    std::atomic<DialogLayer*> installedLayer { nullptr };
    std::atomic<unsigned int> boxCount { 0 };
}

unsigned int DialogLayer::boxesShown() noexcept { return boxCount.load(); }
void DialogLayer::noteBoxShown() noexcept       { ++boxCount; }

DialogLayer& DialogLayer::get()
{
    if (auto* layer = installedLayer.load())
        return *layer;

    static JuceDialogLayer realLayer;
    return realLayer;
}

void DialogLayer::set (DialogLayer* layer)
{
    installedLayer.store (layer);
}

} // namespace Lumenstation
