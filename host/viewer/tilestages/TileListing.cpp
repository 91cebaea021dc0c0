/*
 * Writes the text listings of a tileset and of a single tile. A tileset gets its tree of tiles,
 * then the tiles chosen for a view fitted to it and those left outside that view. A single tile
 * gets its magic and name here, and its TileKind writes the rest with the batch table, centre and
 * glTF helpers below. Nothing is built in the engine; an embedded glTF is loaded only to be
 * described.
 */
#include "TileListing.h"

#include "TileKind.h"

#include "stages/CameraSetup.h"
#include "stages/Listing.h"
#include "stages/Names.h"
#include "gltf/Loader.h"
#include "tiles/Selection.h"

#include <cmath>
#include <sstream>

namespace tileview {

namespace {

// Limits the features shown both by the batch table and by its class hierarchy, so the two cover
// the same rows.
constexpr size_t kRowsShown = 5;

const char* KindName(tiles::BoundingVolume::Kind kind)
{
    switch (kind) {
    case tiles::BoundingVolume::Kind::Box: return "box";
    case tiles::BoundingVolume::Kind::Sphere: return "sphere";
    case tiles::BoundingVolume::Kind::Region: return "region";
    }
    return "";
}

// Stream formatting keeps six significant digits and drops trailing zeros: 0.5 stays 0.5, while
// 1234567 becomes 1.23457e+06.
std::string Number(double v)
{
    std::ostringstream s;
    s << v;
    return s.str();
}

void PrintTile(const tiles::Tile& tile, int depth, std::ostream& out)
{
    // Two spaces per level after the first two: the root is indented by 2, its children by 4.
    // Parents come before their children, depth first.
    out << std::string(size_t(depth) * 2 + 2, ' ') << tile.id << ": " << KindName(tile.volume.kind) << ", error "
        << Number(tile.geometricError) << ", " << (tile.refine == tiles::Refine::Add ? "ADD" : "REPLACE");
    if (!tile.content.empty())
        out << ", content " << tile.content;
    if (!tile.external.empty())
        out << ", external tileset " << tile.external;
    out << "\n";
    for (const tiles::Tile& child : tile.children)
        PrintTile(child, depth + 1, out);
}

// The classes, then each feature's class, its properties there and its
// parents (instance numbers, with their classes).
void PrintHierarchy(const tiles::BatchHierarchy& h, size_t features, std::ostream& out)
{
    out << "class hierarchy (" << h.form << "): " << h.classes.size() << " classes, " << h.classIds.size()
        << " instances\n";
    for (const tiles::HierarchyClass& c : h.classes) {
        out << "  class " << c.name << ": " << c.length << " instances";
        for (size_t p = 0; p < c.properties.size(); ++p)
            out << (p ? ", " : "; properties ") << c.properties[p];
        out << "\n";
    }
    // Feature i is taken to be instance i, so classIds, indexInClass and parents need an entry for
    // every row shown. Instances past the feature count appear only as parents.
    for (size_t i = 0; i < std::min(kRowsShown, features); ++i) {
        const tiles::HierarchyClass& c = h.classes[h.classIds[i]];
        out << "  feature " << i << ": " << c.name;
        // Values are stored per class, one column for each property, so the row is the instance's
        // index within its class and not its feature number.
        for (size_t p = 0; p < c.properties.size(); ++p)
            out << (p ? ", " : " ") << c.properties[p] << " " << c.values[p][h.indexInClass[i]].dump();
        for (size_t p = 0; p < h.parents[i].size(); ++p)
            out << (p ? ", " : "; parents ") << h.parents[i][p] << " (" << h.classes[h.classIds[h.parents[i][p]]].name
                << ")";
        out << "\n";
    }
}

} // namespace

void PrintBatchTable(const tiles::BatchTable& table, std::ostream& out)
{
    out << "batch table: " << table.featureCount << " features";
    if (!table.properties.empty()) {
        out << "; properties";
        for (const tiles::BatchProperty& p : table.properties)
            out << " " << p.name;
    }
    out << "\n";
    // Every property needs a value for each row shown. Without properties no rows are printed, as
    // they would hold only numbers.
    for (size_t row = 0; row < std::min(kRowsShown, table.featureCount) && !table.properties.empty(); ++row) {
        out << "  feature " << row << ":";
        for (size_t i = 0; i < table.properties.size(); ++i)
            out << (i ? ", " : " ") << table.properties[i].name << " " << table.properties[i].values[row].dump();
        out << "\n";
    }
    // With 8 features, rows 0 to 4 are shown and this says 3 more. The comparison also keeps the
    // unsigned subtraction from wrapping.
    if (table.featureCount > kRowsShown && !table.properties.empty())
        out << "  ... " << table.featureCount - kRowsShown << " more\n";
    for (const std::string& e : table.unread)
        out << "  (extension " << e << " not read)\n";
    if (table.hierarchy)
        PrintHierarchy(*table.hierarchy, table.featureCount, out);
}

std::string CentreText(const std::optional<tiles::Vec3>& c)
{
    return c ? ", RTC_CENTER " + Number((*c)[0]) + " " + Number((*c)[1]) + " " + Number((*c)[2]) : "";
}

std::string Joined(const std::vector<std::string>& items)
{
    std::string out;
    for (const std::string& i : items)
        out += (out.empty() ? "" : ", ") + i;
    return out;
}

// The model is loaded before the heading is written, so a load that throws leaves no empty glTF
// section. The listing goes through a string so that each of its lines can be indented under the
// tile.
void PrintGltf(const tiles::Bytes& glb, const std::string& name, const std::string& folder, std::ostream& out)
{
    const gltf::Model model = gltf::LoadModelFromBytes(glb, name, folder);
    out << "glTF:\n";
    std::ostringstream listing;
    viewer::PrintListing(model, viewer::Names(name), listing);
    std::istringstream lines(listing.str());
    for (std::string line; std::getline(lines, line);)
        out << "  " << line << "\n";
}

// Each text starts with its own space, so the caller can append it straight to the file name.
const char* LayoutName(tiles::BatchedLayout layout)
{
    switch (layout) {
    case tiles::BatchedLayout::Current: return "";
    case tiles::BatchedLayout::Legacy20: return " (early header of 20 bytes)";
    case tiles::BatchedLayout::Legacy24: return " (early header of 24 bytes)";
    case tiles::BatchedLayout::GltfContent: return " (glTF content)";
    }
    return "";
}

void PrintTilesetListing(const tiles::Tileset& tileset, const viewer::Options& options, std::ostream& out)
{
    out << "tileset " << tileset.file << ": version " << tileset.version << ", geometric error "
        << Number(tileset.geometricError) << ", " << tileset.tileCount << " tiles\n";
    out << "tiles:\n";
    PrintTile(tileset.root, 0, out);
    // The view is worked out from the tileset and the options' picture size, so the selection
    // below holds for that view and the given screen-space error limit.
    const tiles::View view = tiles::FittedViewOf(tileset, options.width, options.height, viewer::ViewRequestOf(options));
    std::vector<const tiles::Tile*> outside;
    const std::vector<tiles::Selected> drawn = tiles::SelectTiles(tileset, view, options.maxScreenSpaceError, &outside);
    out << "drawn for the fitted view (" << options.width << "x" << options.height << ", --max-sse "
        << Number(options.maxScreenSpaceError) << "): " << drawn.size() << " tiles\n";
    // An infinite error is shown as a word; others are rounded to one decimal: 12.34 becomes
    // 123.4, then 123, then 12.3.
    for (const tiles::Selected& s : drawn)
        out << "  " << s.tile->content << " (" << s.tile->id << ", screen-space error "
            << (std::isinf(s.screenSpaceError) ? std::string("inside") : Number(std::round(s.screenSpaceError * 10) / 10))
            << ")\n";
    if (outside.empty())
        return;
    out << "outside the view, not loaded: " << outside.size() << " tiles\n";
    // Only the topmost tile is named here, with a remark standing for its descendants.
    for (const tiles::Tile* tile : outside)
        out << "  " << tile->id << (tile->content.empty() ? "" : " (" + tile->content + ")")
            << (tile->children.empty() ? "" : ", with the tiles below it") << "\n";
}

// Leaves the line open for List to finish. Composites call this again for each inner tile, which
// then starts a line of its own. The temporary kind lasts until the statement ends, well within
// the life of `tile`.
void PrintTileListing(const tiles::TileContent& tile, const std::string& folder, std::ostream& out)
{
    out << tile.magic << " " << tile.file;
    KindOf(tile)->List(folder, out);
}

} // namespace tileview
