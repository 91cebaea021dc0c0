// Assembling a mesh resource from sub-meshes: BeginMesh, CreateSubMesh any
// number of times, EndMesh. One mesh is under construction at a time for the
// whole library; its sections collect on an unattached manual object.
#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include "frame/EngineString.h"
#include "frame/ModuleState.h"
#include "frame/SceneContext.h"
#include "meshes/ManualSection.h"
#include "meshes/SubMeshMaterials.h"

#include <OgreManualObject.h>
#include <OgreMesh.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>

namespace {

using PendingMesh = PendingMeshRecord;

PendingMesh& Pending()
{
    return GetModuleState().pendingMesh;
}

bool IsBuilding(const PendingMesh& pending)
{
    return !pending.name.IsEmpty() && pending.object;
}

enum class ObjectState {
    Alive,       // the context's scene manager still holds it
    Unreachable, // no scene manager in the context to ask
    Gone,        // destroyed with the scene, or its scene manager replaced
};

ObjectState PendingObjectState(const PendingMesh& pending)
{
    Ogre::SceneManager* scene = ContextSceneManager();
    if (!scene)
        return ObjectState::Unreachable;
    if (!pending.object || scene != pending.scene || !scene->hasManualObject(pending.objectName))
        return ObjectState::Gone;
    return scene->getManualObject(pending.objectName) == pending.object ? ObjectState::Alive : ObjectState::Gone;
}

// A mesh left unfinished by a new BeginMesh would otherwise stay in the scene
// manager, unreferenced, for the life of the scene.
void DestroyAbandonedObject(PendingMesh& pending)
{
    if (PendingObjectState(pending) == ObjectState::Alive)
        pending.scene->destroyManualObject(pending.object);
    pending = PendingMesh();
}

void AddSection(PendingMesh& pending, const PositionDataArray& vertices, const IndexArray& indices,
                const AcGePoint3d& basePoint, const CString& materialName)
{
    // The engine drops a section without vertices; only sections it keeps
    // become sub-meshes.
    const size_t before = pending.object->getSections().size();
    WriteManualSection(pending.object, vertices, indices, basePoint, materialName);
    if (pending.object->getSections().size() > before)
        pending.materials.push_back(ToEngine(materialName));
}

} // namespace

void CCreateGLTFObj::BeginMesh(const CString& meshName)
{
    PendingMesh& pending = Pending();
    DestroyAbandonedObject(pending);
    // Without a scene manager nothing can collect the sections: the form
    // stays idle, as if no mesh had been begun.
    Ogre::SceneManager* scene = ContextSceneManager();
    if (!scene)
        return;
    pending.name = meshName;
    pending.object = scene->createManualObject();
    pending.scene = scene;
    pending.objectName = pending.object->getName();
}

bool CCreateGLTFObj::CreateSubMesh(const PositionDataArray& vertices, const IndexArray& indices,
                                   const AcGePoint3d& basePoint, const CString& materialName)
{
    PendingMesh& pending = Pending();
    if (!IsBuilding(pending) || !IsSoundSection(vertices, indices, basePoint))
        return false;
    switch (PendingObjectState(pending)) {
    case ObjectState::Alive:
        AddSection(pending, vertices, indices, basePoint, materialName);
        return true;
    case ObjectState::Unreachable:
        return false;
    case ObjectState::Gone:
        pending = PendingMesh();
        return false;
    }
    return false;
}

void CCreateGLTFObj::EndMesh()
{
    PendingMesh& pending = Pending();
    if (!IsBuilding(pending))
        return;
    switch (PendingObjectState(pending)) {
    case ObjectState::Alive:
        break;
    case ObjectState::Unreachable:
        // Kept: the mesh can still be finished once the context is back.
        return;
    case ObjectState::Gone:
        pending = PendingMesh();
        return;
    }
    // An engine exception (a mesh of that name exists already) leaves the
    // state as it is, so that a later EndMesh tries again.
    Ogre::MeshPtr mesh = pending.object->convertToMesh(ToEngine(pending.name),
                                                       Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    KeepSubMeshMaterialNames(*mesh, pending.materials);
    pending.scene->destroyManualObject(pending.object);
    pending = PendingMesh();
}
