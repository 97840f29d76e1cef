#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Lumenstation
{

/** The About window's content: product name, version and build date, the
    maker's notice and a link to the maker's web site. */
class AboutWindowComponent : public juce::Component
{
public:
    AboutWindowComponent();

    /** "v1.11.2", a new line and "Build date: " with the day (no leading zero),
        the month's short name and the year of the given date. */
    static juce::String versionText (juce::Time buildDate);

    static constexpr const char* versionNumber = "1.11.2";
    static constexpr const char* makerNotice = "Dalvester";
    static constexpr const char* makerWebSite = "https://www.example.org/lumenstation";

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Label title { "title", "Lumen Station" };
    juce::Label version { "version" };
    juce::Label copyright { "copyright", makerNotice };
    juce::HyperlinkButton link { "About Us", juce::URL (makerWebSite) };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutWindowComponent)
};

} // namespace Lumenstation
