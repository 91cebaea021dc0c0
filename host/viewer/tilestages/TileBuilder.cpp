#include "TileBuilder.h"

#include "FeatureTexture.h"

#include "stages/EngineHolding.h"
#include "stages/ExitCodes.h"
#include "stages/MaterialStage.h"
#include "stages/MeshStage.h"
#include "stages/NodeStage.h"
#include "gltf/Framing.h"
#include "gltf/ScenePose.h"
#include "gltf/SinglePrecision.h"
#include "gltf/Validate.h"
#include "prepare/InstancedNodes.h"
#include "prepare/RecordsFromModel.h"
#include "tiles/DialectEdits.h"
#include "tiles/EmbeddedGltf.h"
#include "tiles/ModelEdits.h"
#include "tiles/PointCloudModel.h"
#include "tiles/Selection.h"
#include "tiles/Tileset.h"

#include "VexaOgreAppGLTF/VexaOgreAppGLTF.h"

#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreTechnique.h>

#include <filesystem>

namespace tileview {

namespace {

gltf::Matrix RtcOf(const std::optional<tiles::Vec3>& centre)
{
    return centre ? gltf::Translation((*centre)[0], (*centre)[1], (*centre)[2]) : gltf::kIdentity;
}

// The program sets each point's size; the pass lets it (the render system
// then enables the program's point size) and holds the size for the rest.
void LetProgramSizePoints(const std::string& material, double size)
{
    Ogre::MaterialPtr m = Ogre::MaterialManager::getSingleton().getByName(material);
    if (!m || m->getNumTechniques() == 0 || m->getTechnique(0)->getNumPasses() == 0)
        return;
    Ogre::Pass* pass = m->getTechnique(0)->getPass(0);
    pass->setPointSize(static_cast<float>(size));
    pass->setPointAttenuation(true);
}

// Pixels per unit of view slope: a length at depth 1 covers this many pixels.
double DepthMultiplier(const prepare::ViewState& view)
{
    return view.height * view.projection[5] / 2;
}

// The library refuses a placement beyond single precision: then the tile's
// numbers are at fault, not the engine.
[[noreturn]] void RefusedPlacement(const std::string& tile, const gltf::Matrix& placement, const std::string& mesh)
{
    if (!gltf::FitsSinglePrecision(placement))
        throw viewer::ViewerError(viewer::kExitInput, tile + ": " + mesh +
                                                          " is placed by a transform beyond single precision, which "
                                                          "the library cannot place");
    throw viewer::ViewerError(viewer::kExitEngine, "the library placed no entity for " + mesh);
}

} // namespace

TileBuilder::Prepared& TileBuilder::Keep(gltf::Model model, const std::string& file, const TilePlace& place)
{
    // A file drawn again is named file@2, file@3 ...; each file keeps the
    // last number it reached, so that its n-th drawing is named at once
    // rather than after trying the n - 1 names before it.
    unsigned& drawing = m_drawingsOf[file];
    std::string stem;
    do {
        ++drawing;
        stem = drawing == 1 ? file : file + "@" + std::to_string(drawing);
    } while (!m_stems.insert(stem).second);
    m_names.emplace_back(stem);
    m_prepared.emplace_back();
    Prepared& prepared = m_prepared.back();
    prepared.model = std::move(model);
    prepared.names = &m_names.back();
    prepared.place = place;
    return prepared;
}

void TileBuilder::Add(const tiles::TileContent& content, const TilePlace& place)
{
    const size_t kept = m_prepared.size();
    if (content.batched)
        AddBatched(content, place);
    else if (content.instanced)
        AddInstanced(content, place);
    else if (content.points)
        AddPoints(content, place);
    if (m_prepared.size() > kept)
        ChargeHolding(m_prepared.back(), content.file);
    for (const tiles::TileContent& inner : content.inner)
        Add(inner, place);
}

// Styling finds the diffuse colour by the producer's semantic, which the
// dialect's edit then drops: the dialect comes last. Picking reads the batch
// id that styling passes on to the fragment shader.
void TileBuilder::PrepareShaders(Prepared& prepared, bool instanced)
{
    if (!StylesFor(m_options, prepared.place.layer).empty() || !m_options.picks.empty()) {
        tiles::PrepareForStyling(prepared.model, prepared.featureCount, instanced);
        prepared.styled = prepared.model.textures.Contains(tiles::kFeatureTextureId);
    }
    tiles::DeclareProducerDialect(prepared.model, prepared.model.path);
}

void TileBuilder::AddBatched(const tiles::TileContent& content, const TilePlace& place)
{
    const tiles::BatchedModel& b = *content.batched;
    Prepared& prepared = Keep(tiles::LoadGltfBytes(b.glb, content.file, place.Folder(), &m_budget), content.file, place);
    prepared.featureCount = b.batchLength;
    PrepareShaders(prepared, false);
    // After the shader edits, so that the instance attributes come last.
    prepare::PrepareInstancedNodes(prepared.model);
    // The glTF is Y up; the tile's frame is Z up, and a CESIUM_RTC centre
    // in the glTF is a place in the tile's frame, as RTC_CENTER is.
    const gltf::Matrix gltfCentre = RtcOf(prepared.model.rtcCenter);
    prepared.model.rtcCenter.reset();
    prepared.base = gltf::Multiply(gltf::Multiply(gltf::Multiply(place.toViewer, RtcOf(b.rtcCenter)), gltfCentre),
                                   tiles::kYUpToZUp);
}

void TileBuilder::AddInstanced(const tiles::TileContent& content, const TilePlace& place)
{
    const tiles::InstancedModel& m = *content.instanced;
    gltf::Model loaded;
    if (m.embedded) {
        loaded = tiles::LoadGltfBytes(m.glb, content.file, place.Folder(), &m_budget);
    } else {
        // The glTF named by URI, beside the tile and inside the tileset's folder.
        tiles::Tileset where;
        where.file = content.file;
        where.folder = place.rootFolder;
        const std::string relative = place.tileFolder.empty() ? m.uri : place.tileFolder + "/" + m.uri;
        const tiles::Bytes bytes = tiles::ReadTilesetFile(where, relative, "glTF of " + content.file, &m_budget);
        loaded = tiles::LoadGltfBytes(bytes, content.file + " (" + m.uri + ")",
                                      (std::filesystem::path(place.rootFolder) / relative).parent_path().string(),
                                      &m_budget);
    }
    Prepared& prepared = Keep(std::move(loaded), content.file, place);
    tiles::PrepareForInstancing(prepared.model, content.file);
    prepared.featureCount = m.batchTable.featureCount;
    PrepareShaders(prepared, true);
    prepared.instanced = true;
    prepared.instances.transforms = m.transforms;
    prepared.instances.batchIds = m.batchIds;
    prepared.base = gltf::Multiply(place.toViewer, RtcOf(m.rtcCenter));
}

void TileBuilder::AddPoints(const tiles::TileContent& content, const TilePlace& place)
{
    const tiles::PointCloud& cloud = *content.points;
    if (cloud.count == 0)
        return;
    Prepared& prepared = Keep(tiles::PointCloudModel(cloud, content.file), content.file, place);
    gltf::ValidateModel(prepared.model);
    prepared.featureCount = cloud.batchLength;
    PrepareShaders(prepared, false);
    prepared.points = true;
    prepared.pointSpacing = place.geometricError > 0 ? place.geometricError : tiles::PointSpacing(cloud);
    prepared.base = gltf::Multiply(place.toViewer, RtcOf(cloud.rtcCenter));
}

// Until they are built every tile's model is kept, and once built the
// engine holds its objects to the frame: both count against --max-bytes
// before the tile goes further.
void TileBuilder::ChargeHolding(const Prepared& prepared, const std::string& file)
{
    viewer::EngineObjects objects = viewer::ObjectsOf(prepared.model);
    objects.layers = 1; // the tile's
    objects.keptModels = 1; // its instances are counted where they are read
    viewer::ChargeEngineObjects(m_budget, file, objects);
}

std::vector<gltf::Vector3> TileBuilder::Outline() const
{
    std::vector<gltf::Vector3> out;
    for (const Prepared& p : m_prepared) {
        const gltf::ScenePose pose = gltf::PoseScene(p.model, std::nullopt);
        const std::vector<gltf::Vector3> points = gltf::FramePoints(p.model, pose.placed, pose.worlds);
        if (!p.instanced) {
            for (const gltf::Vector3& point : points)
                out.push_back(gltf::TransformPoint(p.base, point));
            continue;
        }
        for (const gltf::Matrix& instance : p.instances.transforms) {
            const gltf::Matrix m = gltf::Multiply(p.base, instance);
            for (const gltf::Vector3& point : points)
                out.push_back(gltf::TransformPoint(m, point));
        }
    }
    return out;
}

// As the era's client drew them: a point covers the tile's geometric error
// (or its cloud's spacing) at its depth, up to the screen-space error that
// refines tiles; --point-size fixes the size instead.
void TileBuilder::SizePoints(Prepared& p, const prepare::ViewState& view)
{
    const bool fixed = m_options.pointSize > 0;
    p.pointSize = fixed ? m_options.pointSize : m_options.maxScreenSpaceError;
    tiles::SetPointSizes(p.model, fixed ? 0.0 : p.pointSpacing * DepthMultiplier(view), p.pointSize);
}

void TileBuilder::BuildAll(const prepare::ViewState& view, viewer::EngineMessages* messages)
{
    for (Prepared& p : m_prepared)
        Build(p, view, messages);
}

void TileBuilder::Build(Prepared& p, const prepare::ViewState& view, viewer::EngineMessages* messages)
{
    const viewer::Names& names = *p.names;
    for (const std::string& what : p.model.unsupported)
        m_notes.Unsupported(what);
    for (const std::string& reading : p.model.lenient)
        m_notes.Say("read leniently: " + reading);
    const std::vector<viewer::FeatureStyle> styles = StylesFor(m_options, p.place.layer);
    NoteStylesWithoutFeature(p.place.layer, p.featureCount, styles, m_notes);
    if (p.styled)
        CreateFeatureTexture(names.Texture(tiles::kFeatureTextureId), p.featureCount, styles);
    if (p.points)
        SizePoints(p, view);
    const gltf::ScenePose pose = gltf::PoseScene(p.model, std::nullopt);
    // The uniforms the host computes see each node where the tile puts it.
    const viewer::UniformContext context{pose, view, p.base, p.instanced};
    viewer::MaterialStage materials(p.model, names, m_notes, context,
                                    viewer::ImageLimits{m_options.maxTextureSize, &m_budget}, messages);
    if (p.instanced) {
        const BuiltCounts built = BuildInstancedModel(p.model, names, m_notes, materials, pose, p.instances, p.base,
                                                      p.place.layer, m_objectId);
        m_counts.entities += built.entities;
        m_counts.subMeshes += built.subMeshes;
        return;
    }
    viewer::MeshStage meshes(p.model, names, m_notes, materials);
    for (const gltf::PlacedNode& placed : pose.placed) {
        for (const std::string& meshId : placed.node->meshes) {
            const std::string& meshName = meshes.Ensure(meshId, placed);
            if (meshName.empty())
                continue;
            CString entityName;
            const gltf::Matrix placement = gltf::Multiply(p.base, placed.world);
            if (!CCreateGLTFObj::CreateEntity(AcGePoint3d(), CString(meshName), CString(p.place.layer),
                                              CString(names.Stem() + "/" + placed.uniqueName + "/" + meshId),
                                              prepare::ToAcGe(placement), m_objectId++, 1.0, false, entityName,
                                              viewer::InstanceCount(*placed.node)))
                RefusedPlacement(p.place.layer, placement, meshName);
            ++m_counts.entities;
        }
    }
    m_counts.subMeshes += meshes.SubMeshCount();
    if (p.points)
        LetProgramSizePoints(names.Material(tiles::kPointMaterialId), p.pointSize);
}

} // namespace tileview
