// Item 3: the frame time of 10,000 copies of a small mesh drawn as one
// hardware-instanced sub-mesh (instanceCount 10,000), held against 10,000
// entities of the same mesh; the engine's own instancing (InstanceManager,
// hardware basic) is reported beside them. Each of the three lives in a
// scene manager of its own, so that no frame walks the others' nodes; a
// frame shows one of them by giving the viewport that scene's camera.
#include "BenchEngine.h"
#include "BenchGeometry.h"
#include "BenchReport.h"
#include "BenchStage.h"

#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include <benchmark/benchmark.h>

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreHighLevelGpuProgram.h>
#include <OgreHighLevelGpuProgramManager.h>
#include <OgreInstanceBatch.h>
#include <OgreInstanceManager.h>
#include <OgreInstancedEntity.h>
#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneManagerEnumerator.h>
#include <OgreTechnique.h>
#include <OgreViewport.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace {

using vexabench::BenchEngine;
using vexabench::NewStage;
using vexabench::Stage;
using Clock = std::chrono::steady_clock;

// GridX takes a copy's column as i % kSide and GridY its row as i / kSide, so the grid is full
// only while kCopies is kSide squared. The "10,000" in the registered texts below is written out
// and does not follow a change here.
const int kSide = 100; // 100 x 100 copies
const int kCopies = kSide * kSide;
// A cube is 2 x 0.02 = 0.04 wide, so neighbours 0.1 apart leave a gap of 0.06 and no two copies
// overlap.
const float kSpacing = 0.1f;
const float kHalfEdge = 0.02f;

// Each value is an index into m_stages and a key of m_batches, and kStages, being last, is their
// number, so a new kind goes before it. kNothing gets a stage like the others, but nothing is
// built in it.
enum Copies { kInstanced, kEntities, kEngine, kNothing, kInstancedTriangle, kEntitiesTriangle, kMerged, kStages };

// --- Materials: the same fragment work for all three ------------------

const char* const kFragment = R"(#version 120
void main() { gl_FragColor = vec4(0.9, 0.9, 0.9, 1.0); }
)";

// Per-instance offset on texture-coordinate set 1.
const char* const kInstancedVertex = R"(#version 120
attribute vec4 vertex;
attribute vec4 uv1;
uniform mat4 worldViewProj;
void main() { gl_Position = worldViewProj * vec4(vertex.xyz + uv1.xyz, 1.0); }
)";

// Serves the merged mesh as well, whose vertices already hold their grid offsets.
const char* const kEntityVertex = R"(#version 120
attribute vec4 vertex;
uniform mat4 worldViewProj;
void main() { gl_Position = worldViewProj * vertex; }
)";

// The engine's hardware-basic instancing hands each instance its world
// matrix as three rows on texture-coordinate sets 0 to 2.
const char* const kEngineVertex = R"(#version 120
attribute vec4 vertex;
attribute vec4 uv0;
attribute vec4 uv1;
attribute vec4 uv2;
uniform mat4 viewProj;
void main()
{
    vec4 p = vec4(vertex.xyz, 1.0);
    gl_Position = viewProj * vec4(dot(uv0, p), dot(uv1, p), dot(uv2, p), 1.0);
}
)";

// Loading at once has the program compiled while the scenes are built, not in a measured frame.
// The name must be new, which MakeMaterial's check sees to.
void MakeProgram(const std::string& name, Ogre::GpuProgramType type, const char* source)
{
    Ogre::HighLevelGpuProgramPtr program = Ogre::HighLevelGpuProgramManager::getSingleton().createProgram(
        name, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME, "glsl", type);
    program->setSource(source);
    program->load();
}

// matrixName must be the uniform's name in vertexSource, and matrix says what the engine fills it
// with before drawing: worldViewProj where a node places the object, viewProj where the world
// matrix comes with each instance.
void MakeMaterial(const std::string& name, const char* vertexSource, const char* matrixName,
                  Ogre::GpuProgramParameters::AutoConstantType matrix)
{
    // The instanced and the entity builders each run twice, for the cube and for the triangle,
    // with the same material name. Without this return the second run would create resources whose
    // names are taken, which the engine answers with an exception.
    if (Ogre::MaterialManager::getSingleton().resourceExists(name))
        return;
    MakeProgram(name + "/vp", Ogre::GPT_VERTEX_PROGRAM, vertexSource);
    MakeProgram(name + "/fp", Ogre::GPT_FRAGMENT_PROGRAM, kFragment);
    Ogre::MaterialPtr material =
        Ogre::MaterialManager::getSingleton().create(name, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    // A newly created material already has one technique with one pass, so both indices are valid
    // here.
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    pass->setLightingEnabled(false);
    pass->setVertexProgram(name + "/vp");
    pass->setFragmentProgram(name + "/fp");
    // The parameters belong to the program the pass uses, so the vertex program has to be set
    // before they are asked for.
    pass->getVertexProgramParameters()->setNamedAutoConstant(matrixName, matrix);
    material->load();
}

// --- The small mesh: a cube of 24 vertices and 12 triangles -----------

struct CubeArrays {
    // Positions and normals run in parallel, one of each per vertex; every three indices make a
    // triangle. Triangle() fills the same arrays, so the builders take either shape.
    Vec3fArray positions;
    Vec3fArray normals;
    IndexArray indices;
};

// The smallest mesh there is, to show how the frames depend on the
// vertices each copy brings.
CubeArrays Triangle()
{
    CubeArrays triangle;
    triangle.positions.append(OSGVec3f(-kHalfEdge, -kHalfEdge, 0));
    triangle.positions.append(OSGVec3f(kHalfEdge, -kHalfEdge, 0));
    triangle.positions.append(OSGVec3f(0, kHalfEdge, 0));
    // The three corners share one normal along +z, and the indices simply name them in order.
    for (unsigned short i : {0, 1, 2}) {
        triangle.normals.append(OSGVec3f(0, 0, 1));
        triangle.indices.append(i);
    }
    return triangle;
}

// Corners are not shared between faces, since each face needs its own normal: 6 faces x 4 corners
// give 24 vertices, and 6 x 6 give 36 indices.
CubeArrays Cube()
{
    CubeArrays cube;
    const float h = kHalfEdge;
    // Each face: normal axis and sign; four corners around it.
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f}) {
            // The two axes that span the face, following the normal's axis cyclically: axis 1
            // gives u = 2 and v = 0.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            // Taken before the face's corners are appended, so it is the index of its first one: 0
            // for the first face, 4 for the second, 20 for the last.
            const unsigned short base = static_cast<unsigned short>(cube.positions.length());
            for (int corner = 0; corner < 4; ++corner) {
                float p[3];
                p[axis] = sign * h;
                // With the line below, corners 0 to 3 go round the square: (-,-), (+,-), (+,+),
                // (-,+) in (u, v). The indices rely on this order.
                p[u] = (corner == 1 || corner == 2) ? h : -h;
                p[v] = corner >= 2 ? h : -h;
                float n[3] = {0, 0, 0};
                n[axis] = sign;
                cube.positions.append(OSGVec3f(p[0], p[1], p[2]));
                cube.normals.append(OSGVec3f(n[0], n[1], n[2]));
            }
            // Splits the square along the diagonal from corner 0 to corner 2. The second face,
            // with base 4, gets 4, 5, 6 and 4, 6, 7.
            for (unsigned short i : {0, 1, 2, 0, 2, 3})
                cube.indices.append(static_cast<unsigned short>(base + i));
        }
    return cube;
}

float GridX(int i) { return (i % kSide - (kSide - 1) / 2.0f) * kSpacing; }
// The integer division i / kSide gives the row: copies 0 to 99 lie at y = -4.95, copy 100 starts
// the next row at -4.85.
float GridY(int i) { return (i / kSide - (kSide - 1) / 2.0f) * kSpacing; }

GLTFUtils::VertexElementData Offset(int i)
{
    // The braces zero the whole record, so the third component, z, stays 0 and needs no line of
    // its own.
    GLTFUtils::VertexElementData record{};
    record.type = static_cast<Ogre::VertexElementType>(2); // three floats
    record.value.d[0] = GridX(i);
    record.value.d[1] = GridY(i);
    return record;
}

// Makes a single entity on a single node. The places of the copies are data of the sub-mesh, added
// in the vertex shader, and the count handed to CreateEntity has to agree with the number of
// offsets. The mesh goes to the scene handed over last.
void BuildInstancedCopies(const CubeArrays& cube, const std::string& mesh)
{
    MakeMaterial("BenchInstanced", kInstancedVertex, "worldViewProj",
                 Ogre::GpuProgramParameters::ACT_WORLDVIEWPROJ_MATRIX);
    AttributeArrays perInstance;
    perInstance.setLogicalLength(1);
    VertexElementArray offsets(kCopies);
    for (int i = 0; i < kCopies; ++i)
        offsets[static_cast<size_t>(i)] = Offset(i);
    perInstance[0] = std::move(offsets);
    CCreateGLTFObj::BeginMesh_Shader(mesh.c_str());
    CCreateGLTFObj::CreateInstanceSubMesh_Shader(cube.positions, cube.normals, Vec2fArray(), cube.indices,
                                                 AttributeArrays(), perInstance, AcGeMatrix3d(), "BenchInstanced");
    // The cube's own vertices reach only 0.02 from the origin, while the shader moves copies out
    // to 4.97. The bounds must cover the moved copies, or the engine could cull the whole grid by
    // the box of one cube; 100 x 0.1 = 10 leaves ample room.
    const double reach = kSide * kSpacing;
    CCreateGLTFObj::EndMesh_Shader(AcGePoint3d(-reach, -reach, -1), AcGePoint3d(reach, reach, 1));
    CString entity;
    CCreateGLTFObj::CreateEntity(AcGePoint3d(), mesh.c_str(), "Instanced", (mesh + "Node").c_str(), AcGeMatrix3d(), 1,
                                 1.0, false, entity, kCopies);
}

// All entities share one mesh, and each is placed by the matrix of its own node, unlike the
// instanced copies. The bounds are therefore those of one copy, and the loop index is added to the
// node name to keep the names distinct.
void BuildEntityCopies(const CubeArrays& cube, const std::string& mesh)
{
    MakeMaterial("BenchEntity", kEntityVertex, "worldViewProj", Ogre::GpuProgramParameters::ACT_WORLDVIEWPROJ_MATRIX);
    CCreateGLTFObj::BeginMesh_Shader(mesh.c_str());
    CCreateGLTFObj::CreateSubMesh_ShaderEx(cube.positions, cube.normals, Vec2fArray(), cube.indices,
                                           AttributeArrays(), AcGePoint3d(), "BenchEntity", AcGeMatrix3d());
    CCreateGLTFObj::EndMesh_Shader(AcGePoint3d(-kHalfEdge, -kHalfEdge, -kHalfEdge),
                                   AcGePoint3d(kHalfEdge, kHalfEdge, kHalfEdge));
    for (int i = 0; i < kCopies; ++i) {
        CString entity;
        CCreateGLTFObj::CreateEntity(AcGePoint3d(), mesh.c_str(), "Copies", (mesh + std::to_string(i)).c_str(),
                                     vexabench::Translation(GridX(i), GridY(i), 0), 1, 1.0, false, entity, 1);
    }
}

// The engine's own instancing of the same mesh, with static batches as the
// library's instance data is static too.
void BuildEngineInstances(Ogre::SceneManager* scene)
{
    MakeMaterial("BenchEngineInstanced", kEngineVertex, "viewProj", Ogre::GpuProgramParameters::ACT_VIEWPROJ_MATRIX);
    // Asking for kCopies instances per batch lets one batch hold them all. The mesh is found by
    // name, so BuildEntityCopies must have made "BenchCube" before.
    Ogre::InstanceManager* manager =
        scene->createInstanceManager("BenchEngineInstancing", "BenchCube", Ogre::ResourceGroupManager::
                                     AUTODETECT_RESOURCE_GROUP_NAME, Ogre::InstanceManager::HWInstancingBasic,
                                     kCopies, Ogre::IM_USEALL);
    for (int i = 0; i < kCopies; ++i) {
        Ogre::InstancedEntity* instance = scene->createInstancedEntity("BenchEngineInstanced", "BenchEngineInstancing");
        // The instance is placed directly, without a scene node, so this path has no 10,000 nodes
        // to walk.
        instance->setPosition(Ogre::Vector3(GridX(i), GridY(i), 0));
    }
    // Comes after the loop because static batches take up the positions now and are not refreshed
    // each frame; an instance moved later would stay where it was drawn.
    manager->setBatchesAsStaticAndUpdate(true);
}

// All copies' geometry in one mesh, drawn by one call: what the driver
// needs for the vertices themselves, with no instancing at all. Made with
// the engine directly, as the copies' 240,000 vertices need 32-bit indices.
void BuildMergedCopies(const CubeArrays& cube, Ogre::SceneManager* scene)
{
    // Uses the material "BenchEntity", which BuildEntityCopies creates, so that has to run first.
    Ogre::ManualObject* merged = scene->createManualObject("BenchMergedCopies");
    const int vertices = cube.positions.length();
    // Reserves room for 240,000 vertices, and below for 360,000 indices, so that the buffers need
    // not grow while they are filled.
    merged->estimateVertexCount(static_cast<size_t>(kCopies * vertices));
    merged->estimateIndexCount(static_cast<size_t>(kCopies * cube.indices.length()));
    merged->begin("BenchEntity", Ogre::RenderOperation::OT_TRIANGLE_LIST);
    for (int i = 0; i < kCopies; ++i) {
        for (const OSGVec3f& p : cube.positions)
            merged->position(p.x + GridX(i), p.y + GridY(i), p.z);
        // Shifts the cube's indices to copy i's own vertices: index 3 of copy 1 becomes 24 + 3 =
        // 27, and the highest is 9,999 x 24 + 23 = 239,999.
        for (unsigned short index : cube.indices)
            merged->index(static_cast<Ogre::uint32>(i * vertices + index));
    }
    merged->end();
    scene->getRootSceneNode()->createChildSceneNode()->attachObject(merged);
}

// Owns the stages of all kinds and the draw calls of each one's latest frame. Everything is built
// once and shared by the benchmarks.
class CopiesScene {
public:
    // The scenes are built at the first call. The benchmarks call this before they start their
    // runs, so the building falls outside the measured frames.
    static CopiesScene& Get()
    {
        static CopiesScene scene;
        return scene;
    }

    // Renders one frame of the chosen copies; its seconds.
    double Frame(Copies copies)
    {
        BenchEngine& engine = BenchEngine::Get();
        // Changing the camera, and with it the scene shown, happens before the clock starts; only
        // RenderFrame is timed.
        engine.viewport->setCamera(m_stages[copies].camera);
        const Clock::time_point start = Clock::now();
        engine.RenderFrame();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        // Read after the time is taken. Each frame overwrites the count, so Batches gives that of
        // the latest frame of this kind.
        m_batches[copies] = engine.window->getStatistics().batchCount;
        return seconds;
    }

    // The warm-up in the constructor has rendered every kind, so each has an entry; operator[]
    // would otherwise add a zero.
    size_t Batches(Copies copies) { return m_batches[copies]; }

private:
    CopiesScene()
    {
        const CubeArrays cube = Cube();
        for (int stage = 0; stage < kStages; ++stage)
            m_stages[stage] = NewStage("BenchStage" + std::to_string(stage));
        // The plain cube mesh is made first: the engine's instancing uses it too.
        BenchEngine::Get().HandOverScene(m_stages[kEntities].scene);
        BuildEntityCopies(cube, "BenchCube");
        // The library's builders take no scene, so the one to build in has to be handed over
        // before each of them. The two builders that use the engine directly get their scene as an
        // argument instead.
        BenchEngine::Get().HandOverScene(m_stages[kInstanced].scene);
        BuildInstancedCopies(cube, "BenchCubeInstanced");
        BuildEngineInstances(m_stages[kEngine].scene);
        BuildMergedCopies(cube, m_stages[kMerged].scene);
        const CubeArrays triangle = Triangle();
        BenchEngine::Get().HandOverScene(m_stages[kEntitiesTriangle].scene);
        BuildEntityCopies(triangle, "BenchTriangleCopy");
        BenchEngine::Get().HandOverScene(m_stages[kInstancedTriangle].scene);
        BuildInstancedCopies(triangle, "BenchTriangleInstanced");
        BenchEngine::Get().HandOverContext();
        // Programs are linked and buffers settled by the first frames.
        for (int copies = 0; copies < kStages; ++copies)
            for (int warm = 0; warm < 3; ++warm)
                Frame(static_cast<Copies>(copies));
    }

    Stage m_stages[kStages];
    std::map<Copies, size_t> m_batches;
};

// Both lambdas return the seconds Frame measured, not counting the camera change. The baseline
// must draw the same mesh as the subject, which is why the triangles pass their own entities.
void PairedFrames(benchmark::State& state, Copies subject, Copies baseline = kEntities)
{
    CopiesScene& scene = CopiesScene::Get();
    vexabench::RunPaired(
        state, [&] { return scene.Frame(subject); }, [&] { return scene.Frame(baseline); });
    state.counters["draws_subject"] = static_cast<double>(scene.Batches(subject));
    state.counters["draws_baseline"] = static_cast<double>(scene.Batches(baseline));
}

// The instanced sub-mesh beside its floors: one merged mesh of the same
// geometry (the driver's cost for the vertices alone), the engine's own
// instancing and the plain entities, in turn; with each one's draw calls.
void SideBySide(benchmark::State& state)
{
    CopiesScene& scene = CopiesScene::Get();
    // These names become counter names, also with "draws_" before them, and the comparisons
    // registered below look the figures up by those same strings.
    const std::pair<const char*, Copies> paths[] = {
        {"instanced", kInstanced}, {"merged", kMerged}, {"instance_manager", kEngine}, {"entities", kEntities}};
    std::vector<vexabench::TimedPath> timed;
    // The capture copies = copies is needed because C++17 does not let a lambda capture a
    // structured binding by its bare name. It copies the value, as the lambda outlives the loop's
    // turn.
    for (const auto& [name, copies] : paths)
        timed.push_back({name, [&scene, copies = copies] { return scene.Frame(copies); }});
    vexabench::RunInTurn(state, timed);
    for (const auto& [name, copies] : paths)
        state.counters[std::string("draws_") + name] = static_cast<double>(scene.Batches(copies));
}

// Initialising this constant runs the lambda before main, so the benchmarks are registered by the
// time RunBenchmarks starts.
const bool registered = [] {
    const std::string sideBySide = "Instancing/instanced_merged_InstanceManager_entities";
    benchmark::RegisterBenchmark(sideBySide.c_str(), SideBySide)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
    vexabench::Compare({"6", "frame of 10,000 cubes, instanced sub-mesh beside one merged mesh (the driver's floor)",
                        {"instanced", sideBySide, "instanced"}, {"merged mesh", sideBySide, "merged"},
                        vexabench::Goal::ReportOnly, 0.0});
    vexabench::Compare({"6", "frame of 10,000 cubes, InstanceManager beside one merged mesh",
                        {"InstanceManager", sideBySide, "instance_manager"}, {"merged mesh", sideBySide, "merged"},
                        vexabench::Goal::ReportOnly, 0.0});
    vexabench::Compare({"6", "draw calls of the frame, instanced sub-mesh and merged mesh",
                        {"instanced", sideBySide, "draws_instanced"}, {"merged mesh", sideBySide, "draws_merged"},
                        vexabench::Goal::ReportOnly, 0.0});
    vexabench::Compare({"6", "draw calls of the frame, InstanceManager and entities",
                        {"InstanceManager", sideBySide, "draws_instance_manager"},
                        {"entities", sideBySide, "draws_entities"}, vexabench::Goal::ReportOnly, 0.0});
    const std::string library = "Instancing/instanced_sub_mesh_vs_entities";
    const std::string engine = "Instancing/engine_InstanceManager_vs_entities";
    benchmark::RegisterBenchmark(library.c_str(), [](benchmark::State& s) { PairedFrames(s, kInstanced); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
    benchmark::RegisterBenchmark(engine.c_str(), [](benchmark::State& s) { PairedFrames(s, kEngine); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
    const std::string empty = "Instancing/empty_frame_vs_entities";
    benchmark::RegisterBenchmark(empty.c_str(), [](benchmark::State& s) { PairedFrames(s, kNothing); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
    const std::string triangles = "Instancing/instanced_triangles_vs_entities";
    benchmark::RegisterBenchmark(triangles.c_str(),
                                 [](benchmark::State& s) { PairedFrames(s, kInstancedTriangle, kEntitiesTriangle); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
    // The one comparison here with a goal to meet, a factor of 10 over the entities; the others
    // only report.
    vexabench::Compare(vexabench::PairedComparison("3", "frame of 10,000 cubes", library,
                                                   "one instanced sub-mesh, instanceCount 10000",
                                                   "10,000 entities", vexabench::Goal::FasterBy, 10.0));
    vexabench::Compare(vexabench::PairedComparison("3", "frame of 10,000 cubes, the engine's instancing as peer",
                                                   engine, "InstanceManager, hardware basic", "10,000 entities",
                                                   vexabench::Goal::ReportOnly, 0.0));
    vexabench::Compare(vexabench::PairedComparison("3", "frame of 10,000 single triangles (3 vertices a copy)",
                                                   triangles, "one instanced sub-mesh", "10,000 entities",
                                                   vexabench::Goal::ReportOnly, 0.0));
    vexabench::Compare(vexabench::PairedComparison("3", "frame of an empty scene: the floor of every frame", empty,
                                                   "empty scene", "10,000 entities", vexabench::Goal::ReportOnly,
                                                   0.0));
    return true;
}();

} // namespace

int main(int argc, char** argv)
{
    return vexabench::RunBenchmarks(argc, argv, true);
}
