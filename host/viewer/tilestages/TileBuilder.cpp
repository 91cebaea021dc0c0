#include "TileBuilder.h"

#include "ClassStyles.h"
#include "FeatureTexture.h"
#include "TileKind.h"
#include "TileKinds.h"

#include "stages/EngineHolding.h"

#include "gltf/Loader.h"
#include "gltf/Validate.h"
#include "prepare/InstancedNodes.h"
#include "tiles/DialectEdits.h"
#include "tiles/ModelEdits.h"
#include "tiles/PointCloudModel.h"
#include "tiles/Selection.h"
#include "tiles/Tileset.h"

#include <filesystem>

namespace tileview {

namespace {

gltf::Matrix RtcOf(const std::optional<tiles::Vec3>& centre)
{
    return centre ? gltf::Translation((*centre)[0], (*centre)[1], (*centre)[2]) : gltf::kIdentity;
}

// Styling edits a model only where it has something to style.
bool Styled(const viewer::SceneModel& m)
{
    return m.model.textures.Contains(tiles::kFeatureTextureId);
}

} // namespace

viewer::SceneModel& TileBuilder::Keep(gltf::Model model, const std::string& file, const TilePlace& place,
                                      const gltf::Matrix& base)
{
    viewer::SceneModel& m = m_models.emplace_back(std::move(model), m_stems.Take(file));
    m.layer = place.layer;
    m.base = base;
    return m;
}

void TileBuilder::Add(const tiles::TileContent& content, const TilePlace& place)
{
    const size_t kept = m_models.size();
    KindOf(content)->AddTo(*this, place);
    // A composite's inner tiles were charged as each was added.
    if (m_models.size() > kept && !m_models.back().charged)
        ChargeHolding(m_models.back(), content.file);
}

// Styling finds the diffuse colour by the producer's semantic, which the
// dialect's edit then drops: the dialect comes last. Picking reads the batch
// id that styling passes on to the fragment shader (so does a click in the
// window).
std::vector<viewer::FeatureStyle> TileBuilder::PrepareShaders(viewer::SceneModel& m, size_t featureCount,
                                                              const tiles::BatchTable& table, bool instanced)
{
    std::vector<viewer::FeatureStyle> styles = ExpandClassStyles(StylesFor(m_options, m.layer), table);
    if (!styles.empty() || !m_options.picks.empty() || m_options.window || m_options.pickFeatures)
        tiles::PrepareForStyling(m.model, featureCount, instanced);
    tiles::DeclareProducerDialect(m.model, m.model.path);
    return styles;
}

void TileBuilder::AddBatched(const tiles::TileContent& content, const TilePlace& place)
{
    const tiles::BatchedModel& b = *content.batched;
    gltf::Model model = gltf::LoadModelFromBytes(b.glb, content.file, place.Folder(), m_budget, m_options.time);
    // The glTF is Y up; the tile's frame is Z up, and a CESIUM_RTC centre
    // in the glTF is a place in the tile's frame, as RTC_CENTER is.
    const gltf::Matrix gltfCentre = RtcOf(model.rtcCenter);
    model.rtcCenter.reset();
    viewer::SceneModel& m =
        Keep(std::move(model), content.file, place,
             gltf::Multiply(gltf::Multiply(gltf::Multiply(place.toViewer, RtcOf(b.rtcCenter)), gltfCentre),
                            tiles::kYUpToZUp));
    std::vector<viewer::FeatureStyle> styles = PrepareShaders(m, b.batchLength, b.batchTable, false);
    // After the shader edits, so that the instance attributes come last.
    prepare::PrepareInstancedNodes(m.model);
    m.kind = std::make_shared<BatchedKind>(b.batchLength, std::move(styles), Styled(m));
    m.batchTable = std::make_shared<const tiles::BatchTable>(b.batchTable);
}

// Until they are built every tile's model is kept, and once built the
// engine holds its objects to the frame: both count against --max-bytes
// before the tile goes further.
void TileBuilder::ChargeHolding(viewer::SceneModel& m, const std::string& file)
{
    viewer::EngineObjects objects = viewer::ObjectsOf(m.model);
    objects.layers = 1;     // the tile's
    objects.keptModels = 1; // its instances are counted where they are read
    viewer::ChargeEngineObjects(*m_budget, file, objects);
    m.charged = true;
}

gltf::Model TileBuilder::ReadInstancedGltf(const tiles::TileContent& content, const TilePlace& place)
{
    const tiles::InstancedModel& i = *content.instanced;
    if (i.embedded)
        return gltf::LoadModelFromBytes(i.glb, content.file, place.Folder(), m_budget, m_options.time);
    // The glTF named by URI, beside the tile and inside the tileset's folder.
    const std::string relative =
        place.tileFolder.empty() || gltf::HasUriScheme(i.uri) ? i.uri : place.tileFolder + "/" + i.uri;
    const tiles::Bytes bytes = tiles::ReadContent(*place.source, relative, content.file, "glTF of " + content.file, m_budget);
    const std::string folder = gltf::HasUriScheme(relative) ? relative.substr(0, relative.rfind('/'))
                                                            : (std::filesystem::path(place.rootFolder) / relative).parent_path().string();
    return gltf::LoadModelFromBytes(bytes, content.file + " (" + i.uri + ")", folder, m_budget, m_options.time);
}

void TileBuilder::AddInstanced(const tiles::TileContent& content, const TilePlace& place)
{
    const tiles::InstancedModel& i = *content.instanced;
    viewer::SceneModel& m = Keep(ReadInstancedGltf(content, place), content.file, place,
                                 gltf::Multiply(place.toViewer, RtcOf(i.rtcCenter)));
    tiles::PrepareForInstancing(m.model, content.file);
    const size_t features = i.batchTable.featureCount;
    std::vector<viewer::FeatureStyle> styles = PrepareShaders(m, features, i.batchTable, true);
    m.kind = std::make_shared<InstancedKind>(features, std::move(styles), Styled(m), i.batchIds);
    m.batchTable = std::make_shared<const tiles::BatchTable>(i.batchTable);
    m.instances = i.transforms;
    m.instanceFeatures = i.batchIds;
}

void TileBuilder::AddPoints(const tiles::TileContent& content, const TilePlace& place)
{
    const tiles::PointCloud& cloud = *content.points;
    if (cloud.count == 0)
        return;
    viewer::SceneModel& m = Keep(tiles::PointCloudModel(cloud, content.file), content.file, place,
                                 gltf::Multiply(place.toViewer, RtcOf(cloud.rtcCenter)));
    gltf::ValidateModel(m.model);
    std::vector<viewer::FeatureStyle> styles = PrepareShaders(m, cloud.batchLength, cloud.batchTable, false);
    const double spacing = place.geometricError > 0 ? place.geometricError : tiles::PointSpacing(cloud);
    m.kind = std::make_shared<PointsKind>(cloud.batchLength, std::move(styles), Styled(m), m_options.pointSize, spacing,
                                          m_options.maxScreenSpaceError);
    m.batchTable = std::make_shared<const tiles::BatchTable>(cloud.batchTable);
}

} // namespace tileview
