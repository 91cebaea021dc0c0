/*
 * Writes values into named program constants after checking the declared kind and size. Each
 * writer looks up the constant's definition first, silently drops a value of the wrong kind, and
 * cuts float and matrix arrays down to the declared room. A name without a definition is passed to
 * setNamedConstant, which decides whether that is an error.
 */
#include "materials/ConstantWrites.h"

#include <algorithm>

namespace {

using Ogre::GpuConstantDefinition;
using Ogre::GpuProgramParameters;

const GpuConstantDefinition* Find(const GpuProgramParameters& params, const Ogre::String& name)
{
    // False asks for null instead of an exception when the name is missing; the writers depend on
    // that null.
    return params._findNamedConstantDefinition(name, false);
}

size_t FloatCapacity(const GpuConstantDefinition& def)
{
    return def.elementSize * def.arraySize;
}

} // namespace

void WriteFloats(GpuProgramParameters& params, const Ogre::String& name, const float* values, size_t count)
{
    const GpuConstantDefinition* def = Find(params, name);
    if (!def) {
        params.setNamedConstant(name, values, 1, 0); // writes nothing; throws unless missing names are ignored
        return;
    }
    // Three floats for a constant of element size 1 and array size 1 are cut to one.
    if (def->isFloat())
        params._writeRawConstants(def->physicalIndex, values, std::min(count, FloatCapacity(*def)));
}

void WriteInt(GpuProgramParameters& params, const Ogre::String& name, int value)
{
    const GpuConstantDefinition* def = Find(params, name);
    if (!def || def->isInt() || def->isSampler())
        params.setNamedConstant(name, value);
}

void WriteMatrix(GpuProgramParameters& params, const Ogre::String& name, const Ogre::Matrix4& matrix)
{
    const GpuConstantDefinition* def = Find(params, name);
    // OGRE itself limits a single matrix to the constant's element size.
    if (!def || def->isFloat())
        params.setNamedConstant(name, matrix);
}

void WriteMatrix3(GpuProgramParameters& params, const Ogre::String& name, const Ogre::Matrix3& matrix)
{
    const GpuConstantDefinition* def = Find(params, name);
    if (def && def->constType == Ogre::GCT_MATRIX_3X3 && def->elementSize == 9) {
        // The raw write copies floats as they stand, so the transposition the parameters may ask
        // for has to happen here.
        const Ogre::Matrix3 stored = params.getTransposeMatrices() ? matrix.Transpose() : matrix;
        float rows[9];
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                rows[r * 3 + c] = static_cast<float>(stored[r][c]);
        params._writeRawConstants(def->physicalIndex, rows, 9);
        return;
    }
    Ogre::Matrix4 embedded = Ogre::Matrix4::IDENTITY;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            embedded[r][c] = matrix[r][c];
    WriteMatrix(params, name, embedded);
}

void WriteMatrices(GpuProgramParameters& params, const Ogre::String& name, const Ogre::Matrix4* matrices,
                   size_t count)
{
    const GpuConstantDefinition* def = Find(params, name);
    if (!def) {
        params.setNamedConstant(name, matrices, 0);
        return;
    }
    // A 4x4 matrix takes 16 floats: with room for 32, three given matrices become two, and with
    // room for fewer than 16 the count is 0.
    if (def->isFloat())
        params.setNamedConstant(name, matrices, std::min(count, FloatCapacity(*def) / 16));
}
