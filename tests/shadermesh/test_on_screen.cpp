// Shader meshes drawn by the real engine and read back in pixels: a glTF-like
// node end to end, attributes on chosen sets, a point cloud, and hardware
// instances in one draw call.
#include "Engine.h"
#include "GlslMaterial.h"
#include "MeshInputs.h"

#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreTechnique.h>
#include <OgreMeshManager.h>
#include <OgreRenderWindow.h>
#include <OgreSceneManager.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace meshinputs;
using vexatest::Frame;

// The shaders here compute colours from values of exactly 0 or 1 per channel, so each channel of
// these constants states which input was or wasn't read.
const Ogre::ColourValue kBlack(0, 0, 0);
const Ogre::ColourValue kRed(1, 0, 0);
const Ogre::ColourValue kGreen(0, 1, 0);
const Ogre::ColourValue kYellow(1, 1, 0);
// A default-constructed AcGeMatrix3d is the identity, so passing this leaves the positions as
// given.
const AcGeMatrix3d kIdentity;
const AttributeArrays kNoAttributes;

// Fixture for tests that build a mesh, place it as an entity, render a frame and probe single
// pixels. Place remembers the mesh names so that TearDown can destroy them after each test.
class ShaderMeshOnScreen : public vexatest::EngineTest {
protected:
    void TearDown() override
    {
        // The base class tears down first, and the meshes are destroyed by name only after that.
        // Keep this order, since the placed entities were created from these meshes.
        vexatest::EngineTest::TearDown();
        for (const std::string& mesh : m_meshes)
            CCreateGLTFObj::DestoryMesh(mesh.c_str());
    }

    // Places the finished mesh through the host's entity operation.
    void Place(const std::string& mesh, const AcGeMatrix3d& transform = AcGeMatrix3d(), int instances = 1)
    {
        // The name is stored before the assertion, so a mesh whose entity could not be created is
        // still destroyed in TearDown.
        m_meshes.push_back(mesh);
        CString entity;
        // The node name derives from the mesh name, so placing one mesh twice in a test would
        // repeat it. A failed ASSERT returns from this helper only, and the calling test carries
        // on.
        ASSERT_TRUE(CCreateGLTFObj::CreateEntity(AcGePoint3d(), mesh.c_str(), "ShaderMeshLayer",
                                                 (mesh + "-node").c_str(), transform, 1, 1.0, false, entity,
                                                 instances));
    }

    // The test geometry lies in the plane z = 0, so two coordinates are enough to find the pixel
    // where a point appears.
    Ogre::Vector2 Pixel(float x, float y) { return engine().WorldToPixel(Ogre::Vector3(x, y, 0)); }

    // Reads one pixel, with the projected position truncated to whole numbers. Probe well inside a
    // filled area or well outside it, because a point on an edge can fall on either side.
    Ogre::ColourValue At(const Frame& frame, float x, float y)
    {
        const Ogre::Vector2 p = Pixel(x, y);
        return frame.At(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    // Names of the meshes handed to Place, kept for TearDown.
    std::vector<std::string> m_meshes;
};

// --- A glTF-like node ---------------------------------------------------------

// Shader texts as a glTF 1.0 file carries them: GLSL ES, the host's names.
const char* const kGltfVertex = R"(
precision highp float;
attribute vec3 VXvertex;
attribute vec2 VXuv0;
attribute vec3 VXuv1;
uniform mat4 u_modelViewProjection;
varying vec2 v_uv;
varying vec3 v_extra;
void main()
{
    v_uv = VXuv0;
    v_extra = VXuv1;
    gl_Position = u_modelViewProjection * vec4(VXvertex, 1.0);
}
)";

// Red and blue from the extra attribute, green from the texture.
const char* const kGltfFragment = R"(
precision highp float;
uniform sampler2D u_diffuse;
varying vec2 v_uv;
varying vec3 v_extra;
void main()
{
    gl_FragColor = vec4(v_extra.r, texture2D(u_diffuse, v_uv).g, v_extra.b, 1.0);
}
)";

// Builds one uniform description. The unit counts only for DT_SAMPLER_2D; for other types it is
// ignored and the value stays zero, as for the matrix that is described by its semantic alone.
GLTFUtils::UniformsData Uniform(const char* name, GLTFUtils::eQK_Semantic semantic, GLTFUtils::eQK_DataType type,
                                int unit = 0)
{
    GLTFUtils::UniformsData uniform;
    uniform.semantic = semantic;
    uniform.dataType = type;
    // Zero the value before the sampler unit is written below. In the other order the unit could
    // be wiped if both members share storage.
    for (double& d : uniform.value.d)
        d = 0.0;
    if (type == GLTFUtils::DT_SAMPLER_2D)
        uniform.value.i = unit;
    uniform.name = name;
    return uniform;
}

// GenerateProgram takes an array of uniforms, and each shader text here declares exactly one, so
// this wraps a single entry.
AcArray<GLTFUtils::UniformsData> Uniforms(const GLTFUtils::UniformsData& uniform)
{
    AcArray<GLTFUtils::UniformsData> uniforms;
    uniforms.append(uniform);
    return uniforms;
}

// A glTF technique without depth test or culling, lit by nothing.
void MakeGltfMaterial(const char* name, const char* textureName)
{
    CStringArray textures;
    textures.Add(textureName);
    AcArray<GLTFUtils::QKTextureData> samplers;
    // An AcArray may be indexed only below its logical length, so the length is set before
    // samplers[0] is filled in. One sampler goes with the one texture.
    samplers.setLogicalLength(1);
    // Point filtering keeps the two texels from blending, so each half of the quad shows a pure
    // colour that can be compared.
    samplers[0].magFilter = Ogre::FO_POINT;
    samplers[0].minFilter = Ogre::FO_POINT;
    GLTFUtils::QKTechniqueData technique;
    technique.cullFace = 1029;
    technique.frontFace = 2305;
    technique.depthFunc = 513;
    technique.depthMask = 1;
    GLTFUtils::QKMaterialData colours;
    // These colours don't reach the pixels: the fragment shader declares only u_diffuse and the
    // two varyings.
    for (int i = 0; i < 4; ++i) {
        colours.diffuse[i] = colours.ambient[i] = 1.0f;
        colours.specular[i] = colours.extraColor[i] = 0.0f;
    }
    colours.shininess = 0;
    // The material comes first because both GenerateProgram calls below refer to it by name.
    ASSERT_TRUE(CCreateGLTFObj::CreateMaterial(textures, name, samplers, technique, colours));
    AcArray<GLTFUtils::UniformsData> vertexUniforms = Uniforms(
        Uniform("u_modelViewProjection", GLTFUtils::SEM_MODELVIEWPROJECTION, GLTFUtils::DT_FLOAT_MAT4));
    // The first flag separates the two calls: true goes with the vertex text, false with the
    // fragment text. The uniform names must match the declarations in those texts.
    ASSERT_TRUE(CCreateGLTFObj::GenerateProgram(name, kGltfVertex, (std::string(name) + "_vs").c_str(),
                                                vertexUniforms, true, true));
    AcArray<GLTFUtils::UniformsData> fragmentUniforms =
        Uniforms(Uniform("u_diffuse", GLTFUtils::SEM_NONE, GLTFUtils::DT_SAMPLER_2D, 0));
    ASSERT_TRUE(CCreateGLTFObj::GenerateProgram(name, kGltfFragment, (std::string(name) + "_fs").c_str(),
                                                fragmentUniforms, false, true));
}

TEST_F(ShaderMeshOnScreen, GltfLikeNodeDrawsTextureAndExtraAttributeWhereItIsPlaced)
{
    // Two texels: green on the left, black on the right.
    std::uint8_t pixels[8] = {0, 255, 0, 255, 0, 0, 0, 255};
    // The 8 bytes are 2 x 1 texels of 4 bytes each, in the order red, green, blue, alpha.
    ASSERT_TRUE(CCreateGLTFObj::CreateTexture("node-texture", pixels, sizeof pixels, 2, 1, Ogre::PF_BYTE_RGBA, 0));
    MakeGltfMaterial("node-material", "node-texture");

    // CreateSubMesh_Shader takes no mesh name, so submeshes must be added between this call and
    // EndMesh_Shader. The mesh is placed only after it has been ended.
    CCreateGLTFObj::BeginMesh_Shader("node-mesh");
    // The first argument is one less than the number of components, so 2 means three floats. Index
    // 0 is set 1, which the shader reads as VXuv1. The last argument gives one record for each of
    // the four vertices.
    const AttributeArrays extra = Arrays({FloatRecords(2, 0, {1, 0, 0}, 4)});
    ASSERT_TRUE(CCreateGLTFObj::CreateSubMesh_Shader(QuadVertices(-0.5, -0.5, 0.5, 0.5), QuadIndices(), extra,
                                                     AcGePoint3d(), "node-material"));
    CCreateGLTFObj::EndMesh_Shader(AcGePoint3d(-0.5, -0.5, 0), AcGePoint3d(0.5, 0.5, 0));
    Place("node-mesh", AcGeMatrix3d::translation(0.25, 0, 0));

    const Frame frame = engine().Render();
    // Moved by 0.25, the quad covers x from -0.25 to 0.75 and its texels meet at 0.25. So 0.0 lies
    // in the green half and 0.5 in the black half.
    EXPECT_TRUE(vexatest::Near(At(frame, 0.0f, 0.0f), kYellow)) << "left half: attribute red + texture green";
    EXPECT_TRUE(vexatest::Near(At(frame, 0.5f, 0.0f), kRed)) << "right half: attribute red, black texel";
    // x = -0.4 would be inside the quad if it had stayed at -0.5 to 0.5, so black here proves the
    // transform was applied. The next probe, 0.85, is past the moved right edge.
    EXPECT_TRUE(vexatest::Near(At(frame, -0.4f, 0.0f), kBlack)) << "the node's placement moved the quad right";
    EXPECT_TRUE(vexatest::Near(At(frame, 0.85f, 0.0f), kBlack));
}

// Engine attribute names for the test-made programs below.
const char* const kNodeVertex = R"(#version 120
attribute vec4 VXvertex;
attribute vec2 VXuv0;
attribute vec3 VXuv1;
uniform mat4 worldViewProj;
varying vec2 uv;
varying vec3 extra;
void main()
{
    gl_Position = worldViewProj * VXvertex;
    uv = VXuv0;
    extra = VXuv1;
}
)";

// With a black texture the green channel is 0 and the pixel shows the red and blue of the extra
// attribute alone.
const char* const kNodeFragment = R"(#version 120
uniform sampler2D tex;
varying vec2 uv;
varying vec3 extra;
void main()
{
    gl_FragColor = vec4(extra.r, texture2D(tex, uv).g, extra.b, 1.0);
}
)";

// The submesh names its material before that material exists. It is made after EndMesh_Shader but
// before the entity is placed, and the quad must still be drawn with it.
TEST_F(ShaderMeshOnScreen, MaterialMadeAfterTheMeshIsUsed)
{
    CCreateGLTFObj::BeginMesh_Shader("late-mesh");
    ASSERT_TRUE(CCreateGLTFObj::CreateSubMesh_Shader(QuadVertices(-0.5, -0.5, 0.5, 0.5), QuadIndices(),
                                                     Arrays({FloatRecords(2, 0, {1, 0, 1}, 4)}), AcGePoint3d(),
                                                     "late-material"));
    CCreateGLTFObj::EndMesh_Shader(AcGePoint3d(-0.5, -0.5, 0), AcGePoint3d(0.5, 0.5, 0));
    // A single black texel, so the expected magenta can only come from the attribute value {1, 0,
    // 1}.
    std::uint8_t black[4] = {0, 0, 0, 255};
    ASSERT_TRUE(CCreateGLTFObj::CreateTexture("late-texture", black, sizeof black, 1, 1, Ogre::PF_BYTE_RGBA, 0));
    glslmaterial::MakeMaterial("late-material", kNodeVertex, kNodeFragment, "late-texture");
    Place("late-mesh");
    EXPECT_TRUE(vexatest::Near(At(engine().Render(), 0, 0), Ogre::ColourValue(1, 0, 1)));
}

// --- Attributes on chosen sets -------------------------------------------------

const char* const kSetsVertex = R"(#version 120
attribute vec4 VXvertex;
attribute float VXuv2;
attribute vec2 VXuv5;
uniform mat4 worldViewProj;
varying vec3 colour;
void main()
{
    gl_Position = worldViewProj * VXvertex;
    colour = vec3(VXuv2, VXuv5.x, VXuv5.y);
}
)";

// Shared by the sets, points, lines and instancing tests. A vertex shader paired with it must
// write the varying named colour.
const char* const kColourFragment = R"(#version 120
varying vec3 colour;
void main()
{
    gl_FragColor = vec4(colour, 1.0);
}
)";

// Checks that the index in each record picks the texture coordinate set, whatever the order of the
// arrays in the list.
TEST_F(ShaderMeshOnScreen, SplitArrayAttributesAreReadFromTheSetsTheirRecordsChoose)
{
    glslmaterial::MakeMaterial("sets-material", kSetsVertex, kColourFragment);
    CCreateGLTFObj::BeginMesh_Shader("sets-mesh");
    const Vec3fArray positions = Vec3s({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}});
    // These go in beside the extra attributes, but the shader declares no VXuv0, so they can't
    // affect the colour.
    const Vec2fArray uvs = Vec2s({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // Index 4 is set 5 and comes first; index 1 is set 2. A decoy on set 3
    // would paint the quad white if it were read in place of either.
    const AttributeArrays attributes =
        Arrays({FloatRecords(1, 4, {0, 1}, 4), FloatRecords(2, 2, {1, 1, 1}, 4), FloatRecords(0, 1, {1}, 4)});
    ASSERT_TRUE(CCreateGLTFObj::CreateSubMesh_ShaderEx(positions, Vec3fArray(), uvs, QuadIndices(), attributes,
                                                       AcGePoint3d(), "sets-material", kIdentity));
    CCreateGLTFObj::EndMesh_Shader(AcGePoint3d(-0.5, -0.5, 0), AcGePoint3d(0.5, 0.5, 0));
    Place("sets-mesh");
    // Red from set 2, green 0 and blue 1 from set 5.
    EXPECT_TRUE(vexatest::Near(At(engine().Render(), 0, 0), Ogre::ColourValue(1, 0, 1)));
}

// --- Point clouds ---------------------------------------------------------------

const char* const kPointVertex = R"(#version 120
attribute vec4 VXvertex;
attribute vec3 VXuv1;
uniform mat4 worldViewProj;
varying vec3 colour;
void main()
{
    gl_Position = worldViewProj * VXvertex;
    gl_PointSize = 5.0;
    colour = VXuv1;
}
)";

TEST_F(ShaderMeshOnScreen, PointCloudShowsItsPointsAndNothingBetween)
{
    glslmaterial::MakeMaterial("points-material", kPointVertex, kColourFragment);
    // The same 5 as gl_PointSize in the shader, so the points have one size whichever of the two
    // settings applies. The lookup by name needs the material made just above.
    Ogre::MaterialManager::getSingleton().getByName("points-material")->getTechnique(0)->getPass(0)->setPointSize(5);
    CCreateGLTFObj::BeginMesh_Shader("points-mesh");
    const Vec3fArray positions = Vec3s({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}});
    // No indices are passed: each position is a point of its own.
    ASSERT_TRUE(CCreateGLTFObj::CreatePointCloudSubMesh_Shader(positions, Vec3fArray(),
                                                               Arrays({FloatRecords(2, 0, {0, 1, 0}, 4)}), kIdentity,
                                                               "points-material"));
    CCreateGLTFObj::EndMesh_Shader(AcGePoint3d(-0.5, -0.5, 0), AcGePoint3d(0.5, 0.5, 0));
    Place("points-mesh");
    const Frame frame = engine().Render();
    for (const OSGVec3f& p : {OSGVec3f(-0.5f, -0.5f, 0), OSGVec3f(0.5f, -0.5f, 0), OSGVec3f(0.5f, 0.5f, 0),
                              OSGVec3f(-0.5f, 0.5f, 0)})
        EXPECT_TRUE(vexatest::Near(At(frame, p.x, p.y), kGreen)) << p.x << ", " << p.y;
    EXPECT_TRUE(vexatest::Near(At(frame, 0, 0), kBlack)) << "a point list fills no triangle";
    // Four points of 5 x 5 pixels light about 100. The bounds of 36 and 256 allow points between 3
    // x 3 and 8 x 8, which leaves room for rounding but rules out a filled square.
    const int lit = frame.CountMatching(kGreen);
    EXPECT_GT(lit, 4 * 9);
    EXPECT_LT(lit, 4 * 64);
}

// --- Line lists -----------------------------------------------------------------

// Whether `colour` shows within `radius` pixels of `centre`: a one-pixel line
// may fall on either side of the exact spot.
bool ShowsAround(const Frame& frame, const Ogre::Vector2& centre, const Ogre::ColourValue& colour, int radius)
{
    // Radius 1 searches 3 x 3 pixels and stops at the first match. The offsets aren't clamped, so
    // the centre should lie at least the radius inside the frame.
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (vexatest::Near(frame.At(static_cast<int>(centre.x) + dx, static_cast<int>(centre.y) + dy), colour))
                return true;
    return false;
}

TEST_F(ShaderMeshOnScreen, LineListDrawsItsLinesAndNothingBetween)
{
    // The point shader serves here too, since gl_PointSize has no effect on lines.
    glslmaterial::MakeMaterial("lines-material", kPointVertex, kColourFragment);
    CCreateGLTFObj::BeginMesh_Shader("lines-mesh");
    // The outline of a square: four lines over four corners.
    const Vec3fArray corners = Vec3s({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}});
    // Each pair of indices is one line, and the closing pair 3, 0 joins the last corner to the
    // first.
    ASSERT_TRUE(CCreateGLTFObj::CreateLineListSubMesh_Shader(corners, Vec3fArray(), Indices({0, 1, 1, 2, 2, 3, 3, 0}),
                                                             Arrays({FloatRecords(2, 0, {0, 1, 0}, 4)}), kIdentity,
                                                             "lines-material"));
    // A cross through the middle from vertex pairs, in yellow.
    const Vec3fArray cross = Vec3s({{-0.25f, 0, 0}, {0.25f, 0, 0}, {0, -0.25f, 0}, {0, 0.25f, 0}});
    // With an empty index array the vertices are paired in order: 0 and 1 form the horizontal arm,
    // 2 and 3 the vertical one. It is a second submesh of the same mesh.
    ASSERT_TRUE(CCreateGLTFObj::CreateLineListSubMesh_Shader(cross, Vec3fArray(), IndexArray(),
                                                             Arrays({FloatRecords(2, 0, {1, 1, 0}, 4)}), kIdentity,
                                                             "lines-material"));
    CCreateGLTFObj::EndMesh_Shader(AcGePoint3d(-0.5, -0.5, 0), AcGePoint3d(0.5, 0.5, 0));
    Place("lines-mesh");
    const Frame frame = engine().Render();
    for (const OSGVec3f& p : {OSGVec3f(0, -0.5f, 0), OSGVec3f(0.5f, 0, 0), OSGVec3f(0, 0.5f, 0), OSGVec3f(-0.5f, 0, 0)})
        EXPECT_TRUE(ShowsAround(frame, Pixel(p.x, p.y), kGreen, 1)) << "outline at " << p.x << ", " << p.y;
    // x = 0.12 is on the horizontal arm but away from the crossing. The next probe, (0.3, 0.3), is
    // inside the outline and beyond the arms, which end at 0.25.
    EXPECT_TRUE(ShowsAround(frame, Pixel(0.12f, 0), kYellow, 1)) << "the cross from vertex pairs";
    EXPECT_TRUE(vexatest::Near(At(frame, 0.3f, 0.3f), kBlack)) << "a line list fills no triangle";
    // Thin lines: a few pixels per unit of length, far fewer than a filled square.
    const Ogre::Vector2 side = Pixel(0.5f, 0) - Pixel(-0.5f, 0);
    // If a side is 100 pixels long, a one-pixel outline lights about 400 and the test accepts 301
    // to 1199, while a filled square would light about 10000. The yellow cross isn't counted.
    const int lit = frame.CountMatching(kGreen);
    EXPECT_GT(lit, static_cast<int>(3 * side.x));
    EXPECT_LT(lit, static_cast<int>(4 * 3 * side.x));
}

// --- Hardware instancing -------------------------------------------------------

const char* const kInstanceVertex = R"(#version 120
attribute vec4 VXvertex;
attribute vec3 VXuv1;
attribute vec3 VXuv2;
uniform mat4 worldViewProj;
varying vec3 colour;
void main()
{
    gl_Position = worldViewProj * (VXvertex + vec4(VXuv1, 0.0));
    colour = VXuv2;
}
)";

// Offsets of the four quadrants' centres, one per instance.
VertexElementArray QuadrantOffsets(size_t count)
{
    // The order is top-left, top-right, bottom-left, bottom-right, the same as in Shown. From the
    // fifth record on the offsets repeat, so extra instances would cover earlier ones.
    const double offsets[4][2] = {{-0.5, 0.5}, {0.5, 0.5}, {-0.5, -0.5}, {0.5, -0.5}};
    // The records start as zero vectors and only x and y are overwritten, so z stays 0.
    VertexElementArray records = FloatRecords(2, 0, {0, 0, 0}, count);
    for (size_t i = 0; i < count; ++i) {
        records[i].value.d[0] = offsets[i % 4][0];
        records[i].value.d[1] = offsets[i % 4][1];
    }
    return records;
}

// Adds a builder for instanced meshes and a readback by quadrant. Both use the same quadrant
// order, so the number of true entries in Shown tells how many instances were drawn.
class ShaderMeshInstancing : public ShaderMeshOnScreen {
protected:
    // A small quad around the origin, scaled to half size by the transform,
    // with per-instance offsets and one per-instance colour stream.
    void BuildInstancedMesh(const std::string& name, size_t offsets, size_t colours)
    {
        // Mesh and material names both derive from the given name, so each build within a test
        // needs a name of its own.
        glslmaterial::MakeMaterial(name + "-material", kInstanceVertex, kColourFragment);
        CCreateGLTFObj::BeginMesh_Shader(name.c_str());
        const Vec3fArray positions = Vec3s({{-0.4f, -0.4f, 0}, {0.4f, -0.4f, 0}, {0.4f, 0.4f, 0}, {-0.4f, 0.4f, 0}});
        // Starts as the identity. Halving the diagonal shrinks the 0.8 wide quad to 0.4, while the
        // offsets must stay unscaled: halved, they would centre the copies at 0.25 and the probes
        // at 0.5 would miss them.
        AcGeMatrix3d half;
        half.entry[0][0] = half.entry[1][1] = half.entry[2][2] = 0.5;
        // The shader expects the offsets on VXuv1 and the colours on VXuv2, in the order the two
        // streams are listed, though both are built with index 0.
        ASSERT_TRUE(CCreateGLTFObj::CreateInstanceSubMesh_Shader(
            positions, Vec3fArray(), Vec2fArray(), QuadIndices(), kNoAttributes,
            Arrays({QuadrantOffsets(offsets), FloatRecords(2, 0, {0, 1, 0}, colours)}), half,
            (name + "-material").c_str()));
        // The corners enclose all the copies, which reach 0.5 + 0.2 = 0.7 from the origin, and not
        // just the one quad.
        CCreateGLTFObj::EndMesh_Shader(AcGePoint3d(-1, -1, 0), AcGePoint3d(1, 1, 0));
    }

    // Which quadrant centres show the quad: top-left, top-right, bottom-left,
    // bottom-right.
    std::vector<bool> Shown(const Frame& frame)
    {
        return {vexatest::Near(At(frame, -0.5f, 0.5f), kGreen), vexatest::Near(At(frame, 0.5f, 0.5f), kGreen),
                vexatest::Near(At(frame, -0.5f, -0.5f), kGreen), vexatest::Near(At(frame, 0.5f, -0.5f), kGreen)};
    }
};

TEST_F(ShaderMeshInstancing, FourInstancesShowFourCopiesInOneDrawCall)
{
    BuildInstancedMesh("instanced-four", 4, 4);
    Place("instanced-four", AcGeMatrix3d(), 4);
    const Frame frame = engine().Render();
    EXPECT_EQ(Shown(frame), (std::vector<bool>{true, true, true, true}));
    EXPECT_TRUE(vexatest::Near(At(frame, 0, 0), kBlack)) << "the copies are apart";
    // Each copy is 0.4 x 0.4 of the 2 x 2 view.
    EXPECT_NEAR(frame.CountMatching(kGreen), 4 * 0.04 * frame.width * frame.height, 0.01 * frame.width * frame.height);
    // Read after Render, so the figures include the frame just drawn. Drawing the copies one by
    // one would give a count of 4.
    const Ogre::RenderTarget::FrameStats& stats = engine().window->getStatistics();
    EXPECT_EQ(stats.batchCount, 1u) << "one draw call";
}

TEST_F(ShaderMeshInstancing, CountIsLimitedByTheShortestPerInstanceStream)
{
    // The expected number of copies is the smallest of offsets, colours and instances. For
    // example, 4 offsets with 2 colours and 4 requested instances show only the top two quadrants.
    struct Case {
        size_t offsets, colours;
        int instances;
        std::vector<bool> shown;
    } cases[] = {
        {4, 2, 4, {true, true, false, false}},
        {3, 4, 4, {true, true, true, false}},
        {4, 4, 2, {true, true, false, false}},
        {4, 4, 1, {true, false, false, false}},
    };
    int made = 0;
    for (const Case& c : cases) {
        // Without clearing, copies from the previous case would still light quadrants that this
        // case expects to be dark.
        engine().ClearScene();
        const std::string name = "instanced-limit-" + std::to_string(++made);
        BuildInstancedMesh(name, c.offsets, c.colours);
        Place(name, AcGeMatrix3d(), c.instances);
        EXPECT_EQ(Shown(engine().Render()), c.shown) << name;
    }
}

TEST_F(ShaderMeshInstancing, OtherObjectsStillDrawOnceBesideAnInstancedEntity)
{
    BuildInstancedMesh("instanced-beside", 4, 4);
    Place("instanced-beside", AcGeMatrix3d(), 4);
    glslmaterial::MakeMaterial("beside-material", kNodeVertex, kNodeFragment);
    CCreateGLTFObj::BeginMesh_Shader("beside-mesh");
    // The copies stay at least 0.5 - 0.2 = 0.3 away from both axes, so this quad, reaching 0.1,
    // fits in the gap without touching them.
    ASSERT_TRUE(CCreateGLTFObj::CreateSubMesh_Shader(QuadVertices(-0.1, -0.1, 0.1, 0.1), QuadIndices(),
                                                     Arrays({FloatRecords(2, 0, {1, 0, 0}, 4)}), AcGePoint3d(),
                                                     "beside-material"));
    CCreateGLTFObj::EndMesh_Shader(AcGePoint3d(-0.1, -0.1, 0), AcGePoint3d(0.1, 0.1, 0));
    // Four instances are requested here too, but this mesh has no per-instance streams and must
    // still be drawn just once.
    Place("beside-mesh", AcGeMatrix3d(), 4);
    const Frame frame = engine().Render();
    EXPECT_EQ(Shown(frame), (std::vector<bool>{true, true, true, true}));
    EXPECT_TRUE(vexatest::Near(At(frame, 0, 0), kRed)) << "the plain quad in the middle";
    // One batch for the four copies together and one for the plain quad.
    EXPECT_EQ(engine().window->getStatistics().batchCount, 2u);
}

} // namespace
