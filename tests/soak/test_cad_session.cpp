// A CAD-like working session in a loop: textures from encoded bytes,
// technique materials with generated programs, a few hundred shader and
// immediate meshes placed as entities on layers, layer state changes, a few
// frames, then everything torn down and released. After each round the
// engine's resource counts and the scene's objects and nodes are back at
// their starting levels, and once the first rounds have warmed up the
// allocator and the program cache, the process's resident memory stays put.
#include "Engine.h"

#include "VexaMultiSys/VexaMultiSys.h"
#include "VexaOgreAppGLTF/VexaOgreAppGLTF.h"

#include <OgreDataStream.h>
#include <OgreHighLevelGpuProgramManager.h>
#include <OgreImage.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreRenderSystem.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTextureManager.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

#if defined(__SANITIZE_ADDRESS__)
// GCC defines this macro in builds made with -fsanitize=address. The flag is a constant tested by
// a plain if, so the memory check is compiled in either build.
constexpr bool kResidentMemoryTells = false;
#else
constexpr bool kResidentMemoryTells = true;
#endif

// Includes the round that sets the starting levels, so the loop in the first test runs 11 more.
constexpr int kRounds = 12;
// Resident memory is first read once this many rounds are done, which leaves 8 of the 12 under
// measurement. Keep it between 2 and kRounds: the loop taking the reading starts at round 1 and
// waits for kWarmUpRounds - 1.
constexpr int kWarmUpRounds = 4;
// TearDownSession depends on this value: node 35 lies on layer 0 because 35 % 5 is 0.
constexpr int kLayers = 5;
constexpr int kTextures = 12;
constexpr int kMaterials = 12;
constexpr int kShaderMeshes = 240;
constexpr int kImmediateMeshes = 60;

const char* const kVertexProgram =
    "#version 120\n"
    "void main() { gl_Position = ftransform(); gl_TexCoord[0] = gl_MultiTexCoord0; }\n";
// The uniform names are repeated as strings in MakeMaterials, and u_alpha again in
// ChangeLayerStates, so a renamed uniform has to change in each place.
const char* const kFragmentProgram =
    "#version 120\n"
    "uniform sampler2D u_texture;\n"
    "uniform float u_alpha;\n"
    "void main() { gl_FragColor = vec4(texture2D(u_texture, gl_TexCoord[0].xy).rgb, u_alpha); }\n";

// A name follows from kind and index alone, so the teardown can rebuild it without keeping
// handles: Name("mesh", 3) is "soak/mesh-3".
std::string Name(const char* kind, int index)
{
    return std::string("soak/") + kind + "-" + std::to_string(index);
}

std::string LayerPath(int index)
{
    return "soak/layer/" + std::to_string(index);
}

// The seed shifts the red ramp sideways, so the twelve textures differ in content: with seed 3,
// column 14 gets 17 % 16 / 16 = 0.0625.
std::vector<std::uint8_t> EncodedTexture(int seed)
{
    Ogre::Image image;
    image.create(Ogre::PF_BYTE_RGBA, 16, 16);
    for (Ogre::uint32 y = 0; y < 16; ++y)
        for (Ogre::uint32 x = 0; x < 16; ++x)
            image.setColourAt(Ogre::ColourValue((x + seed) % 16 / 16.0f, y / 16.0f, 0.5f, 1.0f), x, y, 0);
    // PNG data holds zero bytes, so the string is copied by its iterators over its full length,
    // not as a C string.
    const std::string bytes = image.encode("png")->getAsString();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// Counts whatever the manager knows, including resources declared but not loaded and those the
// engine made itself. The tests therefore compare two counts and never expect zero.
template <class Manager>
size_t ResourceCount(Manager& manager)
{
    size_t count = 0;
    for (auto it = manager.getResourceIterator(); it.hasMoreElements(); it.moveNext())
        ++count;
    return count;
}

// Counts descendants at any depth without the node itself. A root with two children, one of which
// has a child of its own, gives (1 + 1) + (1 + 0) = 3.
size_t NodesBelow(const Ogre::Node* node)
{
    size_t count = 0;
    for (const Ogre::Node* child : node->getChildren())
        count += 1 + NodesBelow(child);
    return count;
}

// A snapshot of what a round could leave behind. Now() fills it by position and all the members
// share one type, so a changed member order would compile and silently mislabel the counts.
struct Levels {
    size_t textures, materials, meshes, programs, nodes, entities, manualObjects;

    static Levels Now()
    {
        Ogre::SceneManager* scene = vexatest::Engine::Get().scene;
        return Levels{ResourceCount(Ogre::TextureManager::getSingleton()),
                      ResourceCount(Ogre::MaterialManager::getSingleton()),
                      ResourceCount(Ogre::MeshManager::getSingleton()),
                      ResourceCount(Ogre::HighLevelGpuProgramManager::getSingleton()),
                      NodesBelow(scene->getRootSceneNode()),
                      scene->getMovableObjects("Entity").size(),
                      scene->getMovableObjects("ManualObject").size()};
    }
    bool operator==(const Levels& o) const
    {
        return textures == o.textures && materials == o.materials && meshes == o.meshes && programs == o.programs &&
               nodes == o.nodes && entities == o.entities && manualObjects == o.manualObjects;
    }
};

// GoogleTest prints a failed comparison of Levels through this operator, which shows the count
// that moved.
std::ostream& operator<<(std::ostream& out, const Levels& l)
{
    return out << "textures " << l.textures << ", materials " << l.materials << ", meshes " << l.meshes << ", programs "
               << l.programs << ", nodes " << l.nodes << ", entities " << l.entities << ", manual objects "
               << l.manualObjects;
}

// Resident set size from /proc/self/statm, in kilobytes.
long ResidentKilobytes()
{
    // The first field of statm is the total program size; it is read just to reach the second, the
    // resident pages.
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    // Pages become kilobytes through the system's page size: with 4096-byte pages, 500 pages are
    // 500 * 4 = 2000 kB.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

GLTFUtils::UniformsData Uniform(const char* name, GLTFUtils::eQK_DataType type)
{
    GLTFUtils::UniformsData u;
    u.semantic = GLTFUtils::SEM_NONE;
    u.dataType = type;
    for (double& d : u.value.d)
        d = 1.0;
    // A sampler's value is the integer number of its texture unit, not a floating-point value, so
    // it gets unit 0.
    if (type == GLTFUtils::DT_SAMPLER_2D)
        u.value.i = 0;
    u.name = name;
    return u;
}

// Each step finds the results of earlier ones by name, so the order in RunRound matters. An ASSERT
// in a helper leaves that helper alone, and RunRound carries on with the next step; in a log with
// several failures, the first is the one to follow.
class CadSession : public vexatest::EngineTest {
protected:
    void MakeTextures()
    {
        for (int t = 0; t < kTextures; ++t) {
            std::vector<std::uint8_t> bytes = EncodedTexture(t);
            const CString name(Name("texture", t).c_str());
            const auto size = static_cast<unsigned int>(bytes.size());
            // The three encoded forms in turn, as different hosts use them.
            const bool made = t % 3 == 0   ? CCreateGLTFObj::CreateTexture(name, bytes.data(), size, -1)
                              : t % 3 == 1 ? CCreateGLTFObj::CreateTextureEx(name, bytes.data(), size)
                                           : CCreateGLTFObj::CreateTextureEx(name, bytes.data(), size, 8, 0);
            ASSERT_TRUE(made) << t;
        }
    }

    void MakeMaterials()
    {
        GLTFUtils::QKTechniqueData technique;
        technique.enable.append(2929);
        technique.enable.append(3042);
        technique.cullFace = 1029;
        technique.depthFunc = 515;
        technique.depthMask = 1;
        technique.frontFace = 2305;
        GLTFUtils::QKMaterialData colours;
        for (int i = 0; i < 4; ++i)
            colours.diffuse[i] = colours.specular[i] = colours.ambient[i] = colours.extraColor[i] = 1.0f;
        colours.shininess = 8;
        AcArray<GLTFUtils::QKTextureData> samplers;
        // One sampler record for the single texture each material lists below.
        samplers.setLogicalLength(1);
        // Stays empty, because the vertex program declares no uniforms of its own.
        AcArray<GLTFUtils::UniformsData> vertexUniforms;
        AcArray<GLTFUtils::UniformsData> fragmentUniforms;
        fragmentUniforms.append(Uniform("u_texture", GLTFUtils::DT_SAMPLER_2D));
        fragmentUniforms.append(Uniform("u_alpha", GLTFUtils::DT_FLOAT));
        for (int m = 0; m < kMaterials; ++m) {
            CStringArray textures;
            // The modulo keeps the index among the textures already made, even if kMaterials grows
            // beyond kTextures.
            textures.Add(Name("texture", m % kTextures).c_str());
            const CString name(Name("material", m).c_str());
            ASSERT_TRUE(CCreateGLTFObj::CreateMaterial(textures, name, samplers, technique, colours));
            // The same program names every round: the host's shaders are the
            // same texts, and the library makes each program once.
            ASSERT_TRUE(CCreateGLTFObj::GenerateProgram(name, kVertexProgram, "soak/vertex-program", vertexUniforms,
                                                        true, true));
            ASSERT_TRUE(CCreateGLTFObj::GenerateProgram(name, kFragmentProgram, "soak/fragment-program",
                                                        fragmentUniforms, false, true));
        }
    }

    // Four corners counter-clockwise from the lower left, facing +z, where half is half the edge
    // length. Texture coordinates map -1 to 0 and 1 to 1. Square(0.1, 0.9, 0.02) starts at (0.08,
    // 0.88, 0) with coordinates (0, 0).
    static PositionDataArray Square(double x, double y, double half)
    {
        PositionDataArray vertices;
        const double corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners)
            vertices.append(GLTFUtils::PositionData(AcGePoint3d(x + c[0] * half, y + c[1] * half, 0),
                                                    AcGeVector3d(0, 0, 1), AcGePoint2d((c[0] + 1) / 2, (c[1] + 1) / 2)));
        return vertices;
    }

    // Two triangles share the diagonal from corner 0 to corner 2, and both keep the
    // counter-clockwise order of Square, so they face the same way.
    static IndexArray SquareIndices()
    {
        IndexArray indices;
        for (unsigned short i : {0, 1, 2, 0, 2, 3})
            indices.append(i);
        return indices;
    }

    void MakeMeshes()
    {
        AttributeArrays attributes;
        attributes.setLogicalLength(1);
        // Four records to match the four vertices of Square; each holds the components 0, 0.25,
        // 0.5 and 0.75.
        attributes[0].resize(4);
        for (GLTFUtils::VertexElementData& record : attributes[0]) {
            record.type = Ogre::VET_FLOAT4;
            for (int c = 0; c < 4; ++c)
                record.value.d[c] = 0.25 * c;
            record.index = 0;
        }
        for (int m = 0; m < kShaderMeshes; ++m) {
            // The submesh call below names no mesh: it belongs to the one opened here, so begin,
            // submesh and end must stay in this order for each mesh.
            CCreateGLTFObj::BeginMesh_Shader(Name("shader-mesh", m).c_str());
            ASSERT_TRUE(CCreateGLTFObj::CreateSubMesh_Shader(Square(0, 0, 0.02), SquareIndices(), attributes, AcGePoint3d(),
                                                             Name("material", m % kMaterials).c_str()));
            // The shader path is handed its bounds: the square's half edge of 0.02 in x and y, and
            // a thin 0.01 either way in z. The immediate path's EndMesh takes none.
            CCreateGLTFObj::EndMesh_Shader(AcGePoint3d(-0.02, -0.02, -0.01), AcGePoint3d(0.02, 0.02, 0.01));
        }
        for (int m = 0; m < kImmediateMeshes; ++m) {
            CCreateGLTFObj::BeginMesh(Name("mesh", m).c_str());
            ASSERT_TRUE(CCreateGLTFObj::CreateSubMesh(Square(0, 0, 0.02), SquareIndices(), AcGePoint3d(),
                                                      Name("material", m % kMaterials).c_str()));
            CCreateGLTFObj::EndMesh();
        }
    }

    // Fills a 19 x 19 grid row by row at a spacing of 0.1, starting at (-0.9, -0.9). Index 20 is
    // column 1, row 1, at (-0.8, -0.8). The 361 cells hold the 300 entities without repeating a
    // place, and squares 0.04 wide do not touch.
    static AcGeMatrix3d PlacementOf(int index)
    {
        return AcGeMatrix3d::translation(-0.9 + 0.1 * (index % 19), -0.9 + 0.1 * (index / 19 % 19), 0);
    }

    // Every `instancedEvery`-th entity draws three instances (0: none does).
    void PlaceEntities(int instancedEvery = 0)
    {
        const int total = kShaderMeshes + kImmediateMeshes;
        for (int e = 0; e < total; ++e) {
            // Entities use the shader meshes first and then the immediate ones: entity 239 takes
            // shader-mesh-239, entity 240 takes mesh-0.
            const std::string mesh = e < kShaderMeshes ? Name("shader-mesh", e) : Name("mesh", e - kShaderMeshes);
            CString entity(Name("entity", e).c_str());
            // The first operand guards the modulo against a division by zero. With 5, entities 0,
            // 5, up to 295 are instanced, 60 in all, and they share layer 0 because kLayers is 5
            // too.
            const int instances = instancedEvery && e % instancedEvery == 0 ? 3 : 1;
            ASSERT_TRUE(CCreateGLTFObj::CreateEntity(AcGePoint3d(), mesh.c_str(), LayerPath(e % kLayers).c_str(),
                                                     Name("node", e).c_str(), PlacementOf(e), e, e % 7 ? 1.0 : 0.5,
                                                     e % 11 == 0, entity, instances));
        }
        // A few one-call objects beside them.
        for (int o = 0; o < 10; ++o) {
            CString object(Name("object", o).c_str());
            // These objects take no layer, node or matrix, so their position is in the vertices: x
            // runs from 0 to 0.45 along y = 0.9.
            ASSERT_TRUE(CCreateGLTFObj::CreateObj(Square(0.05 * o, 0.9, 0.02), SquareIndices(), AcGePoint3d(),
                                                  Name("material", o % kMaterials).c_str(), object));
        }
    }

    void ChangeLayerStates()
    {
        for (int l = 0; l < kLayers; ++l) {
            const CString layer(LayerPath(l).c_str());
            // Layers 1 and 3 are hidden for the first frame. Layer 3 is also the one given the
            // hole state, so it is first drawn that way in the second frame.
            EXPECT_TRUE(CCreateGLTFObj::SetLayerVisible(layer, l % 2 == 0));
            // The alphas run from 0.5 on layer 0 to 0.9 on layer 4.
            EXPECT_TRUE(CCreateGLTFObj::SetLayerObjAlpha(layer, "u_alpha", 0.5 + 0.1 * l));
            EXPECT_TRUE(CCreateGLTFObj::SetLayerObjHole(layer, l == 3));
        }
        for (int e = 0; e < 20; ++e) {
            EXPECT_TRUE(CCreateGLTFObj::SetAlphaRenderQueueGroup(Name("entity", e).c_str()));
            // The layer and node must be those PlaceEntities used. The new place is one cell
            // further: entity 18 leaves the end of row 0 for the start of row 1.
            EXPECT_TRUE(CCreateGLTFObj::UpdateEntity(AcGePoint3d(), LayerPath(e % kLayers).c_str(), Name("node", e).c_str(),
                                                     PlacementOf(e + 1)));
        }
        engine().Render();
        // All layers are shown again, so the second frame also draws what the first one hid.
        for (int l = 0; l < kLayers; ++l)
            EXPECT_TRUE(CCreateGLTFObj::SetLayerVisible(LayerPath(l).c_str(), true));
        engine().Render();
    }

    void TearDownSession()
    {
        // Some entities go with their drawings, the rest with their layers.
        for (int e = 0; e < 30; ++e)
            EXPECT_TRUE(CCreateGLTFObj::FreeEntityDrawings(Name("entity", e).c_str(), true, false));
        // Takes one node by itself before the layers go. Node 35 is on layer 0 and above the 30
        // entities freed already, so its entity is still there.
        EXPECT_TRUE(CCreateGLTFObj::DestoryAllObjBySceneNode(LayerPath(0).c_str(), Name("node", 35).c_str()));
        for (int l = 0; l < kLayers; ++l)
            EXPECT_TRUE(CCreateGLTFObj::DestoryAllObjBySceneNodeEx(LayerPath(l).c_str()));
        // The one-call objects were made without a layer, so they are found under the "GLTF" node
        // by their own names.
        for (int o = 0; o < 10; ++o)
            EXPECT_TRUE(CCreateGLTFObj::DestoryAllObjBySceneNode("", "GLTF", Name("object", o).c_str()));
        // Comes last, when no entity uses the meshes and materials any more.
        ReleaseResources();
    }

    // Meshes, materials and textures by name; a name already gone is no error.
    void ReleaseResources()
    {
        // The order runs from user to used: meshes name materials, and materials name textures.
        for (int m = 0; m < kShaderMeshes; ++m)
            EXPECT_TRUE(CCreateGLTFObj::DestoryMesh(Name("shader-mesh", m).c_str()));
        for (int m = 0; m < kImmediateMeshes; ++m)
            EXPECT_TRUE(CCreateGLTFObj::DestoryMesh(Name("mesh", m).c_str()));
        for (int m = 0; m < kMaterials; ++m)
            EXPECT_TRUE(CCreateGLTFObj::DestoryMaterial(Name("material", m).c_str()));
        for (int t = 0; t < kTextures; ++t)
            EXPECT_TRUE(CCreateGLTFObj::DestoryTexture(Name("texture", t).c_str()));
    }

    void RunRound()
    {
        MakeTextures();
        MakeMaterials();
        MakeMeshes();
        PlaceEntities();
        // Expects exactly 300, so the scene must hold no entities when a round starts, and the ten
        // one-call objects are not of this type. A failure returns before the teardown and leaves
        // the round's objects in place.
        ASSERT_EQ(engine().scene->getMovableObjects("Entity").size(), size_t(kShaderMeshes + kImmediateMeshes));
        ChangeLayerStates();
        TearDownSession();
    }
};

TEST_F(CadSession, ResourcesSceneAndMemoryReturnToTheirLevels)
{
    // The "GLTF" node of the one-call objects stays once made, as do the
    // two programs: both belong to the first round's levels.
    RunRound();
    const Levels start = Levels::Now();
    long warmResident = 0;
    for (int round = 1; round < kRounds; ++round) {
        RunRound();
        // Stops at the first difference, since every later round would start from the shifted
        // levels and fail as well.
        ASSERT_EQ(Levels::Now(), start) << "round " << round;
        if (round == kWarmUpRounds - 1)
            warmResident = ResidentKilobytes();
    }
    // Under AddressSanitizer freed memory sits in quarantine, so resident
    // memory says nothing there; LeakSanitizer checks that build instead.
    if (kResidentMemoryTells) {
        // May be negative when the allocator has given memory back, which passes.
        const long growth = ResidentKilobytes() - warmResident;
        // Goes into the test report on success too, so a slow rise below the limit can be
        // followed.
        RecordProperty("resident_growth_kb", static_cast<int>(growth));
        // The limit is 4 MiB over the 8 measured rounds, or 512 kB a round on average.
        EXPECT_LT(growth, 4 * 1024) << "resident memory grew by " << growth << " kB over " << kRounds - kWarmUpRounds
                                    << " rounds after warm-up";
    }
}

// Whether a hook of the library rides on the scene: each hook puts the render
// system's instance count back to one after every queue it draws.
bool HookRidesOnTheScene(vexatest::Engine& engine)
{
    Ogre::RenderSystem* renderSystem = engine.root->getRenderSystem();
    // Any count other than 1 would do as a marker: it is still 5 after the frame unless a hook
    // reset it.
    renderSystem->setGlobalNumberOfInstances(5);
    engine.Render();
    const bool reset = renderSystem->getGlobalNumberOfInstances() == 1;
    // Without this, a scene with no hook would go on drawing five instances of everything.
    renderSystem->setGlobalNumberOfInstances(1);
    return reset;
}

// The host's release notification comes before it deletes its engine: after
// it the library holds no engine object and rides on no scene manager.
TEST_F(CadSession, AfterTheReleaseNotificationNothingEngineBoundIsHeld)
{
    // One full round first, so that the "GLTF" node and the programs are part of the starting
    // levels.
    RunRound();
    const Levels start = Levels::Now();
    MakeTextures();
    MakeMaterials();
    MakeMeshes();
    PlaceEntities(5);
    // A shader mesh left unfinished, as a host stopped midway leaves it.
    CCreateGLTFObj::BeginMesh_Shader("soak/unfinished");
    std::vector<std::string> shaderMeshes{"soak/unfinished"};
    for (int m = 0; m < kShaderMeshes; ++m)
        shaderMeshes.push_back(Name("shader-mesh", m));
    // Weak pointers let the test watch the meshes without keeping them alive itself.
    std::vector<std::weak_ptr<Ogre::Mesh>> held;
    for (const std::string& name : shaderMeshes)
        held.push_back(Ogre::MeshManager::getSingleton().getByName(name));
    ASSERT_TRUE(HookRidesOnTheScene(engine())) << "instanced entities bring the hook";

    VexaHostNotifyRelease();
    // The instanced entities are still in the scene at this point, so the missing reset comes from
    // the notification and not from an emptied scene.
    EXPECT_FALSE(HookRidesOnTheScene(engine()));
    // The entities go with their layers; the meshes go from the engine's
    // manager directly, past the library: only the library could keep them.
    for (int l = 0; l < kLayers; ++l)
        EXPECT_TRUE(CCreateGLTFObj::DestoryAllObjBySceneNodeEx(LayerPath(l).c_str()));
    for (int o = 0; o < 10; ++o)
        EXPECT_TRUE(CCreateGLTFObj::DestoryAllObjBySceneNode("", "GLTF", Name("object", o).c_str()));
    // Follows the removal of the entities, because an Ogre entity holds a shared pointer to its
    // mesh and would keep it from expiring.
    for (const std::string& name : shaderMeshes)
        Ogre::MeshManager::getSingleton().remove(name);
    for (size_t i = 0; i < held.size(); ++i)
        EXPECT_TRUE(held[i].expired()) << shaderMeshes[i] << " is still held";

    // The shader meshes are gone already, which is no error here; the immediate meshes, materials
    // and textures still have to go.
    ReleaseResources();
    EXPECT_EQ(Levels::Now(), start);
    RunRound();
    EXPECT_EQ(Levels::Now(), start) << "the library works on after the release";
}

} // namespace
