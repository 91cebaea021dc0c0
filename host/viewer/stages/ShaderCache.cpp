#include "ShaderCache.h"

#include "ExitCodes.h"

#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include <OgreDataStream.h>
#include <OgreGpuProgramManager.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>

namespace viewer {

namespace {

const char* const kEngineFileName = "engine-microcode.cache";

} // namespace

ShaderCache::ShaderCache(std::string folder) : m_folder(std::move(folder)) {}

std::string ShaderCache::EngineFile() const
{
    return (std::filesystem::path(m_folder) / kEngineFileName).string();
}

void ShaderCache::PrepareDriver() const
{
    if (!On())
        return;
    std::error_code error;
    std::filesystem::create_directories(m_folder, error);
    if (error || !std::filesystem::is_directory(m_folder))
        throw ViewerError(kExitOutput, "the shader cache folder \"" + m_folder + "\" cannot be made");
    // Set before the engine opens its GL context; the viewer otherwise
    // switches the driver's cache off.
    setenv("MESA_SHADER_CACHE_DISABLE", "false", 1);
    setenv("MESA_SHADER_CACHE_DIR", m_folder.c_str(), 1);
}

void ShaderCache::Load() const
{
    if (!On())
        return;
    CCreateGLTFObj::SetSaveMicrocodesToCache(true);
    std::ifstream file(EngineFile(), std::ios::binary);
    if (!file)
        return; // a cold cache
    Ogre::DataStreamPtr stream = std::make_shared<Ogre::FileStreamDataStream>(&file, false);
    try {
        Ogre::GpuProgramManager::getSingleton().loadMicrocodeCache(stream);
    } catch (const Ogre::Exception&) {
        // A cache of another engine build or a damaged file: compiled anew.
    }
}

void ShaderCache::Save() const
{
    if (!On())
        return;
    Ogre::GpuProgramManager& programs = Ogre::GpuProgramManager::getSingleton();
    if (!programs.isCacheDirty())
        return;
    std::fstream file(EngineFile(), std::ios::out | std::ios::binary | std::ios::trunc);
    if (!file)
        return; // the cache is a help, not a result: the PNG is what counts
    Ogre::DataStreamPtr stream = std::make_shared<Ogre::FileStreamDataStream>(&file, false);
    programs.saveMicrocodeCache(stream);
}

} // namespace viewer
