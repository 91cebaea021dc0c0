// The OGRE material of one glTF 1.0 material: the technique's render states,
// one sampled texture unit per existing texture, and the material colours
// where a texture is missing. Programs are attached later by GenerateProgram.
// CreateMaterialEx reads the sampler and blend fields the host interface's
// forms leave unread, when asked.
#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include "frame/EngineString.h"
#include "materials/MaterialLookup.h"
#include "materials/Samplers.h"
#include "materials/TechniqueRenderStates.h"

#include <OgrePass.h>
#include <OgreTextureManager.h>

namespace {

void ApplyMaterialColours(Ogre::Material& material, const GLTFUtils::QKMaterialData& colours)
{
    material.setDiffuse(colours.diffuse[0], colours.diffuse[1], colours.diffuse[2], colours.diffuse[3]);
    material.setSpecular(colours.specular[0], colours.specular[1], colours.specular[2], colours.specular[3]);
    material.setAmbient(colours.ambient[0], colours.ambient[1], colours.ambient[2]);
    material.setShininess(static_cast<float>(colours.shininess));
}

// A host that hands fewer samplers than names gets the default sampler for
// the rest rather than a read past its array.
const GLTFUtils::QKTextureData& SamplerFor(const AcArray<GLTFUtils::QKTextureData>& samplers, int index)
{
    static const GLTFUtils::QKTextureData defaultSampler;
    return index < samplers.length() ? samplers[index] : defaultSampler;
}

bool CreateTechniqueMaterial(const CStringArray& textureNames, const CString& name,
                             const AcArray<GLTFUtils::QKTextureData>& samplers,
                             const GLTFUtils::QKTechniqueData& technique, const GLTFUtils::QKMaterialData& material,
                             unsigned int readings)
{
    return CreateOrKeepMaterial(name, [&](Ogre::Material& made) {
        Ogre::Pass* pass = FirstPass(made);
        if (!pass)
            return false;
        ApplyTechniqueStates(*pass, technique, (readings & GLTFUtils::MR_BLEND_STATE) != 0);

        const bool readAddressModeV = (readings & GLTFUtils::MR_ADDRESS_MODE_V) != 0;
        Ogre::TextureManager& textures = Ogre::TextureManager::getSingleton();
        for (int i = 0; i < textureNames.GetSize(); ++i) {
            const Ogre::String textureName = ToEngine(textureNames[i]);
            if (textures.resourceExists(textureName))
                AddSampledTextureUnit(*pass, textureName, SamplerFor(samplers, i), readAddressModeV);
            else
                ApplyMaterialColours(made, material);
        }
        if (textureNames.GetSize() == 0)
            ApplyMaterialColours(made, material);
        return true;
    });
}

} // namespace

bool CCreateGLTFObj::CreateMaterial(const CStringArray& textureNames, const CString& name, void* /*data*/,
                                    unsigned int /*size*/, const AcArray<GLTFUtils::QKTextureData>& samplers,
                                    const GLTFUtils::QKTechniqueData& technique,
                                    const GLTFUtils::QKMaterialData& material)
{
    return CreateTechniqueMaterial(textureNames, name, samplers, technique, material, GLTFUtils::MR_NONE);
}

bool CCreateGLTFObj::CreateMaterial(const CStringArray& textureNames, const CString& name,
                                    const AcArray<GLTFUtils::QKTextureData>& samplers,
                                    const GLTFUtils::QKTechniqueData& technique,
                                    const GLTFUtils::QKMaterialData& material)
{
    return CreateMaterial(textureNames, name, nullptr, 0, samplers, technique, material);
}

bool CCreateGLTFObj::CreateMaterialEx(const CStringArray& textureNames, const CString& name,
                                      const AcArray<GLTFUtils::QKTextureData>& samplers,
                                      const GLTFUtils::QKTechniqueData& technique,
                                      const GLTFUtils::QKMaterialData& material, unsigned int readings)
{
    return CreateTechniqueMaterial(textureNames, name, samplers, technique, material, readings);
}
