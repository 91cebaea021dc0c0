#include "TileKinds.h"

#include "FeatureTexture.h"

#include "tiles/ModelEdits.h"
#include "tiles/PointCloudModel.h"

#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreTechnique.h>

namespace tileview {

namespace {

// Pixels per unit of view slope: a length at depth 1 covers this many pixels.
double DepthMultiplier(const prepare::ViewState& view)
{
    return view.height * view.projection[5] / 2;
}

} // namespace

void BatchedKind::BeforeMaterials(viewer::SceneModel& m, const prepare::ViewState&, viewer::Notes& notes)
{
    NoteStylesWithoutFeature(m.layer, m_featureCount, m_styles, notes);
    if (m_styled)
        CreateFeatureTexture(m.names.Texture(tiles::kFeatureTextureId), m_featureCount, m_styles);
}

bool InstancedKind::PlaceEntities(viewer::SceneModel& m, viewer::MaterialStage& materials, viewer::Notes& notes,
                                  unsigned& objectId, viewer::BuiltCounts& counts)
{
    const BuiltCounts built = BuildInstancedModel(m.model, m.names, notes, materials, *m.pose,
                                                  InstancePlacements{m.instances, m_batchIds}, m.base, m.layer, objectId);
    counts.entities += built.entities;
    counts.subMeshes += built.subMeshes;
    return true;
}

// As the era's client drew them: a point covers the tile's geometric error
// (or its cloud's spacing) at its depth, up to the screen-space error that
// refines tiles; --point-size fixes the size instead.
void PointsKind::BeforeMaterials(viewer::SceneModel& m, const prepare::ViewState& view, viewer::Notes& notes)
{
    BatchedKind::BeforeMaterials(m, view, notes);
    tiles::SetPointSizes(m.model, m_fixedSize > 0 ? 0.0 : m_spacing * DepthMultiplier(view), PointSize());
}

// The program sets each point's size; the pass lets it (the render system
// then enables the program's point size) and holds the size for the rest.
void PointsKind::AfterBuild(const viewer::SceneModel& m)
{
    Ogre::MaterialPtr material =
        Ogre::MaterialManager::getSingleton().getByName(m.names.Material(tiles::kPointMaterialId));
    if (!material || material->getNumTechniques() == 0 || material->getTechnique(0)->getNumPasses() == 0)
        return;
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    pass->setPointSize(static_cast<float>(PointSize()));
    pass->setPointAttenuation(true);
}

} // namespace tileview
