// Small builders shared by the material tests: textures filled in memory,
// quads drawn with Ogre's manual objects, glTF records and unique names.
#pragma once

#include "Engine.h"

#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include <OgreColourValue.h>
#include <OgreImage.h>
#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>

#include <initializer_list>
#include <string>

namespace mattest {

// Names stay unique across tests: materials, programs and the program cache outlive a test.
inline std::string Unique(const std::string& prefix)
{
    static int counter = 0;
    return prefix + "_" + std::to_string(++counter);
}

inline void MakeSolidTexture(const std::string& name, const Ogre::ColourValue& colour)
{
    Ogre::Image image;
    image.create(Ogre::PF_BYTE_RGBA, 4, 4);
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 4; ++x)
            image.setColourAt(colour, x, y, 0);
    Ogre::TextureManager::getSingleton().loadImage(name, "General", image, Ogre::TEX_TYPE_2D, 0);
}

struct QuadSpec {
    float centreX = 0.0f, centreY = 0.0f, z = 0.0f;
    float halfWidth = 0.5f, halfHeight = 0.5f;
    Ogre::Vector3 normal = Ogre::Vector3::UNIT_Z;
    bool clockwise = false; // winding as the camera (on +Z) sees it
};

// A quad with normals and texture coordinates (u from left to right, v from
// bottom to top), attached to `parent` or the root node.
inline Ogre::ManualObject* AddQuad(const std::string& material, const QuadSpec& q,
                                   Ogre::SceneNode* parent = nullptr)
{
    Ogre::SceneManager* scene = vexatest::Engine::Get().scene;
    Ogre::ManualObject* quad = scene->createManualObject();
    quad->begin(material, Ogre::RenderOperation::OT_TRIANGLE_LIST);
    const float x0 = q.centreX - q.halfWidth, x1 = q.centreX + q.halfWidth;
    const float y0 = q.centreY - q.halfHeight, y1 = q.centreY + q.halfHeight;
    const float corners[4][4] = {{x0, y0, 0, 0}, {x1, y0, 1, 0}, {x1, y1, 1, 1}, {x0, y1, 0, 1}};
    for (const auto& c : corners) {
        quad->position(c[0], c[1], q.z);
        quad->normal(q.normal);
        quad->textureCoord(c[2], c[3]);
    }
    if (q.clockwise)
        quad->quad(0, 3, 2, 1);
    else
        quad->quad(0, 1, 2, 3);
    quad->end();
    (parent ? parent : scene->getRootSceneNode())->attachObject(quad);
    return quad;
}

// The pixel of a world position in the current view.
inline Ogre::ColourValue PixelAt(const vexatest::Frame& frame, float x, float y, float z = 0.0f)
{
    const Ogre::Vector2 p = vexatest::Engine::Get().WorldToPixel(Ogre::Vector3(x, y, z));
    return frame.At(static_cast<int>(p.x), static_cast<int>(p.y));
}

inline CStringArray Names(std::initializer_list<std::string> names)
{
    CStringArray array;
    for (const std::string& n : names)
        array.Add(CString(n.c_str()));
    return array;
}

inline GLTFUtils::UniformsData Semantic(const char* name, GLTFUtils::eQK_Semantic semantic,
                                        GLTFUtils::eQK_DataType type)
{
    GLTFUtils::UniformsData u;
    u.semantic = semantic;
    u.dataType = type;
    for (double& d : u.value.d)
        d = 0.0;
    u.name = name;
    return u;
}

inline GLTFUtils::UniformsData Value(const char* name, GLTFUtils::eQK_DataType type, std::initializer_list<double> v,
                                     GLTFUtils::eQK_Semantic semantic = GLTFUtils::SEM_NONE)
{
    GLTFUtils::UniformsData u = Semantic(name, semantic, type);
    int i = 0;
    for (double d : v)
        u.value.d[i++] = d;
    return u;
}

inline GLTFUtils::UniformsData IntValue(const char* name, GLTFUtils::eQK_DataType type, int value)
{
    GLTFUtils::UniformsData u = Semantic(name, GLTFUtils::SEM_NONE, type);
    u.value.i = value;
    return u;
}

inline GLTFUtils::UniformParam Param(const char* name, GLTFUtils::eQK_Semantic semantic, GLTFUtils::eQK_DataType type)
{
    GLTFUtils::UniformParam p;
    p.semantic = semantic;
    p.dataType = type;
    p.name = name;
    return p;
}

template <class T>
AcArray<T> ArrayOf(std::initializer_list<T> items)
{
    AcArray<T> array;
    for (const T& item : items)
        array.append(item);
    return array;
}

// A technique with the given switches and glTF's usual states: counter-
// clockwise front faces, back faces culled, LESS depth test, depth writes.
inline GLTFUtils::QKTechniqueData Technique(std::initializer_list<int> enable, std::initializer_list<int> disable = {})
{
    GLTFUtils::QKTechniqueData t;
    for (int e : enable)
        t.enable.append(e);
    for (int d : disable)
        t.disable.append(d);
    t.cullFace = 1029;
    t.frontFace = 2305;
    t.depthFunc = 513;
    t.depthMask = 1;
    t.polygonOffset[0] = 0.0f;
    t.polygonOffset[1] = 0.0f;
    return t;
}

// The record has no copy constructor of its own, so it is filled in place.
inline void SetColours(GLTFUtils::QKMaterialData& m, const Ogre::ColourValue& ambient,
                       const Ogre::ColourValue& diffuse = Ogre::ColourValue::White)
{
    const float d[4] = {diffuse.r, diffuse.g, diffuse.b, diffuse.a};
    const float a[4] = {ambient.r, ambient.g, ambient.b, ambient.a};
    for (int i = 0; i < 4; ++i) {
        m.diffuse[i] = d[i];
        m.ambient[i] = a[i];
        m.specular[i] = 0.0f;
        m.extraColor[i] = 0.0f;
    }
    m.shininess = 0;
}

// A fresh technique material without culling, depth test or textures, in
// white, for tests that give it programs.
inline std::string NewProgramMaterial(const std::string& prefix)
{
    const std::string name = Unique(prefix);
    GLTFUtils::QKMaterialData colours;
    SetColours(colours, Ogre::ColourValue::White);
    AcArray<GLTFUtils::QKTextureData> samplers;
    EXPECT_TRUE(CCreateGLTFObj::CreateMaterial(CStringArray(), CString(name.c_str()), samplers, Technique({}), colours));
    return name;
}

inline Ogre::Pass* PassOf(const std::string& material)
{
    Ogre::MaterialPtr m = Ogre::MaterialManager::getSingleton().getByName(material);
    return m ? m->getTechnique(0)->getPass(0) : nullptr;
}

// A fixture whose scene is lit by a white ambient light only, so that a lit
// material shows its ambient colour times its textures.
class AmbientLitTest : public vexatest::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        engine().scene->setAmbientLight(Ogre::ColourValue::White);
    }
    void TearDown() override
    {
        engine().scene->setAmbientLight(Ogre::ColourValue::Black);
        EngineTest::TearDown();
    }
};

} // namespace mattest
