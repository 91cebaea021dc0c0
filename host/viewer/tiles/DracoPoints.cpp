/*
 * Decodes the Draco bitstream of a point cloud tile into feature properties and batch table
 * properties. The feature table's extension locates the bitstream and maps names to attribute ids;
 * the batch table's extension maps further names to attributes of the same decoded cloud. Sizes
 * are checked and charged to the budget ahead of the allocations they stand for, so the order of
 * the steps matters. Decoded values pass through doubles, with a flag that remembers whether they
 * were integers.
 */
#include "DracoPoints.h"

#include "DracoStreamSize.h"

#include "gltf/JsonTreeCost.h"

#include <draco/compression/decode.h>

#include <algorithm>
#include <cmath>

namespace tiles {

namespace {

// The result points into `table`, so the table must outlive it. Null means the extension is
// absent, which is no error.
const gltf::Json* ExtensionOf(const gltf::Json& table)
{
    const auto extensions = table.find("extensions");
    if (extensions == table.end() || !extensions->is_object())
        return nullptr;
    const auto draco = extensions->find(kDracoPointExtension);
    return draco == extensions->end() ? nullptr : &*draco;
}

// name -> Draco attribute id, as the extension's "properties" say.
std::map<std::string, std::uint32_t> AttributeIds(const gltf::Json& extension, const std::string& file,
                                                  const std::string& table)
{
    const auto properties = extension.is_object() ? extension.find("properties") : extension.end();
    if (properties == extension.end() || !properties->is_object())
        throw gltf::LoadError(file, table + ": " + kDracoPointExtension + " has no \"properties\" object");
    std::map<std::string, std::uint32_t> ids;
    for (auto it = properties->begin(); it != properties->end(); ++it) {
        // Negative and fractional ids fail the first test. The range test has to come before the
        // cast, which would otherwise turn 4294967296 into id 0.
        if (!it->is_number_unsigned() || it->get<std::uint64_t>() > 0xFFFFFFFFu)
            throw gltf::LoadError(file, table + ": " + kDracoPointExtension + " property \"" + it.key() +
                                            "\" is not a Draco attribute id");
        ids[it.key()] = static_cast<std::uint32_t>(it->get<std::uint64_t>());
    }
    return ids;
}

// The bitstream's bytes inside the feature table's body.
ByteView BitstreamOf(const gltf::Json& extension, ByteView featureBody, const std::string& file)
{
    const auto offset = extension.find("byteOffset");
    const auto length = extension.find("byteLength");
    if (offset == extension.end() || length == extension.end() || !offset->is_number_unsigned() ||
        !length->is_number_unsigned())
        throw gltf::LoadError(file, std::string("feature table: ") + kDracoPointExtension +
                                        " needs a byteOffset and a byteLength");
    return SliceOf(featureBody, offset->get<std::uint64_t>(), length->get<std::uint64_t>(), file,
                   std::string("feature table: the ") + kDracoPointExtension + " bitstream");
}

// Integers as they are stored (a normalised attribute is not scaled to 0..1),
// floats as they decode.
DecodedProperty ReadAttribute(const draco::PointCloud& cloud, const draco::PointAttribute& attribute)
{
    DecodedProperty out;
    out.components = static_cast<size_t>(attribute.num_components());
    out.values.reserve(out.components * cloud.num_points());
    // Every Draco type other than the two float types counts as integral and is converted through
    // a 64-bit integer.
    const bool integral = attribute.data_type() != draco::DT_FLOAT32 && attribute.data_type() != draco::DT_FLOAT64;
    out.integral = integral;
    std::int64_t whole[4] = {0, 0, 0, 0};
    double real[4] = {0, 0, 0, 0};
    // The two buffers above hold four numbers, so components past the fourth are dropped.
    const int8_t n = static_cast<int8_t>(std::min<size_t>(out.components, 4));
    for (draco::PointIndex p(0); p < cloud.num_points(); ++p) {
        // Points may share a stored value, so each point's index is mapped to its value's index;
        // walking the stored values directly could give fewer rows, in another order.
        const draco::AttributeValueIndex at = attribute.mapped_index(p);
        if (integral)
            attribute.ConvertValue<std::int64_t>(at, n, whole);
        else
            attribute.ConvertValue<double>(at, n, real);
        for (int c = 0; c < n; ++c)
            out.values.push_back(integral ? double(whole[c]) : real[c]);
    }
    // Set to what was really written, so that values.size() / components is the number of points.
    // An attribute of 6 components over 10 points leaves 40 values and components 4, hence 10
    // rows.
    out.components = size_t(n);
    return out;
}

// Each property is its own copy, however many name one attribute.
DecodedProperty Decoded(const draco::PointCloud& cloud, const std::string& name, std::uint32_t id,
                        const std::string& file, gltf::ReadBudget* budget)
{
    const draco::PointAttribute* attribute = cloud.GetAttributeByUniqueId(id);
    if (!attribute || attribute->num_components() < 1)
        throw gltf::LoadError(file, std::string("the ") + kDracoPointExtension + " bitstream has no attribute " +
                                        std::to_string(id) + " for " + name);
    // Charged before ReadAttribute allocates, with the same limit of four components: 1000 points
    // of 3 components cost 1000 * 3 * 8 = 24000 bytes.
    if (budget)
        budget->Take(std::uint64_t(cloud.num_points()) * std::uint64_t(std::min<int>(attribute->num_components(), 4)) *
                         sizeof(double),
                     file, std::string("the ") + kDracoPointExtension + " attribute for " + name + " (decoded)");
    DecodedProperty property = ReadAttribute(cloud, *attribute);
    for (double v : property.values)
        if (!std::isfinite(v))
            throw gltf::LoadError(file, std::string("the ") + kDracoPointExtension + " attribute for " + name +
                                            " holds a number that is not finite");
    return property;
}

gltf::Json AsJson(double value, bool integral)
{
    // Keeps an integer attribute an integer in JSON, so 7 does not become 7.0.
    return integral ? gltf::Json(static_cast<std::int64_t>(value)) : gltf::Json(value);
}

BatchProperty AsBatchProperty(const std::string& name, const DecodedProperty& decoded, const std::string& file,
                              gltf::ReadBudget* budget)
{
    // The division relies on Decoded having refused attributes with no components.
    const std::uint64_t rows = decoded.values.size() / decoded.components;
    if (budget)
        budget->Take(rows * (decoded.components > 1 ? decoded.components + 1 : 1) * gltf::kBytesPerJsonValue, file,
                     "batch table property \"" + name + "\" (" + kDracoPointExtension + ", decoded)");
    BatchProperty out;
    out.name = name;
    out.values.reserve(decoded.values.size() / decoded.components);
    // Values lie point after point, so each step passes over one row. A single component becomes a
    // plain number, more become an array.
    for (size_t i = 0; i < decoded.values.size(); i += decoded.components) {
        if (decoded.components == 1) {
            out.values.push_back(AsJson(decoded.values[i], decoded.integral));
            continue;
        }
        gltf::Json row = gltf::Json::array();
        for (size_t c = 0; c < decoded.components; ++c)
            row.push_back(AsJson(decoded.values[i + c], decoded.integral));
        out.values.push_back(std::move(row));
    }
    return out;
}

// The bitstream's stated points must be the tile's, and what they decode
// to must fit the budget, before the decoder allocates it.
void CheckStatedSize(ByteView bitstream, size_t count, const std::string& file, gltf::ReadBudget* budget)
{
    const std::optional<DracoStreamSize> size = SizeOfDracoPoints(bitstream);
    // When the size cannot be told from the bitstream nothing is charged here, and the point count
    // is compared only after decoding.
    if (!size)
        return;
    if (size->points != count)
        throw gltf::LoadError(file, std::string("the ") + kDracoPointExtension + " bitstream holds " +
                                        std::to_string(size->points) + " points, POINTS_LENGTH says " +
                                        std::to_string(count));
    if (budget)
        budget->Take(size->points * size->bytesPerPoint, file,
                     std::string("the ") + kDracoPointExtension + " bitstream (" + std::to_string(size->points) +
                         " points, decoded)");
}

} // namespace

std::optional<DracoPointProperties> DecodeDracoPoints(const FeatureTable& features, ByteView featureBody,
                                                      ByteView batchJson, size_t count, const std::string& file,
                                                      gltf::ReadBudget* budget)
{
    // A table without the extension gives nullopt, which a caller can tell from a bitstream that
    // was decoded but had no properties named.
    const gltf::Json* extension = ExtensionOf(features.Json());
    if (!extension)
        return std::nullopt;
    const std::map<std::string, std::uint32_t> featureIds = AttributeIds(*extension, file, "feature table");
    const ByteView bitstream = BitstreamOf(*extension, featureBody, file);
    // Has to run before the decoder, which allocates whatever the bitstream states.
    CheckStatedSize(bitstream, count, file, budget);
    draco::DecoderBuffer buffer;
    // The decoder's buffer refers to these bytes without copying them, so the feature table's body
    // must stay alive until decoding is done.
    buffer.Init(reinterpret_cast<const char*>(bitstream.data), bitstream.size);
    draco::Decoder decoder;
    auto decoded = decoder.DecodePointCloudFromBuffer(&buffer);
    if (!decoded.ok() || !decoded.value())
        throw gltf::LoadError(file, std::string("the ") + kDracoPointExtension + " bitstream does not decode (" +
                                        decoded.status().error_msg_string() + ")");
    const draco::PointCloud& cloud = *decoded.value();
    // Repeated on the decoded cloud because CheckStatedSize may have had no stated size to
    // compare. From here on, every property has exactly `count` rows.
    if (cloud.num_points() != count)
        throw gltf::LoadError(file, std::string("the ") + kDracoPointExtension + " bitstream holds " +
                                        std::to_string(cloud.num_points()) + " points, POINTS_LENGTH says " +
                                        std::to_string(count));
    DracoPointProperties out;
    for (const auto& [name, id] : featureIds)
        out.features[name] = Decoded(cloud, name, id, file, budget);
    // Parsed here for the extension, then again with the table: each tree is charged.
    const gltf::Json batchTable = ParseTableJson(file, batchJson, "batch table", budget);
    // The extension found here points into batchTable, which is why the parsed tree is kept in a
    // local. Ids are looked up in the cloud already decoded, so the batch table needs no bitstream
    // of its own.
    if (const gltf::Json* batchExtension = ExtensionOf(batchTable))
        for (const auto& [name, id] : AttributeIds(*batchExtension, file, "batch table"))
            out.batch.push_back(AsBatchProperty(name, Decoded(cloud, name, id, file, budget), file, budget));
    return out;
}

} // namespace tiles
