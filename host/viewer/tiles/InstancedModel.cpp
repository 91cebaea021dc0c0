// Instanced 3D Model (.i3dm): one glTF placed many times, each instance by
// its position (plain or quantized), orientation (up and right vectors,
// plain or oct-encoded, or east-north-up on the ellipsoid) and scale.
#include "ElementCosts.h"
#include "Orientation.h"
#include "PositionRange.h"
#include "TileContent.h"
#include "TileHeader.h"

#include <algorithm>
#include <cmath>

namespace tiles {

namespace {

constexpr size_t kHeader = 32;
// The largest 16-bit value, which stands for the far end of the quantized volume and, for
// oct-encoded vectors, the top of their range.
constexpr double kQuantizedRange = 65535.0;

using Types = std::vector<ComponentType>;
const Types kFloats{ComponentType::Float};
const Types kShorts{ComponentType::UnsignedShort};
const Types kBatchIds{ComponentType::UnsignedShort, ComponentType::UnsignedByte, ComponentType::UnsignedInt};

// Vectors lie in the array as x, y, z in turn: i = 2 reads elements 6, 7 and 8.
Vec3 At(const std::vector<double>& values, size_t i)
{
    return {values[i * 3], values[i * 3 + 1], values[i * 3 + 2]};
}

// Three numbers per instance, relative to the tile's RTC centre where it has one. Plain positions
// win when both forms are present, and the quantized ones are then not looked at. The name of the
// form used is added to `used`.
std::vector<double> Positions(const FeatureTable& table, size_t count, const std::string& file,
                              std::vector<std::string>& used)
{
    if (auto plain = table.PerElement("POSITION", count, 3, kFloats)) {
        used.push_back("POSITION");
        return *plain;
    }
    auto quantized = table.PerElement("POSITION_QUANTIZED", count, 3, kShorts);
    if (!quantized)
        throw gltf::LoadError(file, "feature table has neither POSITION nor POSITION_QUANTIZED");
    const auto offset = table.Global("QUANTIZED_VOLUME_OFFSET", 3, ComponentType::Float);
    const auto scale = table.Global("QUANTIZED_VOLUME_SCALE", 3, ComponentType::Float);
    if (!offset || !scale)
        throw gltf::LoadError(file, "POSITION_QUANTIZED needs QUANTIZED_VOLUME_OFFSET and QUANTIZED_VOLUME_SCALE");
    // Maps each step onto the volume, axis by axis (i % 3). With scale 100 and offset -50, the
    // value 13107 gives 13107 / 65535 * 100 - 50 = -30, and 65535 gives 50.
    for (size_t i = 0; i < quantized->size(); ++i)
        (*quantized)[i] = (*quantized)[i] / kQuantizedRange * (*scale)[i % 3] + (*offset)[i % 3];
    // Checked after scaling, because it is the computed positions, not the stored integers, that
    // have to pass.
    RequirePositionsInSinglePrecision(*quantized, file, "POSITION_QUANTIZED of instance");
    used.push_back("POSITION_QUANTIZED");
    return *quantized;
}

// Up and right per instance, or empty vectors for the default orientation.
void Orientations(const FeatureTable& table, size_t count, const std::string& file, std::vector<Vec3>& up,
                  std::vector<Vec3>& right, std::vector<std::string>& used)
{
    // The float vectors are preferred to the oct-encoded ones. In either form an up without its
    // right is an error, since one direction alone does not fix a rotation.
    if (auto u = table.PerElement("NORMAL_UP", count, 3, kFloats)) {
        const auto r = table.PerElement("NORMAL_RIGHT", count, 3, kFloats);
        if (!r)
            throw gltf::LoadError(file, "feature table has NORMAL_UP without NORMAL_RIGHT");
        for (size_t i = 0; i < count; ++i) {
            up.push_back(Normalised(At(*u, i)));
            right.push_back(Normalised(At(*r, i)));
        }
        used.push_back("NORMAL_UP/NORMAL_RIGHT");
        return;
    }
    // Two components per vector here, so instance i has elements 2i and 2i + 1.
    if (auto u = table.PerElement("NORMAL_UP_OCT32P", count, 2, kShorts)) {
        const auto r = table.PerElement("NORMAL_RIGHT_OCT32P", count, 2, kShorts);
        if (!r)
            throw gltf::LoadError(file, "feature table has NORMAL_UP_OCT32P without NORMAL_RIGHT_OCT32P");
        for (size_t i = 0; i < count; ++i) {
            up.push_back(DecodeOctahedron((*u)[i * 2], (*u)[i * 2 + 1], kQuantizedRange));
            right.push_back(DecodeOctahedron((*r)[i * 2], (*r)[i * 2 + 1], kQuantizedRange));
        }
        used.push_back("NORMAL_UP_OCT32P/NORMAL_RIGHT_OCT32P");
    }
}

// Starts from 1 on each axis and multiplies in whatever is present, so both properties combine:
// SCALE 2 with SCALE_NON_UNIFORM (1, 2, 3) gives (2, 4, 6).
std::vector<Vec3> Scales(const FeatureTable& table, size_t count, std::vector<std::string>& used)
{
    std::vector<Vec3> scales(count, Vec3{1, 1, 1});
    if (auto uniform = table.PerElement("SCALE", count, 1, kFloats)) {
        for (size_t i = 0; i < count; ++i)
            scales[i] = {(*uniform)[i], (*uniform)[i], (*uniform)[i]};
        used.push_back("SCALE");
    }
    if (auto axes = table.PerElement("SCALE_NON_UNIFORM", count, 3, kFloats)) {
        for (size_t i = 0; i < count; ++i)
            for (size_t c = 0; c < 3; ++c)
                scales[i][c] *= (*axes)[i * 3 + c];
        used.push_back("SCALE_NON_UNIFORM");
    }
    return scales;
}

// Instances are placed with ENU frames at their earth-centred positions.
bool EastNorthUpWanted(const FeatureTable& table)
{
    // A missing flag counts as false.
    const auto flag = table.Global("EAST_NORTH_UP", 1, ComponentType::UnsignedByte);
    return flag && (*flag)[0] != 0;
}

// The URI runs to the end of the tile and may be padded there with spaces or zero bytes. Only
// trailing ones are removed; padding alone leaves an empty string, which ReadInstancedModel
// refuses.
std::string UriText(ByteView rest)
{
    std::string uri = rest.Text();
    while (!uri.empty() && (uri.back() == ' ' || uri.back() == '\0'))
        uri.pop_back();
    return uri;
}

} // namespace

// Reads the header, then the tables, then builds one matrix per instance, and last takes the glTF
// from whatever follows the tables, as bytes or as a URI for the caller to resolve. `properties`
// gathers the names of the feature properties that were used, in the order they were read.
// Malformed input ends in a LoadError naming `file`.
InstancedModel ReadInstancedModel(ByteView bytes, const std::string& file, gltf::ReadBudget* budget)
{
    const ByteView tile = CheckTileHeader(bytes, "i3dm", kHeader, file);
    // The tables start after the gltfFormat word.
    const TableParts tables = SplitTables(tile, kHeader, ReadU32(tile.data + 12), ReadU32(tile.data + 16),
                                          ReadU32(tile.data + 20), ReadU32(tile.data + 24), file);
    const std::uint32_t gltfFormat = ReadU32(tile.data + 28);
    if (gltfFormat > 1)
        throw gltf::LoadError(file, "gltfFormat " + std::to_string(gltfFormat) + " is neither 0 (URI) nor 1 (embedded)");
    const FeatureTable features(file, tables.featureJson, tables.featureBody, budget);
    InstancedModel model;
    const auto length = features.Global("INSTANCES_LENGTH", 1, ComponentType::UnsignedInt);
    if (!length)
        throw gltf::LoadError(file, "feature table has no INSTANCES_LENGTH");
    const double count = (*length)[0];
    // Written as !(count >= 0) so that NaN is refused too. An instance's position takes at least 6
    // bytes of the body, so a count above the body's size cannot be true; refusing it here bounds
    // the cast and the allocations that follow.
    if (!(count >= 0) || count > double(tables.featureBody.size) || count != std::floor(count))
        throw gltf::LoadError(file, "INSTANCES_LENGTH " + std::to_string(count) +
                                        " is not a count the feature table's binary body could hold");
    model.count = static_cast<size_t>(count);
    // Charged to the budget before the arrays per instance are made.
    ChargeElements(budget, file, model.count, kBytesPerInstance, "instances");
    model.rtcCenter = RtcCenterOf(features);

    const std::vector<double> positions = Positions(features, model.count, file, model.properties);
    std::vector<Vec3> up, right;
    Orientations(features, model.count, file, up, right, model.properties);
    // An explicit orientation beats the flag: EAST_NORTH_UP counts only when Orientations filled
    // in nothing.
    const bool enu = up.empty() && EastNorthUpWanted(features);
    if (enu)
        model.properties.push_back("EAST_NORTH_UP");
    const std::vector<Vec3> scales = Scales(features, model.count, model.properties);
    const Vec3 rtc = model.rtcCenter.value_or(Vec3{0, 0, 0});
    model.transforms.reserve(model.count);
    // By default right is +X and up +Z, so the third column, right x up, is (0, -1, 0): the
    // model's +Z faces the tile's -Y.
    for (size_t i = 0; i < model.count; ++i) {
        // Without an orientation the model's up (+Y) is the tile's up (+Z).
        Vec3 r{1, 0, 0}, u{0, 0, 1};
        if (!up.empty()) {
            r = right[i];
            u = up[i];
        } else if (enu) {
            const Vec3 p = At(positions, i);
            Vec3 east, north, upward;
            // The frame depends on where on the earth the instance stands, so the RTC centre is
            // added for this step alone. The translation given to Placement stays relative to that
            // centre.
            EastNorthUp({p[0] + rtc[0], p[1] + rtc[1], p[2] + rtc[2]}, east, north, upward);
            // The model's up (+Y of its placement) points away from the earth.
            r = east;
            u = upward;
        }
        model.transforms.push_back(Placement(At(positions, i), r, u, scales[i]));
    }

    // Without BATCH_ID each instance is a feature of its own, so the batch table has one row per
    // instance.
    size_t featureCount = model.count;
    if (auto ids = features.PerElement("BATCH_ID", model.count, 1, kBatchIds)) {
        model.batchIds.assign(ids->begin(), ids->end());
        featureCount = model.batchIds.empty() ? 0 : *std::max_element(model.batchIds.begin(), model.batchIds.end()) + 1;
        model.properties.push_back("BATCH_ID");
    }
    model.batchTable = ReadBatchTable(file, tables.batchJson, tables.batchBody, featureCount, budget);
    model.embedded = gltfFormat == 1;
    if (tables.rest.size == 0)
        throw gltf::LoadError(file, "has no glTF after its tables");
    if (model.embedded)
        model.glb = tables.rest.Copy();
    else
        model.uri = UriText(tables.rest);
    // Reached when the bytes after the tables were nothing but padding.
    if (!model.embedded && model.uri.empty())
        throw gltf::LoadError(file, "gltfFormat 0 but the glTF URI is empty");
    return model;
}

} // namespace tiles
