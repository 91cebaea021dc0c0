#include "frame/ModuleState.h"

#include <OgreMeshManager.h>

ModuleState::~ModuleState()
{
    // A host that unloads the library while its engine lives must not keep
    // calling into unloaded code, nor keep meshes the library made.
    ReleaseEngineBound();
}

void ModuleState::ReleaseEngineBound()
{
    drawHooks.Release();
    for (const auto& material : windowBindings)
        for (const WindowBinding& binding : material.second)
            binding.writtenFrame = WindowBinding::kNotWritten;
    // The nodes go with the host's scene; a place not remembered is searched for.
    childPositions.clear();
    // The unfinished builder goes too: it would otherwise keep its mesh past
    // the engine.
    if (Ogre::MeshManager::getSingletonPtr())
        meshBuilders.reset();
    else
        (void)meshBuilders.release(); // their meshes went with the engine's managers
}

bool ModuleState::HoldsEngineBound() const
{
    return meshBuilders || !drawHooks.Empty();
}

void ModuleState::ForgetMeshBuilder(const CString& meshName)
{
    if (meshBuilders)
        meshBuilders->RemoveBuilder(meshName);
}

ModuleState& GetModuleState()
{
    static ModuleState state;
    return state;
}
