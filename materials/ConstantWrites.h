// Writes of values into a program's named constants that stay inside the
// storage the program declares for the name. OGRE copies as many numbers as
// it is handed and stops the process when they run past its buffer; a host
// value whose type differs from the shader's (a vec3 for a float, three
// matrices for an array of two) must not do that. A name the program lacks
// goes to OGRE unchanged, which ignores it or throws as the parameters say.
#pragma once

#include <OgreGpuProgramParams.h>
#include <OgreMatrix3.h>
#include <OgreMatrix4.h>

// Up to `count` floats into a float constant; nothing into a constant of another kind.
void WriteFloats(Ogre::GpuProgramParameters& params, const Ogre::String& name, const float* values, size_t count);

// An integer (or a sampler's texture unit) into an integer or sampler constant.
void WriteInt(Ogre::GpuProgramParameters& params, const Ogre::String& name, int value);

// A 4x4 matrix; a smaller matrix constant receives its leading rows the way OGRE packs them.
void WriteMatrix(Ogre::GpuProgramParameters& params, const Ogre::String& name, const Ogre::Matrix4& matrix);

// A 3x3 matrix given row by row. A GLSL mat3 holds exactly nine numbers, so
// it receives the nine; wider constants (padded rows, 4x4) receive the
// matrix embedded in the identity 4x4, as OGRE lays rows out there.
void WriteMatrix3(Ogre::GpuProgramParameters& params, const Ogre::String& name, const Ogre::Matrix3& matrix);

// As many of `count` matrices as the constant has room for.
void WriteMatrices(Ogre::GpuProgramParameters& params, const Ogre::String& name, const Ogre::Matrix4* matrices,
                   size_t count);
