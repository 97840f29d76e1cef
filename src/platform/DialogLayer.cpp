#include "DialogLayer.h"
#include "JuceDialogLayer.h"

#include <atomic>

namespace Lumenstation
{

namespace
{
    std::atomic<DialogLayer*> installedLayer { nullptr };
}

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
