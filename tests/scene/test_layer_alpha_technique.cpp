// A layer faded end to end as the host drives it: a glTF technique material
// whose fragment program reads the alpha constant, a shader mesh, an entity
// placed on the layer, then the layer's alpha.
#include "SceneTestKit.h"
#include "../materials/MaterialTestSupport.h"

namespace {

using namespace scenekit;
using vexatest::EngineTest;

using LayerAlphaTechniqueTest = EngineTest;

// The corners arrive through the attribute VXvertex alone, and u_mvp takes its value from the
// vertex uniform list that TechniqueMaterial passes along with this source.
const char* const kVertexSource = R"(
precision highp float;
attribute vec3 VXvertex;
uniform mat4 u_mvp;
void main() { gl_Position = u_mvp * vec4(VXvertex, 1.0); }
)";

// The constant scales the green channel while the output alpha stays at 1.0, so a fade can be read
// straight from the pixels: u_alpha 0.4 gives (0, 0.4, 0).
const char* const kFragmentSource = R"(
precision highp float;
uniform float u_alpha;
void main() { gl_FragColor = vec4(0.0, u_alpha, 0.0, 1.0); }
)";

// Every element of value.d is zeroed before the first is set, so a matrix entry such as u_mvp,
// which gets no value here, carries zeros and no indeterminate doubles.
GLTFUtils::UniformsData Uniform(const char* name, GLTFUtils::eQK_Semantic semantic, GLTFUtils::eQK_DataType type,
                                double value = 0.0)
{
    GLTFUtils::UniformsData uniform;
    uniform.name = name;
    uniform.semantic = semantic;
    uniform.dataType = type;
    for (double& d : uniform.value.d)
        d = 0.0;
    uniform.value.d[0] = value;
    return uniform;
}

// The material is created before its programs because GenerateProgram is given the material's name
// to find it by. Each step is only an EXPECT, so a failure is reported and the name is still
// returned.
std::string TechniqueMaterial(const std::string& name)
{
    GLTFUtils::QKMaterialData colours;
    for (int i = 0; i < 4; ++i)
        colours.diffuse[i] = colours.ambient[i] = 1.0f, colours.specular[i] = colours.extraColor[i] = 0.0f;
    colours.shininess = 0;
    EXPECT_TRUE(CCreateGLTFObj::CreateMaterial(CStringArray(), name.c_str(), AcArray<GLTFUtils::QKTextureData>(),
                                               mattest::Technique({}), colours));
    AcArray<GLTFUtils::UniformsData> vertexUniforms;
    vertexUniforms.append(Uniform("u_mvp", GLTFUtils::SEM_MODELVIEWPROJECTION, GLTFUtils::DT_FLOAT_MAT4));
    EXPECT_TRUE(CCreateGLTFObj::GenerateProgram(name.c_str(), kVertexSource, (name + "/vp").c_str(), vertexUniforms,
                                                true, true));
    AcArray<GLTFUtils::UniformsData> fragmentUniforms;
    // The start value 1.0 is what lets the test see full green before any layer alpha has been
    // set.
    fragmentUniforms.append(Uniform("u_alpha", GLTFUtils::SEM_NONE, GLTFUtils::DT_FLOAT, 1.0));
    EXPECT_TRUE(CCreateGLTFObj::GenerateProgram(name.c_str(), kFragmentSource, (name + "/fp").c_str(),
                                                fragmentUniforms, false, true));
    return name;
}

TEST_F(LayerAlphaTechniqueTest, FadingALayerReachesTheTechniqueProgramOnScreen)
{
    const std::string material = TechniqueMaterial("technique-alpha/material");
    BuildShaderSquare("technique-alpha/mesh", material);
    // The mesh reaches 0.2 either side of its origin, so at x = -0.5 it covers -0.7 to -0.3.
    Ogre::Entity* faded = PlaceEntity("Technique/Faded", "technique-faded", "technique-faded-entity",
                                      "technique-alpha/mesh", Ogre::Vector3(-0.5f, 0, 0));
    ASSERT_NE(faded, nullptr);
    ASSERT_TRUE(ShowsAt(engine().Render(), Ogre::Vector3(-0.5f, 0, 0), Ogre::ColourValue::Green));

    EXPECT_TRUE(CCreateGLTFObj::SetLayerObjAlpha("Technique/Faded", "u_alpha", 0.4));
    // A layer still at full green would be 0.6 away in that channel, far beyond the 0.05 tolerance
    // of ShowsAt.
    EXPECT_TRUE(ShowsAt(engine().Render(), Ogre::Vector3(-0.5f, 0, 0), Ogre::ColourValue(0, 0.4f, 0)));
    EXPECT_EQ(faded->getRenderQueueGroup(), 51);

    EXPECT_TRUE(CCreateGLTFObj::SetLayerObjAlpha("Technique/Faded", "u_alpha", 1.0));
    EXPECT_TRUE(ShowsAt(engine().Render(), Ogre::Vector3(-0.5f, 0, 0), Ogre::ColourValue::Green));
    EXPECT_TRUE(CCreateGLTFObj::DestoryMesh("technique-alpha/mesh"));
}

} // namespace
