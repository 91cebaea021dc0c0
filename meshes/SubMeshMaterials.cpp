/*
 * Keeps material names that the engine would drop, in a map in the module state keyed by mesh
 * handle. Naming or checking a sub-mesh compares the name it ended up with against the one asked
 * for and records a mismatch. Binding later looks each recorded name up and clears those it could
 * bind. A mesh has an entry only while at least one of its names waits, so a missing entry means
 * nothing is left to do.
 */
#include "meshes/SubMeshMaterials.h"

#include "frame/ModuleState.h"

#include <OgreMaterialManager.h>
#include <OgreMesh.h>
#include <OgreSubMesh.h>

#include <map>

namespace {

// Per mesh handle (never reused by the engine, unlike names), the waiting
// name of each sub-mesh; an empty entry waits for nothing.
using WaitingNames = std::map<Ogre::ResourceHandle, std::vector<Ogre::String>>;

WaitingNames& Waiting()
{
    return GetModuleState().waitingMaterialNames;
}

bool AnyWaiting(const std::vector<Ogre::String>& names)
{
    for (const Ogre::String& name : names)
        if (!name.empty())
            return true;
    return false;
}

// Sets or clears the waiting name of one sub-mesh.
void SetWaiting(const Ogre::Mesh& mesh, unsigned short index, const Ogre::String& name)
{
    auto found = Waiting().find(mesh.getHandle());
    if (found == Waiting().end()) {
        // Clearing a name that was never recorded must not create an entry.
        if (name.empty())
            return;
        found = Waiting().emplace(mesh.getHandle(), std::vector<Ogre::String>()).first;
    }
    std::vector<Ogre::String>& names = found->second;
    // Sub-meshes may be named in any order: index 2 on an empty list makes three entries, the
    // first two empty and so waiting for nothing.
    if (names.size() <= index)
        names.resize(index + 1u);
    names[index] = name;
    // The entry goes with its last waiting name; `names` refers into it and is not used
    // afterwards.
    if (!AnyWaiting(names))
        Waiting().erase(found);
}

void KeepIfDropped(const Ogre::Mesh& mesh, unsigned short index, const Ogre::String& name)
{
    // The engine reports failure only through the result: a dropped name leaves the sub-mesh with
    // another material's name.
    const bool bound = mesh.getSubMesh(index)->getMaterialName() == name;
    SetWaiting(mesh, index, bound ? Ogre::String() : name);
}

} // namespace

void NameSubMeshMaterial(Ogre::Mesh& mesh, unsigned short index, const Ogre::String& name)
{
    mesh.getSubMesh(index)->setMaterialName(name, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    KeepIfDropped(mesh, index, name);
}

void KeepSubMeshMaterialNames(Ogre::Mesh& mesh, const std::vector<Ogre::String>& names)
{
    for (unsigned short i = 0; i < mesh.getNumSubMeshes() && i < names.size(); ++i)
        KeepIfDropped(mesh, i, names[i]);
}

void BindKeptSubMeshMaterials(Ogre::Mesh& mesh)
{
    auto found = Waiting().find(mesh.getHandle());
    if (found == Waiting().end())
        return;
    // A copy, because SetWaiting below empties entries of the stored list and erases it with the
    // last one, which would leave a reference dangling in mid-loop.
    const std::vector<Ogre::String> names = found->second;
    for (unsigned short i = 0; i < mesh.getNumSubMeshes() && i < names.size(); ++i) {
        if (names[i].empty())
            continue;
        Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(
            names[i], Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
        // Still not created: the name stays kept for the next call.
        if (!material)
            continue;
        mesh.getSubMesh(i)->setMaterial(material);
        SetWaiting(mesh, i, Ogre::String());
    }
}

Ogre::String SubMeshMaterialName(const Ogre::Mesh& mesh, unsigned short index)
{
    if (index >= mesh.getNumSubMeshes())
        return Ogre::String();
    auto found = Waiting().find(mesh.getHandle());
    // A waiting name comes first, since the sub-mesh itself would report the material it was given
    // instead.
    if (found != Waiting().end() && index < found->second.size() && !found->second[index].empty())
        return found->second[index];
    return mesh.getSubMesh(index)->getMaterialName();
}

void ForgetSubMeshMaterialNames(const Ogre::Mesh& mesh)
{
    Waiting().erase(mesh.getHandle());
}
