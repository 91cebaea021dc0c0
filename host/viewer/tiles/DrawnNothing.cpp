/*
 * Picks the sentence that explains an empty picture, testing the causes from the tree outwards:
 * content at all, then tiles selected, then what those tiles hold.
 */
#include "DrawnNothing.h"

#include <vector>

namespace tiles {

namespace {

// Walks the tree with its own stack instead of recursion, so a deep tileset does not use up the
// call stack.
size_t TilesWithContent(const Tile& root)
{
    size_t count = 0;
    std::vector<const Tile*> waiting{&root};
    while (!waiting.empty()) {
        const Tile* tile = waiting.back();
        waiting.pop_back();
        // A tile with `external` set is left out even when its content is named.
        count += !tile->content.empty() && tile->external.empty() ? 1 : 0;
        for (const Tile& child : tile->children)
            waiting.push_back(&child);
    }
    return count;
}

std::string Tiles(size_t count)
{
    return std::to_string(count) + (count == 1 ? " tile" : " tiles");
}

} // namespace

std::string WhyTilesetDrawsNothing(const Tileset& tileset, size_t selectedTiles)
{
    const size_t withContent = TilesWithContent(tileset.root);
    // Tested before the selection, since a tree without content also selects nothing to show.
    if (withContent == 0)
        return "no tile of the tileset has content";
    if (selectedTiles == 0)
        return "none of the " + Tiles(withContent) + " with content is in the view (--list shows them)";
    const std::string which = selectedTiles == 1 ? "the tile in the view holds"
                                                 : "the " + Tiles(selectedTiles) + " in the view hold";
    return which + " nothing to draw (no points, no mesh a node shows)";
}

std::string WhyTileDrawsNothing()
{
    return "the tile holds nothing to draw (no points, no mesh a node shows)";
}

} // namespace tiles
