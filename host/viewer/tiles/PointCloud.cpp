// Point Cloud (.pnts): positions (plain or quantized), colours (RGBA, RGB,
// RGB565 or one constant colour), normals (plain or oct-encoded) and batch
// ids with their batch table.
#include "ElementCosts.h"
#include "DracoPoints.h"
#include "Orientation.h"
#include "PositionRange.h"
#include "TileContent.h"
#include "TileHeader.h"

#include <algorithm>
#include <cmath>

namespace tiles {

namespace {

constexpr size_t kHeader = 28;
constexpr double kQuantizedRange = 65535.0;
// The largest 8-bit value: NORMAL_OCT16P packs its two components into one byte each.
constexpr double kOct16Range = 255.0;

using Types = std::vector<ComponentType>;
const Types kFloats{ComponentType::Float};
const Types kShorts{ComponentType::UnsignedShort};
const Types kBytes{ComponentType::UnsignedByte};
const Types kBatchIds{ComponentType::UnsignedShort, ComponentType::UnsignedByte, ComponentType::UnsignedInt};

// A point cloud's per-point properties: from its Draco bitstream where it
// has one, else from its feature table.
class PointProperties {
public:
    // Only references are kept, so the table, the decoded Draco data and the file name must
    // outlive this object.
    PointProperties(const FeatureTable& table, const std::optional<DracoPointProperties>& draco, const std::string& file)
        : m_table(table), m_draco(draco), m_file(file)
    {
    }

    // Looks among the decoded Draco attributes first and falls back to the feature table name by
    // name, so one cloud may take its positions from Draco and its colours from the table. An
    // empty result means neither has the property. Decoded values are held to the component count
    // and range the caller asks for.
    std::optional<std::vector<double>> PerElement(const char* name, size_t count, size_t components,
                                                  const Types& allowed) const
    {
        if (m_draco) {
            const auto decoded = m_draco->features.find(name);
            if (decoded != m_draco->features.end()) {
                if (decoded->second.components != components)
                    throw gltf::LoadError(m_file, std::string("the ") + kDracoPointExtension + " attribute for " + name +
                                                      " has " + std::to_string(decoded->second.components) +
                                                      " components, not " + std::to_string(components));
                RequireInRange(name, decoded->second.values, allowed);
                return decoded->second.values;
            }
        }
        return m_table.PerElement(name, count, components, allowed);
    }

    // Values for the whole cloud come from the feature table even when the points are
    // Draco-compressed, so quantized positions decoded from Draco still take their offset and
    // scale from there.
    std::optional<std::vector<double>> Global(const char* name, size_t components, ComponentType type) const
    {
        return m_table.Global(name, components, type);
    }

private:
    // Decoded integers must fit the widest type the property may have, as
    // values read from a table do.
    void RequireInRange(const char* name, const std::vector<double>& values, const Types& allowed) const
    {
        double highest = 0;
        // The widest allowed type sets the limit: 255 for colours, 4294967295 for batch ids, which
        // may be 32-bit. A property that may be Float has no limit, and its values are not looked
        // at.
        for (ComponentType type : allowed)
            highest = std::max(highest, type == ComponentType::Float ? HUGE_VAL : HighestOf(type));
        if (highest == HUGE_VAL)
            return;
        for (double v : values)
            if (v < 0 || v > highest)
                throw gltf::LoadError(m_file, std::string("the ") + kDracoPointExtension + " attribute for " + name +
                                                  " holds " + std::to_string(v) + ", which " + name + " cannot hold");
    }

    static double HighestOf(ComponentType type)
    {
        switch (type) {
        case ComponentType::UnsignedByte: return 255;
        case ComponentType::UnsignedShort: return 65535;
        default: return 4294967295.0;
        }
    }

    const FeatureTable& m_table;
    const std::optional<DracoPointProperties>& m_draco;
    const std::string& m_file;
};

// Fills cloud.positions with x, y, z per point. POSITION is preferred; the quantized form is read
// only when it is absent, and a cloud with neither is refused.
void ReadPositions(const PointProperties& table, const std::string& file, PointCloud& cloud)
{
    std::optional<std::vector<double>> values = table.PerElement("POSITION", cloud.count, 3, kFloats);
    if (values) {
        cloud.properties.push_back("POSITION");
    } else {
        values = table.PerElement("POSITION_QUANTIZED", cloud.count, 3, kShorts);
        if (!values)
            throw gltf::LoadError(file, "feature table has neither POSITION nor POSITION_QUANTIZED");
        const auto offset = table.Global("QUANTIZED_VOLUME_OFFSET", 3, ComponentType::Float);
        const auto scale = table.Global("QUANTIZED_VOLUME_SCALE", 3, ComponentType::Float);
        if (!offset || !scale)
            throw gltf::LoadError(file, "POSITION_QUANTIZED needs QUANTIZED_VOLUME_OFFSET and QUANTIZED_VOLUME_SCALE");
        // Each axis is scaled and shifted by its own element, i % 3. With scale 10 and offset 5,
        // the value 0 gives 5, 13107 gives 13107 / 65535 * 10 + 5 = 7, and 65535 gives 15.
        for (size_t i = 0; i < values->size(); ++i)
            (*values)[i] = (*values)[i] / kQuantizedRange * (*scale)[i % 3] + (*offset)[i % 3];
        RequirePositionsInSinglePrecision(*values, file, "POSITION_QUANTIZED of point");
        cloud.properties.push_back("POSITION_QUANTIZED");
    }
    cloud.positions.assign(values->begin(), values->end());
}

// Stretches 0..max to 0..255; adding max / 2 before dividing rounds to nearest. Of 31, the value
// 16 gives (4080 + 15) / 31 = 132, and 31 gives 255, so full intensity stays full.
std::uint8_t Expand(unsigned value, unsigned max)
{
    return static_cast<std::uint8_t>((value * 255 + max / 2) / max);
}

// The first form present wins, in the order RGBA, RGB, RGB565, CONSTANT_RGBA. The per-point forms
// all end as four bytes per point in cloud.rgba; a constant colour goes to constantRgba instead
// and leaves rgba empty. A cloud without colours is no error: both stay unset.
void ReadColours(const PointProperties& table, PointCloud& cloud)
{
    const size_t n = cloud.count;
    if (auto rgba = table.PerElement("RGBA", n, 4, kBytes)) {
        cloud.rgba.assign(rgba->begin(), rgba->end());
        cloud.properties.push_back("RGBA");
    } else if (auto rgb = table.PerElement("RGB", n, 3, kBytes)) {
        cloud.rgba.resize(n * 4);
        for (size_t i = 0; i < n; ++i) {
            for (size_t c = 0; c < 3; ++c)
                cloud.rgba[i * 4 + c] = static_cast<std::uint8_t>((*rgb)[i * 3 + c]);
            // RGB has no alpha, so each point is made opaque.
            cloud.rgba[i * 4 + 3] = 255;
        }
        cloud.properties.push_back("RGB");
    } else if (auto packed = table.PerElement("RGB565", n, 1, kShorts)) {
        cloud.rgba.resize(n * 4);
        for (size_t i = 0; i < n; ++i) {
            // Red is the top 5 bits, green the middle 6 and blue the low 5. For 63488 (binary
            // 11111 000000 00000) red is 31, which becomes 255, and green and blue are 0.
            const unsigned v = static_cast<unsigned>((*packed)[i]);
            cloud.rgba[i * 4] = Expand((v >> 11) & 31, 31);
            cloud.rgba[i * 4 + 1] = Expand((v >> 5) & 63, 63);
            cloud.rgba[i * 4 + 2] = Expand(v & 31, 31);
            cloud.rgba[i * 4 + 3] = 255;
        }
        cloud.properties.push_back("RGB565");
    } else if (auto constant = table.Global("CONSTANT_RGBA", 4, ComponentType::UnsignedByte)) {
        std::array<std::uint8_t, 4> c{};
        // Clamped before the cast, since converting a double outside a byte's range is undefined:
        // 300 becomes 255 and -5 becomes 0. The inner fmax also turns NaN into 0.
        for (size_t i = 0; i < 4; ++i)
            c[i] = static_cast<std::uint8_t>(std::fmin(255.0, std::fmax(0.0, (*constant)[i])));
        cloud.constantRgba = c;
        cloud.properties.push_back("CONSTANT_RGBA");
    }
}

// Fills three components per point, or leaves cloud.normals empty when the cloud has none. Plain
// normals are taken at the length they were stored with; encoded ones are decoded to unit vectors.
void ReadNormals(const PointProperties& table, PointCloud& cloud)
{
    if (auto normals = table.PerElement("NORMAL", cloud.count, 3, kFloats)) {
        cloud.normals.assign(normals->begin(), normals->end());
        cloud.properties.push_back("NORMAL");
    } else if (auto encoded = table.PerElement("NORMAL_OCT16P", cloud.count, 2, kBytes)) {
        cloud.normals.resize(cloud.count * 3);
        for (size_t i = 0; i < cloud.count; ++i) {
            // Two encoded bytes become three floats, so the index steps by 2 on the input and by 3
            // on the output.
            const Vec3 n = DecodeOctahedron((*encoded)[i * 2], (*encoded)[i * 2 + 1], kOct16Range);
            for (size_t c = 0; c < 3; ++c)
                cloud.normals[i * 3 + c] = static_cast<float>(n[c]);
        }
        cloud.properties.push_back("NORMAL_OCT16P");
    }
}

// Sets batchLength, the number of rows the batch table is read with, so it has to run before
// ReadBatchTable. Without BATCH_ID each point is a feature of its own and the length is the point
// count.
void ReadBatchIds(const PointProperties& table, const std::string& file, PointCloud& cloud)
{
    cloud.batchLength = cloud.count;
    auto ids = table.PerElement("BATCH_ID", cloud.count, 1, kBatchIds);
    if (!ids)
        return;
    const auto length = table.Global("BATCH_LENGTH", 1, ComponentType::UnsignedInt);
    if (!length)
        throw gltf::LoadError(file, "feature table has BATCH_ID without BATCH_LENGTH");
    // The negated comparison refuses NaN along with negative lengths. More features than points
    // are refused too.
    if (!((*length)[0] >= 0) || (*length)[0] > double(cloud.count))
        throw gltf::LoadError(file, "BATCH_LENGTH " + std::to_string((*length)[0]) + " is not a count of at most " +
                                        std::to_string(cloud.count) + " features");
    cloud.batchLength = static_cast<size_t>((*length)[0]);
    cloud.batchIds.reserve(cloud.count);
    for (size_t i = 0; i < cloud.count; ++i) {
        // Ids index the batch table, so they must lie below its length: with BATCH_LENGTH 3, ids 0
        // to 2 pass and 3 is an error that names the point.
        if ((*ids)[i] >= double(cloud.batchLength))
            throw gltf::LoadError(file, "BATCH_ID " + std::to_string(std::uint64_t((*ids)[i])) + " of point " +
                                            std::to_string(i) + " is not below BATCH_LENGTH " +
                                            std::to_string(cloud.batchLength));
        cloud.batchIds.push_back(static_cast<std::uint32_t>((*ids)[i]));
    }
    cloud.properties.push_back("BATCH_ID");
}

} // namespace

// Reads the header and tables, decodes the Draco data if there is any, and lets each reader fill
// its part of the cloud through one PointProperties, whichever source a value comes from.
// `properties` gathers the names that were used, in reading order. Malformed input ends in a
// LoadError naming `file`.
PointCloud ReadPointCloud(ByteView bytes, const std::string& file, gltf::ReadBudget* budget)
{
    const ByteView tile = CheckTileHeader(bytes, "pnts", kHeader, file);
    const TableParts tables = SplitTables(tile, kHeader, ReadU32(tile.data + 12), ReadU32(tile.data + 16),
                                          ReadU32(tile.data + 20), ReadU32(tile.data + 24), file);
    const FeatureTable features(file, tables.featureJson, tables.featureBody, budget);
    PointCloud cloud;
    const auto length = features.Global("POINTS_LENGTH", 1, ComponentType::UnsignedInt);
    if (!length)
        throw gltf::LoadError(file, "feature table has no POINTS_LENGTH");
    const double count = (*length)[0];
    // The count arrives as a double, so it is checked to be whole and not negative before the
    // cast; !(count >= 0) also refuses NaN.
    if (!(count >= 0) || count > double(tables.featureBody.size) || count != std::floor(count))
        throw gltf::LoadError(file, "POINTS_LENGTH " + std::to_string(count) +
                                        " is not a count the feature table's binary body could hold");
    cloud.count = static_cast<size_t>(count);
    // Charged before decoding, so that the budget is asked before memory is spent on the points.
    ChargeElements(budget, file, cloud.count, kBytesPerPoint, "points");
    cloud.rtcCenter = RtcCenterOf(features);
    const std::optional<DracoPointProperties> draco =
        DecodeDracoPoints(features, tables.featureBody, tables.batchJson, cloud.count, file, budget);
    // `features` and `draco` are locals of this function and last until it returns, as the
    // references inside need.
    const PointProperties properties(features, draco, file);
    ReadPositions(properties, file, cloud);
    ReadColours(properties, cloud);
    ReadNormals(properties, cloud);
    ReadBatchIds(properties, file, cloud);
    if (draco)
        cloud.properties.push_back(kDracoPointExtension);
    // Batch properties decoded from Draco are passed along with the table's JSON and binary;
    // without Draco the list is empty.
    cloud.batchTable = ReadBatchTable(file, tables.batchJson, tables.batchBody, cloud.batchLength, budget,
                                      draco ? draco->batch : std::vector<BatchProperty>());
    return cloud;
}

} // namespace tiles
