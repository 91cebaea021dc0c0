// SetUniformValve: changing a named uniform of a material's programs after
// the material is built.
#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include "frame/EngineString.h"
#include "materials/ConstantWrites.h"
#include "materials/MaterialLookup.h"

#include <OgrePass.h>

#include <vector>

namespace {

// The host's matrices arrive transposed: element (r, c) of the result is
// element (c, r) of the host's matrix.
Ogre::Matrix4 TransposedToFloat(const AcGeMatrix3d& m)
{
    Ogre::Matrix4 result;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            result[r][c] = static_cast<Ogre::Real>(m.entry[c][r]);
    return result;
}

} // namespace

bool CCreateGLTFObj::SetUniformValve(const CString& materialName, const CString& uniformName, double value)
{
    Ogre::Pass* pass = FindMaterialPass(materialName);
    if (!pass)
        return false;
    // OGRE throws for a pass without either program; that reaches the host.
    Ogre::GpuProgramParametersSharedPtr vertex = pass->getVertexProgramParameters();
    Ogre::GpuProgramParametersSharedPtr fragment = pass->getFragmentProgramParameters();
    const Ogre::String name = ToEngine(uniformName);
    const float number = static_cast<float>(value);
    WriteFloats(*vertex, name, &number, 1);
    WriteFloats(*fragment, name, &number, 1);
    return true;
}

bool CCreateGLTFObj::SetUniformValve(const CString& materialName, const CString& uniformName,
                                     const AcArray<AcGeMatrix3d>& matrices)
{
    Ogre::Pass* pass = FindMaterialPass(materialName);
    if (!pass)
        return false;
    Ogre::GpuProgramParametersSharedPtr vertex = pass->getVertexProgramParameters();
    std::vector<Ogre::Matrix4> converted;
    converted.reserve(static_cast<size_t>(matrices.length()));
    for (int k = 0; k < matrices.length(); ++k)
        converted.push_back(TransposedToFloat(matrices[k]));
    WriteMatrices(*vertex, ToEngine(uniformName), converted.data(), converted.size());
    return true;
}
