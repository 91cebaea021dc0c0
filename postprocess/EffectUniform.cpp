#include "postprocess/EffectUniform.h"

#include "frame/EngineString.h"
#include "materials/ConstantWrites.h"
#include "materials/MaterialLookup.h"
#include "postprocess/EffectAttachment.h"

#include <OgreGpuProgramParams.h>
#include <OgrePass.h>
#include <OgreTechnique.h>

namespace {

// False when the program has no such constant. The values go through the
// library's bounded write, so that more values than the constant holds stay
// inside its storage.
bool WriteValues(Ogre::GpuProgramParameters& parameters, const Ogre::String& name, const AcArray<double>& values)
{
    if (!parameters._findNamedConstantDefinition(name, false))
        return false;
    AcArray<float> floats(values.length(), 8);
    for (int i = 0; i < values.length(); ++i)
        floats.append(static_cast<float>(values[i]));
    WriteFloats(parameters, name, floats.asArrayPtr(), static_cast<size_t>(floats.length()));
    return true;
}

} // namespace

bool UpdateEffectUniform(const CString& materialName, const CString& uniformName, const AcArray<double>& values)
{
    const Ogre::MaterialPtr material = FindMaterial(materialName);
    if (!material)
        return false;
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    Ogre::GpuProgramParametersSharedPtr parameters =
        pass->hasFragmentProgram() ? pass->getFragmentProgramParameters() : Ogre::GpuProgramParametersSharedPtr();
    const bool written = parameters && WriteValues(*parameters, ToEngine(uniformName), values);
    material->load(false);
    if (written)
        RefreshEffectsShowing(materialName);
    return true;
}
