/*
 * Shows the plug-in graph view as a page and supplies the menu of plug-ins that can be added to
 * it. The page owns the format manager and registers the internal format before handing the
 * manager to the view. Filling the menu and resolving a chosen item both go through menuTypes,
 * whose order gives the item IDs their meaning.
 */
#include "PluginHostPage.h"
#include "GraphDocumentComponent.h"
#include "InternalPluginFormat.h"
#include "OfflineAudioDevice.h"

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
            // The manager takes ownership of the format; internalFormat is only a second pointer
            // to it, valid as long as the manager lives.
            formats.addFormat (internalFormat = new InternalPluginFormat());
            view = std::make_unique<GraphDocumentComponent> (formats, devices, known, settings);
            addAndMakeVisible (view.get());
            openTestGraph (devices);
        }

        void resized() override { view->setBounds (getLocalBounds()); }

        void addPluginMenuItems (juce::PopupMenu& menu) const override
        {
            // IDs start at 1 because a popup menu reports 0 when it is dismissed.
            int id = 1;
            for (const auto& type : menuTypes())
                menu.addItem (id++, type.name + " [ " + type.category + " ]");
        }

        std::optional<juce::PluginDescription> pluginForMenuItem (int menuItemId) const override
        {
            const auto types = menuTypes();
            // ID 1 is index 0; 0 and IDs past the end give nothing. The list is built anew, so an
            // ID fits only while the known list is unchanged since the menu was filled.
            if (juce::isPositiveAndBelow (menuItemId - 1, types.size()))
                return types.getReference (menuItemId - 1);
            return std::nullopt;
        }

    private:
        /** The screenshot tests' hook: LUMEN_PLUGIN_HOST_GRAPH names a graph file that the page
            opens at start, playing it on the offline device when no audio device is open. */
        void openTestGraph (juce::AudioDeviceManager& devices)
        {
            const auto path = juce::SystemStats::getEnvironmentVariable ("LUMEN_PLUGIN_HOST_GRAPH", {}).trim();
            if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
                return;

            // A failure here is only logged, and the graph file is still opened.
            if (devices.getCurrentAudioDevice() == nullptr)
                if (const auto error = openOfflineDevice (devices, 44100.0, 512); error.isNotEmpty())
                    juce::Logger::writeToLog ("PluginHostPage::openTestGraph : no offline device: " + error);

            // After the new document's own posted steps, which would add their nodes to the graph.
            juce::MessageManager::callAsync ([safeThis = juce::Component::SafePointer<PluginHostPage> (this), path]
            {
                // The page may have been deleted before the message arrives.
                if (safeThis == nullptr)
                    return;
                // The false keeps a failed load from showing a message box; the result goes to the
                // log instead.
                const auto result = safeThis->view->document->loadFrom (juce::File (path), false);
                juce::Logger::writeToLog ("PluginHostPage::openTestGraph : " + path + ": "
                                          + (result.wasOk() ? juce::String ("opened") : result.getErrorMessage()));
            });
        }

        juce::Array<juce::PluginDescription> menuTypes() const
        {
            juce::Array<juce::PluginDescription> types;
            for (const auto& type : internalFormat->getInternalTypes())
                types.add (type);
            // Internal types are already in the list, so known entries of that format are skipped
            // to avoid duplicates.
            for (const auto& type : knownPlugins.getTypes())
                if (type.pluginFormatName != internalFormat->getName())
                    types.add (type);
            return types;
        }

        // Declared before the view, which was given this manager, so that the view is destroyed
        // first.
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
