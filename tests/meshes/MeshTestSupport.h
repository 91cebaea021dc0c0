// Shared pieces of the mesh and entity tests: plain coloured materials,
// geometry in the host's records, and a fixture that removes the meshes and
// materials a test made.
#pragma once

#include "Engine.h"

#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgrePass.h>
#include <OgreTechnique.h>

#include <string>
#include <vector>

namespace meshtest {

inline const Ogre::ColourValue kRed(1, 0, 0);
inline const Ogre::ColourValue kGreen(0, 1, 0);
inline const Ogre::ColourValue kBlue(0, 0, 1);
inline const Ogre::ColourValue kBlack(0, 0, 0);

// Unlit, one flat colour, seen from both sides unless culling is asked for.
inline void MakeColourMaterial(const std::string& name, const Ogre::ColourValue& colour,
                               Ogre::CullingMode culling = Ogre::CULL_NONE)
{
    Ogre::MaterialPtr material =
        Ogre::MaterialManager::getSingleton().create(name, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    pass->setLightingEnabled(false);
    pass->setCullingMode(culling);
    pass->setDiffuse(colour);
    pass->setSelfIllumination(colour);
    pass->setVertexColourTracking(Ogre::TVC_NONE);
    pass->createTextureUnitState()->setColourOperationEx(Ogre::LBX_SOURCE1, Ogre::LBS_MANUAL, Ogre::LBS_CURRENT,
                                                          colour);
    material->load();
}

inline GLTFUtils::PositionData Vertex(double x, double y, double z = 0.0)
{
    return GLTFUtils::PositionData(AcGePoint3d(x, y, z), AcGeVector3d(0, 0, 1), AcGePoint2d(0, 0));
}

inline PositionDataArray Vertices(std::initializer_list<GLTFUtils::PositionData> list)
{
    PositionDataArray vertices;
    for (const GLTFUtils::PositionData& v : list)
        vertices.append(v);
    return vertices;
}

inline IndexArray Indices(std::initializer_list<unsigned short> list)
{
    IndexArray indices;
    for (unsigned short i : list)
        indices.append(i);
    return indices;
}

// An axis-aligned square of side 2 * half around (cx, cy), two triangles.
inline PositionDataArray SquareVertices(double cx, double cy, double half)
{
    return Vertices({Vertex(cx - half, cy - half), Vertex(cx + half, cy - half), Vertex(cx + half, cy + half),
                     Vertex(cx - half, cy + half)});
}

inline IndexArray SquareIndices()
{
    return Indices({0, 1, 2, 0, 2, 3});
}

inline AcGeMatrix3d Translation(double x, double y, double z = 0.0)
{
    return AcGeMatrix3d::translation(x, y, z);
}

// The colour of the pixel a world point falls on.
inline Ogre::ColourValue ColourAt(const vexatest::Frame& frame, const Ogre::Vector3& world)
{
    const Ogre::Vector2 pixel = vexatest::Engine::Get().WorldToPixel(world);
    return frame.At(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
}

// Cleans up what a test made beyond the scene: meshes and materials by name.
class MeshTest : public vexatest::EngineTest {
protected:
    void TearDown() override
    {
        vexatest::EngineTest::TearDown();
        for (const std::string& name : m_meshes)
            if (Ogre::MeshManager::getSingleton().resourceExists(name))
                Ogre::MeshManager::getSingleton().remove(name);
        for (const std::string& name : m_materials)
            if (Ogre::MaterialManager::getSingleton().resourceExists(name))
                Ogre::MaterialManager::getSingleton().remove(name);
    }

    // A material owned by this test.
    std::string Material(const std::string& name, const Ogre::ColourValue& colour,
                         Ogre::CullingMode culling = Ogre::CULL_NONE)
    {
        MakeColourMaterial(name, colour, culling);
        m_materials.push_back(name);
        return name;
    }
    // A name the test will make a material under later.
    std::string LaterMaterial(const std::string& name)
    {
        m_materials.push_back(name);
        return name;
    }
    // A mesh name owned by this test.
    std::string Mesh(const std::string& name)
    {
        m_meshes.push_back(name);
        return name;
    }

    // BeginMesh, one sub-mesh per (vertices, material), EndMesh.
    void BuildMesh(const std::string& name, const std::vector<std::pair<PositionDataArray, std::string>>& parts)
    {
        CCreateGLTFObj::BeginMesh(Mesh(name).c_str());
        for (const auto& part : parts)
            ASSERT_TRUE(CCreateGLTFObj::CreateSubMesh(part.first, SquareIndices(), AcGePoint3d(), part.second.c_str()));
        CCreateGLTFObj::EndMesh();
    }

private:
    std::vector<std::string> m_meshes;
    std::vector<std::string> m_materials;
};

} // namespace meshtest
