#include "meshes/SubMeshMaterials.h"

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
    static WaitingNames waiting;
    return waiting;
}

bool AnyWaiting(const std::vector<Ogre::String>& names)
{
    for (const Ogre::String& name : names)
        if (!name.empty())
            return true;
    return false;
}

} // namespace

void KeepSubMeshMaterialNames(Ogre::Mesh& mesh, const std::vector<Ogre::String>& names)
{
    std::vector<Ogre::String> waiting(mesh.getNumSubMeshes());
    for (unsigned short i = 0; i < mesh.getNumSubMeshes() && i < names.size(); ++i)
        if (mesh.getSubMesh(i)->getMaterialName() != names[i])
            waiting[i] = names[i];
    if (AnyWaiting(waiting))
        Waiting()[mesh.getHandle()] = std::move(waiting);
    else
        Waiting().erase(mesh.getHandle());
}

void BindKeptSubMeshMaterials(Ogre::Mesh& mesh)
{
    auto found = Waiting().find(mesh.getHandle());
    if (found == Waiting().end())
        return;
    std::vector<Ogre::String>& names = found->second;
    for (unsigned short i = 0; i < mesh.getNumSubMeshes() && i < names.size(); ++i) {
        if (names[i].empty())
            continue;
        Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(
            names[i], Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
        if (!material)
            continue;
        mesh.getSubMesh(i)->setMaterial(material);
        names[i].clear();
    }
    if (!AnyWaiting(names))
        Waiting().erase(found);
}

Ogre::String SubMeshMaterialName(const Ogre::Mesh& mesh, unsigned short index)
{
    if (index >= mesh.getNumSubMeshes())
        return Ogre::String();
    auto found = Waiting().find(mesh.getHandle());
    if (found != Waiting().end() && index < found->second.size() && !found->second[index].empty())
        return found->second[index];
    return mesh.getSubMesh(index)->getMaterialName();
}

void ForgetSubMeshMaterialNames(const Ogre::Mesh& mesh)
{
    Waiting().erase(mesh.getHandle());
}
