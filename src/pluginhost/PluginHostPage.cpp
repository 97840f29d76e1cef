#include "PluginHostPage.h"
#include "GraphDocumentComponent.h"
#include "InternalPluginFormat.h"

namespace Lumenstation::PluginHost
{

namespace
{
    /** Owns the formats the view creates plug-ins with, and offers the plug-in menu. */
    class PluginHostPage : public juce::Component,
                           public PluginMenuSource
    {
    public:
        PluginHostPage (juce::AudioDeviceManager& devices, juce::KnownPluginList& known, juce::PropertySet* settings)
            : knownPlugins (known)
        {
            formats.addFormat (internalFormat = new InternalPluginFormat());
            view = std::make_unique<GraphDocumentComponent> (formats, devices, known, settings);
            addAndMakeVisible (view.get());
        }

        void resized() override { view->setBounds (getLocalBounds()); }

        void addPluginMenuItems (juce::PopupMenu& menu) const override
        {
            int id = 1;
            for (const auto& type : menuTypes())
                menu.addItem (id++, type.name + " [ " + type.category + " ]");
        }

        std::optional<juce::PluginDescription> pluginForMenuItem (int menuItemId) const override
        {
            const auto types = menuTypes();
            if (juce::isPositiveAndBelow (menuItemId - 1, types.size()))
                return types.getReference (menuItemId - 1);
            return std::nullopt;
        }

    private:
        juce::Array<juce::PluginDescription> menuTypes() const
        {
            juce::Array<juce::PluginDescription> types;
            for (const auto& type : internalFormat->getInternalTypes())
                types.add (type);
            for (const auto& type : knownPlugins.getTypes())
                if (type.pluginFormatName != internalFormat->getName())
                    types.add (type);
            return types;
        }

        juce::AudioPluginFormatManager formats;
        InternalPluginFormat* internalFormat = nullptr;
        juce::KnownPluginList& knownPlugins;
        std::unique_ptr<GraphDocumentComponent> view;
    };
}

std::unique_ptr<juce::Component> makePluginHostPage (juce::AudioDeviceManager& devices, juce::KnownPluginList& known,
                                                     juce::PropertySet* userSettings)
{
    return std::make_unique<PluginHostPage> (devices, known, userSettings);
}

} // namespace Lumenstation::PluginHost
