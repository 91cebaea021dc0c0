// Scene content for the teardown, layer and mesh-release tests: flat
// coloured quads on layer and object nodes, materials with and without a
// fragment-program constant, and counts of what the scene holds.
#pragma once

#include "Engine.h"

#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include <OgreEntity.h>
#include <OgreHighLevelGpuProgram.h>
#include <OgreHighLevelGpuProgramManager.h>
#include <OgreMaterialManager.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgrePass.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <OgreSubMesh.h>
#include <OgreTechnique.h>

#include <string>

namespace scenekit {

inline Ogre::SceneManager& Scene()
{
    return *vexatest::Engine::Get().scene;
}

// An unlit material of one colour: the colour is the pass's emission, with
// no light in the scene.
inline std::string ColourMaterial(const std::string& name, const Ogre::ColourValue& colour)
{
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    if (materials.resourceExists(name))
        return name;
    Ogre::MaterialPtr material = materials.create(name, Ogre::RGN_DEFAULT);
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    pass->setAmbient(Ogre::ColourValue::Black);
    pass->setDiffuse(Ogre::ColourValue::Black);
    pass->setSpecular(Ogre::ColourValue::Black);
    pass->setSelfIllumination(colour);
    pass->setCullingMode(Ogre::CULL_NONE);
    material->load();
    return name;
}

// A GLSL material drawing red scaled by the fragment constant "u_fade".
inline std::string FadeMaterial(const std::string& name)
{
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    if (materials.resourceExists(name))
        return name;
    Ogre::HighLevelGpuProgramManager& programs = Ogre::HighLevelGpuProgramManager::getSingleton();
    const std::string vertexName = name + "/vp", fragmentName = name + "/fp";
    Ogre::HighLevelGpuProgramPtr vertex =
        programs.createProgram(vertexName, Ogre::RGN_DEFAULT, "glsl", Ogre::GPT_VERTEX_PROGRAM);
    vertex->setSource("#version 120\nvoid main() { gl_Position = ftransform(); }\n");
    vertex->load();
    Ogre::HighLevelGpuProgramPtr fragment =
        programs.createProgram(fragmentName, Ogre::RGN_DEFAULT, "glsl", Ogre::GPT_FRAGMENT_PROGRAM);
    fragment->setSource("#version 120\nuniform float u_fade;\n"
                        "void main() { gl_FragColor = vec4(u_fade, 0.0, 0.0, 1.0); }\n");
    fragment->load();

    Ogre::MaterialPtr material = materials.create(name, Ogre::RGN_DEFAULT);
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    pass->setCullingMode(Ogre::CULL_NONE);
    pass->setVertexProgram(vertexName);
    pass->setFragmentProgram(fragmentName);
    pass->getFragmentProgramParameters()->setNamedConstant("u_fade", 1.0f);
    material->load();
    return name;
}

// The value of a float constant of the material's fragment program.
inline float FragmentConstant(const std::string& material, const std::string& constant)
{
    Ogre::Pass* pass = Ogre::MaterialManager::getSingleton().getByName(material)->getTechnique(0)->getPass(0);
    const Ogre::GpuProgramParametersSharedPtr& parameters = pass->getFragmentProgramParameters();
    const Ogre::GpuConstantDefinition* definition = parameters->_findNamedConstantDefinition(constant, false);
    return definition ? *parameters->getFloatPointer(definition->physicalIndex) : -1.0f;
}

// A square of the given size facing the camera, made of one sub-mesh per
// material name.
inline std::string QuadMesh(const std::string& name, const std::vector<std::string>& materials, float size = 0.4f)
{
    Ogre::MeshManager& meshes = Ogre::MeshManager::getSingleton();
    if (meshes.resourceExists(name))
        return name;
    Ogre::MeshPtr mesh = meshes.createPlane(name, Ogre::RGN_DEFAULT, Ogre::Plane(Ogre::Vector3::UNIT_Z, 0.0f), size, size);
    mesh->getSubMesh(0)->setMaterialName(materials.empty() ? std::string() : materials[0]);
    for (size_t index = 1; index < materials.size(); ++index) {
        Ogre::SubMesh* extra = mesh->createSubMesh();
        extra->useSharedVertices = true;
        OGRE_DELETE extra->indexData;
        extra->indexData = mesh->getSubMesh(0)->indexData->clone();
        extra->setMaterialName(materials[index]);
    }
    return name;
}

// A square shader mesh of one sub-mesh around the origin, built as the host
// builds them.
inline void BuildShaderSquare(const std::string& name, const std::string& material, double half = 0.2)
{
    CCreateGLTFObj::BeginMesh_Shader(name.c_str());
    PositionDataArray vertices;
    for (const auto& corner : {std::pair<double, double>{-half, -half}, {half, -half}, {half, half}, {-half, half}})
        vertices.append(GLTFUtils::PositionData(AcGePoint3d(corner.first, corner.second, 0), AcGeVector3d(0, 0, 1),
                                                AcGePoint2d(0, 0)));
    IndexArray indices;
    for (unsigned short index : {0, 1, 2, 0, 2, 3})
        indices.append(index);
    EXPECT_TRUE(CCreateGLTFObj::CreateSubMesh_Shader(vertices, indices, AttributeArrays(), AcGePoint3d(),
                                                     material.c_str()));
    CCreateGLTFObj::EndMesh_Shader(AcGePoint3d(-half, -half, -0.01), AcGePoint3d(half, half, 0.01));
}

inline std::string RedQuad()
{
    return QuadMesh("kit/red-quad", {ColourMaterial("kit/red", Ogre::ColourValue::Red)});
}

// The layer node a layer path names, made under the root when missing.
inline Ogre::SceneNode* Layer(const std::string& layerPath)
{
    std::string name = layerPath;
    for (char& c : name)
        if (c == '/')
            c = '\\';
    if (Scene().hasSceneNode(name))
        return Scene().getSceneNode(name);
    return Scene().getRootSceneNode()->createChildSceneNode(name);
}

inline Ogre::SceneNode* ObjectNode(Ogre::SceneNode* parent, const std::string& nodeName, const Ogre::Vector3& at)
{
    if (Scene().hasSceneNode(nodeName))
        return Scene().getSceneNode(nodeName);
    return parent->createChildSceneNode(nodeName, at);
}

// An entity of the mesh on an object node of a layer, placed as the host
// places them; a new object node goes to the given position.
inline Ogre::Entity* PlaceEntity(const std::string& layerPath, const std::string& nodeName,
                                 const std::string& entityName, const std::string& meshName,
                                 const Ogre::Vector3& at = Ogre::Vector3::ZERO)
{
    CString name = entityName.c_str();
    const bool placed = CCreateGLTFObj::CreateEntity(AcGePoint3d(), meshName.c_str(), layerPath.c_str(),
                                                     nodeName.c_str(), AcGeMatrix3d::translation(at.x, at.y, at.z),
                                                     0, 1.0, false, name, 1);
    EXPECT_TRUE(placed) << entityName;
    return placed && Scene().hasEntity(name.GetString()) ? Scene().getEntity(name.GetString()) : nullptr;
}

inline bool HasNode(const std::string& name)
{
    return Scene().hasSceneNode(name);
}

inline size_t CountNodesBelow(const Ogre::Node* node)
{
    size_t count = 0;
    for (const Ogre::Node* child : node->getChildren())
        count += 1 + CountNodesBelow(child);
    return count;
}

// Every scene node in the tree, the root excepted.
inline size_t SceneNodeCount()
{
    return CountNodesBelow(Scene().getRootSceneNode());
}

inline size_t EntityCount()
{
    return Scene().getMovableObjects("Entity").size();
}

// Pixels of the colour inside a square of the given half-size around a
// world point.
inline int CountAround(const vexatest::Frame& frame, const Ogre::Vector3& world, const Ogre::ColourValue& colour,
                       int halfSize = 8, float tolerance = 0.05f)
{
    const Ogre::Vector2 centre = vexatest::Engine::Get().WorldToPixel(world);
    int count = 0;
    for (int y = int(centre.y) - halfSize; y < int(centre.y) + halfSize; ++y)
        for (int x = int(centre.x) - halfSize; x < int(centre.x) + halfSize; ++x)
            if (x >= 0 && y >= 0 && x < frame.width && y < frame.height && vexatest::Near(frame.At(x, y), colour, tolerance))
                ++count;
    return count;
}

inline bool ShowsAt(const vexatest::Frame& frame, const Ogre::Vector3& world, const Ogre::ColourValue& colour)
{
    return CountAround(frame, world, colour) == 16 * 16;
}

} // namespace scenekit
