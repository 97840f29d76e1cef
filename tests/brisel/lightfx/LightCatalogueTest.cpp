/*
 * Makes a device of each operation kind by its display name, clones it and compares both with the
 * table entry. Ids are compared by position, so reordering the table fails the test just as
 * renaming a kind does.
 */
#include "LightTestSupport.h"
#include "devices/brisel/lightfx/engine/ColourOperations.h"
#include "devices/brisel/lightfx/engine/OperationCatalogue.h"
#include "devices/brisel/lightfx/engine/RoutingOperations.h"

#include <set>

using namespace LightTest;

TEST (LightCatalogue, EveryKindIsMadeByItsDisplayNameOnly)
{
    const char* const expectedIds[] { "group", "multi", "choke", "macrofilter", "keyfilter", "colorfilter", "layerfilter",
                                      "delay", "hold", "loop", "move", "copy", "pattern", "flip", "rotate", "layer",
                                      "paint", "tone", "fade", "preview", "switch", "clear", "refresh", "output" };
    std::set<juce::String> categories;
    int inMenu = 0;
    for (size_t i = 0; i < operationKinds().size(); ++i)
    {
        const auto& kind = operationKinds()[i];
        EXPECT_STREQ (kind.typeId, expectedIds[i]);
        auto d = createDevice (kind.displayName);
        ASSERT_NE (d, nullptr) << kind.displayName;
        EXPECT_EQ (d->typeId, kind.typeId);
        EXPECT_EQ (d->name, kind.displayName);
        EXPECT_TRUE (d->enabled);
        EXPECT_FALSE (d->collapsed);
        EXPECT_EQ (d->params, nullptr);

        // Every clone is the same kind, unwired, with the flags of its original.
        d->enabled = false;
        // Both flags are now the opposite of their defaults, so a clone that merely built a fresh
        // device would be caught.
        d->collapsed = true;
        auto c = d->clone();
        EXPECT_EQ (c->typeId, kind.typeId);
        EXPECT_FALSE (c->enabled);
        EXPECT_TRUE (c->collapsed);
        EXPECT_EQ (c->chain, nullptr);
        EXPECT_EQ (c->index, -1);

        // A kind with an empty category is not counted as a menu entry.
        if (*kind.category != 0)
        {
            categories.insert (kind.category);
            ++inMenu;
        }
    }
    EXPECT_EQ (inMenu, 23);
    EXPECT_EQ (categories.size(), 7u);
    EXPECT_EQ (juce::String (operationKinds().back().typeId), "output");

    // The lookup is exact: a type id, another case, an empty name or a trailing space finds
    // nothing and gives null.
    for (const char* wrong : { "colorfilter", "color filter", "COLOR FILTER", "", "Paint " })
        EXPECT_EQ (createDevice (wrong), nullptr) << wrong;

    // A new Output starts with target -1 until something sets it.
    auto output = createDevice ("Output");
    EXPECT_EQ (static_cast<Output&> (*output).target, -1);
}
