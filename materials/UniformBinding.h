// Binding a program's uniforms: semantics to the engine's auto constants (or
// to the window constants the library supplies), plain uniforms to values.
#pragma once

#include "VexaOgreAppGLTF/Records.h"

#include <OgreGpuProgram.h>
#include <OgreGpuProgramParams.h>

// Binds every uniform in order on the parameters of the material's program
// of that type: semantic uniforms (other than the host-set 22 to 24) to
// their constant, the rest to their record's value. The parameters must
// already ignore missing names.
void BindUniforms(Ogre::GpuProgramParameters& params, const AcArray<GLTFUtils::UniformsData>& uniforms,
                  Ogre::ResourceHandle material, Ogre::GpuProgramType type);

// Binds the semantic uniforms only (no values, no time cycle); uniforms
// without a constant stay unbound.
void BindSemanticUniforms(Ogre::GpuProgramParameters& params, const AcArray<GLTFUtils::UniformParam>& uniforms,
                          Ogre::ResourceHandle material, Ogre::GpuProgramType type);
