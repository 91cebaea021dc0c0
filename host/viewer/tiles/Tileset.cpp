/*
 * Builds the tree of tiles from a tileset's JSON, reading external tilesets into it on the way.
 * ReadTileset fetches the bytes through a content source and ReadTilesetText starts from text in
 * hand; both end in ReadTilesetFrom, which runs one TilesetReader. There ReadDocument handles a
 * JSON document, ReadTile a tile and its children, and ReadContent may start ReadDocument again
 * for an external tileset. World matrix and refine mode are handed down the calls, while the tile
 * count and the set of open tilesets are shared by the whole read, so their limits hold across
 * documents.
 */
#include "Tileset.h"

#include "FolderSource.h"
#include "Gzip.h"

#include "gltf/JsonFields.h"
#include "gltf/Parser.h"
#include "gltf/Resources.h"
#include "gltf/SinglePrecision.h"
#include "gltf/Transforms.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <set>

namespace tiles {

namespace {

// `uri` as a path inside the tileset's folder, from the folder (inside it)
// of the file that names it. Escapes are caught when the file is read.
std::string JoinRelative(const std::string& base, const std::string& uri)
{
    // Joined as text only: base "a/b" with "c.b3dm" gives "a/b/c.b3dm", and ".." parts stay in the
    // name. An empty base is the top folder, where the uri is already relative to the right place.
    if (base.empty() || gltf::HasUriScheme(uri) || uri.empty() || uri[0] == '/')
        return uri;
    return base + "/" + uri;
}

std::string FolderPart(const std::string& relative)
{
    // "a/b/t.json" gives "a/b"; a name without a slash lies in the top folder and gives "".
    const size_t slash = relative.rfind('/');
    return slash == std::string::npos ? std::string() : relative.substr(0, slash);
}

bool EndsWithJson(const std::string& uri)
{
    // A query or fragment is cut off first and case is ignored, so "sub/T.JSON?v=1" counts as a
    // tileset.
    std::string path = uri.substr(0, uri.find_first_of("?#"));
    std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return std::tolower(c); });
    return path.size() >= 5 && path.compare(path.size() - 5, 5, ".json") == 0;
}

// Fills one Tileset by recursive descent. The tile count and m_open carry over from document to
// document, so one reader must serve the whole tree of a tileset and no other.
class TilesetReader {
public:
    TilesetReader(Tileset& tileset, gltf::ReadBudget* budget) : m_tileset(tileset), m_budget(budget) {}

    // The top tileset, as its own external tilesets would name it.
    void Opened(const std::string& relative) { m_open.insert(relative); }

    // One tileset document; `base` is its folder inside the top folder.
    // `rootId` names its root tile: "root" at the top, the naming tile's id and "/0" below.
    void ReadDocument(const gltf::Json& document, const std::string& file, const std::string& base,
                      const std::string& rootId, Tile& root, const gltf::Matrix& parentWorld, Refine parentRefine,
                      int externalDepth)
    {
        const gltf::JsonFields top(file, "tileset", document);
        const gltf::Json* asset = top.Find("asset");
        if (!asset)
            top.Fail("has no \"asset\"");
        const gltf::JsonFields assetFields(file, "asset", *asset);
        const std::string version = assetFields.String("version");
        if (version != "1.0" && version != "0.0" && version != "1.1")
            assetFields.Fail("version \"" + version + "\" is not 1.0 (or the early 0.0, or 1.1)");
        // Only the top document describes the tileset as a whole; an external one has its version
        // checked but does not overwrite these.
        if (externalDepth == 0) {
            m_tileset.version = version;
            m_tileset.geometricError = top.RequiredNumber("geometricError");
        }
        const gltf::Json* rootJson = top.Find("root");
        if (!rootJson)
            top.Fail("has no \"root\" tile");
        // The depth starts again at 0 in each document. The total nesting stays bounded because
        // the number of documents within one another is limited by externalDepth.
        ReadTile(*rootJson, file, base, rootId, root, parentWorld, parentRefine, 0, externalDepth);
    }

private:
    void ReadTile(const gltf::Json& json, const std::string& file, const std::string& base, const std::string& id,
                  Tile& tile, const gltf::Matrix& parentWorld, Refine parentRefine, int depth, int externalDepth)
    {
        // Each tile counts itself, those of external tilesets included. Past this check tileCount
        // is at most kMaxTiles, which the subtraction before the children are made relies on.
        if (++m_tileset.tileCount > kMaxTiles)
            TooManyTiles(file);
        // Bounds the recursion, so that a deeply nested document ends in an error and not in an
        // exhausted stack.
        if (depth > kMaxTreeDepth)
            throw gltf::LoadError(file, "tile " + id + " lies deeper than " + std::to_string(kMaxTreeDepth) + " levels");
        const gltf::JsonFields fields(file, "tile " + id, json);
        tile.id = id;
        tile.geometricError = fields.RequiredNumber("geometricError");
        // Written as a negated comparison because NaN fails every comparison and would pass a test
        // for "< 0".
        if (!(tile.geometricError >= 0) || !std::isfinite(tile.geometricError))
            fields.Fail("has a geometricError that is not a number of at least 0");
        tile.refine = ReadRefine(fields, parentRefine);
        tile.world = parentWorld;
        // The parent stands on the left, so a point goes through the tile's own transform first
        // and then through those above it.
        if (fields.Has("transform"))
            tile.world = gltf::Multiply(parentWorld, ReadTransform(fields));
        // The product is tested, not just the tile's own numbers: transforms that each fit can
        // still multiply to something too large.
        if (!gltf::FitsSinglePrecision(tile.world))
            fields.Fail("is placed by transforms beyond single precision");
        tile.volume = ReadVolume(fields);
        // Read before the children, because it decides tile.external, which the children's branch
        // tests.
        if (const gltf::Json* content = fields.Find("content"))
            ReadContent(*content, file, base, tile, externalDepth);
        if (const gltf::Json* children = fields.Find("children")) {
            if (!children->is_array())
                fields.Fail("field \"children\" must be an array");
            if (!tile.external.empty() && !children->empty())
                fields.Fail("names an external tileset and has children of its own");
            // Counted before they are made: a million children are a few megabytes of text.
            if (children->size() > kMaxTiles - m_tileset.tileCount)
                TooManyTiles(file);
            // Sized once, before the recursion: ReadTile holds a reference to an element while it
            // fills it, and a vector that grew meanwhile would move its elements.
            tile.children.resize(children->size());
            for (size_t i = 0; i < children->size(); ++i)
                ReadTile((*children)[i], file, base, id + "/" + std::to_string(i), tile.children[i], tile.world,
                         tile.refine, depth + 1, externalDepth);
        }
    }

    [[noreturn]] static void TooManyTiles(const std::string& file)
    {
        throw gltf::LoadError(file, "has more than " + std::to_string(kMaxTiles) + " tiles");
    }

    static Refine ReadRefine(const gltf::JsonFields& fields, Refine inherited)
    {
        std::string refine = fields.String("refine");
        // Lower and mixed case are accepted; an empty value takes the mode handed down from the
        // parent. The error below quotes the text as the file has it.
        std::transform(refine.begin(), refine.end(), refine.begin(), [](unsigned char c) { return std::toupper(c); });
        if (refine.empty())
            return inherited;
        if (refine == "ADD")
            return Refine::Add;
        if (refine == "REPLACE")
            return Refine::Replace;
        fields.Fail("has refine \"" + fields.String("refine") + "\", neither ADD nor REPLACE");
    }

    static gltf::Matrix ReadTransform(const gltf::JsonFields& fields)
    {
        const std::vector<double> values = fields.Numbers("transform");
        if (values.size() != 16)
            fields.Fail("has a transform of " + std::to_string(values.size()) + " numbers, not 16");
        // The numbers are copied in the order given, which is gltf::Matrix's own: column after
        // column, with the translation at 12 to 14.
        gltf::Matrix m{};
        for (size_t i = 0; i < 16; ++i) {
            if (!std::isfinite(values[i]))
                fields.Fail("has a transform that is not finite");
            m[i] = values[i];
        }
        return m;
    }

    static BoundingVolume ReadVolume(const gltf::JsonFields& fields)
    {
        const gltf::Json* json = fields.Find("boundingVolume");
        if (!json)
            fields.Fail("has no boundingVolume");
        if (!json->is_object())
            fields.Fail("has a boundingVolume that is not an object");
        BoundingVolume out;
        // The order must match BoundingVolume::Kind, since the index is cast to it below. It is
        // also the order of preference: a volume that gives both a box and a sphere is read as a
        // box.
        const std::pair<const char*, size_t> kinds[] = {{"box", 12}, {"sphere", 4}, {"region", 6}};
        for (size_t k = 0; k < 3; ++k) {
            const auto found = json->find(kinds[k].first);
            if (found == json->end())
                continue;
            if (!found->is_array() || found->size() != kinds[k].second)
                fields.Fail("has a bounding " + std::string(kinds[k].first) + " that is not " +
                            std::to_string(kinds[k].second) + " numbers");
            for (const gltf::Json& v : *found) {
                if (!v.is_number() || !std::isfinite(v.get<double>()))
                    fields.Fail("has a bounding " + std::string(kinds[k].first) + " that is not " +
                                std::to_string(kinds[k].second) + " numbers");
                out.values.push_back(v.get<double>());
            }
            // A finite double such as 1e300 passes the test above and is refused here.
            if (!std::all_of(out.values.begin(), out.values.end(), [](double v) { return gltf::FitsSinglePrecision(v); }))
                fields.Fail("has a bounding " + std::string(kinds[k].first) + " beyond single precision");
            out.kind = static_cast<BoundingVolume::Kind>(k);
            // The fourth number is the radius, after the three of the centre.
            if (out.kind == BoundingVolume::Kind::Sphere && out.values[3] < 0)
                fields.Fail("has a bounding sphere of negative radius");
            return out;
        }
        fields.Fail("has a boundingVolume that is neither box, sphere nor region");
    }

    void ReadContent(const gltf::Json& json, const std::string& file, const std::string& base, Tile& tile,
                     int externalDepth)
    {
        const gltf::JsonFields content(file, "content of tile " + tile.id, json);
        // Early tilesets wrote "url" where 1.0 writes "uri".
        const std::string uri = content.Has("uri") ? content.String("uri") : content.String("url");
        if (uri.empty())
            content.Fail("has neither \"uri\" nor \"url\"");
        const std::string relative = JoinRelative(base, uri);
        // Other content is only noted by name here; its bytes are not read while the tree is
        // built.
        if (!EndsWithJson(uri)) {
            tile.content = relative;
            return;
        }
        // Tested before the file is read, so a chain that is too long costs no further read.
        if (externalDepth + 1 > kMaxExternalDepth)
            content.Fail("leads through more than " + std::to_string(kMaxExternalDepth) + " external tilesets");
        // Holds only the tilesets on the path down to this tile, so two tiles side by side may
        // name the same one. Names are compared as text; a cycle that spells its name differently
        // each time is ended by the depth limit instead.
        if (m_open.count(relative))
            content.Fail("names tileset \"" + relative + "\", which contains this tile");
        tile.external = relative;
        const std::vector<std::uint8_t> bytes = ReadTilesetFile(m_tileset, relative, "external tileset of tile " + tile.id, m_budget);
        const std::string name = relative;
        const gltf::Json document =
            gltf::ParseJsonText(name, reinterpret_cast<const char*>(bytes.data()), bytes.size(), m_budget);
        m_open.insert(relative);
        // The external root becomes this tile's only child and does not replace it, so the naming
        // tile keeps its own volume, error and transform.
        tile.children.resize(1);
        // The folder of the external file becomes the base for the names inside it. When tile
        // "root/3" names "b/t.json", the child's id is "root/3/0" and its content "x.b3dm" is
        // noted as "b/x.b3dm".
        ReadDocument(document, name, FolderPart(relative), tile.id + "/0", tile.children[0], tile.world, tile.refine,
                     externalDepth + 1);
        // Taken out once its subtree is done, so that a later tile may name it again. An error
        // skips this, but it also ends the whole read.
        m_open.erase(relative);
    }

    Tileset& m_tileset;
    gltf::ReadBudget* m_budget;
    std::set<std::string> m_open; // external tilesets being read, to catch cycles
};

} // namespace

std::vector<std::uint8_t> ReadTilesetFile(const Tileset& tileset, const std::string& relative, const std::string& what,
                                          gltf::ReadBudget* budget)
{
    // Reads through the tileset's source, which must be set by now; ReadTilesetFrom sets it before
    // the reader starts.
    return ReadContent(*tileset.source, relative, tileset.file, what, budget);
}

std::vector<std::uint8_t> ReadTopOf(const std::string& location, const OpenedSource& opened, const std::string& name,
                                    gltf::ReadBudget* budget)
{
    // A web location is read through its opened source, a local one straight from its path.
    if (IsWebLocation(location))
        return ReadContent(*opened.source, opened.top, name, "the file", budget);
    return ReadTopFile(location, name, budget);
}

std::vector<std::uint8_t> ReadTopFile(const std::string& path, const std::string& name, gltf::ReadBudget* budget)
{
    const std::uint64_t size = gltf::RegularFileSize(path, name);
    // Charged from the file's size before its bytes are read. A gzip file counts here with its
    // compressed size; the inflated bytes have a limit of their own in the call below.
    if (budget)
        budget->Take(size, name, "the file");
    return InflateIfGzip(gltf::ReadFileRange(path, name, 0, size), name, kMaxInflatedBytes, budget);
}

namespace {

Tileset ReadTilesetFrom(const char* text, size_t length, const std::string& file, const OpenedSource& opened,
                        gltf::ReadBudget* budget)
{
    Tileset tileset;
    tileset.file = file;
    tileset.folder = opened.source->Folder();
    tileset.source = opened.source;
    const gltf::Json document = gltf::ParseJsonText(file, text, length, budget);
    TilesetReader reader(tileset, budget);
    // Makes the top tileset count as open, so an external tileset that names it is caught as a
    // cycle at once.
    reader.Opened(opened.top);
    // The root has no parent, so it starts from the identity matrix, and from REPLACE in case it
    // names no refine mode.
    reader.ReadDocument(document, file, "", "root", tileset.root, gltf::kIdentity, Refine::Replace, 0);
    return tileset;
}

} // namespace

Tileset ReadTilesetText(const std::string& text, const std::string& file, const std::string& folder,
                        gltf::ReadBudget* budget)
{
    OpenedSource opened;
    opened.source = std::make_shared<FolderSource>(folder);
    // Only the file's name is kept, as a tileset in the same folder would write it:
    // "dir/tileset.json" becomes "tileset.json".
    opened.top = std::filesystem::path(file).filename().string();
    return ReadTilesetFrom(text.data(), text.size(), file, opened, budget);
}

Tileset ReadTileset(const std::string& location, gltf::ReadBudget* budget, const SourceSettings& settings)
{
    const OpenedSource opened = OpenContentSource(location, settings);
    // Must stay alive until ReadTilesetFrom returns, which is handed a bare pointer into it.
    const std::vector<std::uint8_t> bytes = ReadTopOf(location, opened, location, budget);
    // The text is not copied: inflated, it may be hundreds of megabytes.
    return ReadTilesetFrom(reinterpret_cast<const char*>(bytes.data()), bytes.size(), location, opened, budget);
}

} // namespace tiles
