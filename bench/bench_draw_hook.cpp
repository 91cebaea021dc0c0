// The draw hook's cost: a frame of 10,000 entities whose material takes a
// window constant, drawn in a scene manager that carries the library's draw
// hook (instance counts looked up for every object, window constants written
// for every object), held against the same entities in a scene manager
// without it. Target: the hook adds at most 5 % to the frame.
#include "BenchEngine.h"
#include "BenchGeometry.h"
#include "BenchReport.h"
#include "BenchStage.h"


#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include <benchmark/benchmark.h>

#include <OgreCamera.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneManagerEnumerator.h>
#include <OgreViewport.h>

#include <chrono>
#include <string>

namespace {

using vexabench::BenchEngine;
using vexabench::NewStage;
using vexabench::Stage;
using Clock = std::chrono::steady_clock;

const int kSide = 100; // 100 x 100 entities
const int kEntities = kSide * kSide;
const float kSpacing = 0.1f;
const float kHalfEdge = 0.02f;
const char* const kMaterial = "BenchHookMaterial";

const char* const kVertex = R"(#version 120
attribute vec3 VXvertex;
uniform mat4 u_mvp;
void main() { gl_Position = u_mvp * vec4(VXvertex, 1.0); }
)";

// The window matrix is read, so that the compiler keeps the uniform.
const char* const kFragment = R"(#version 120
uniform mat4 u_window;
void main() { gl_FragColor = vec4(0.5 + 0.0 * u_window[0][0], 0.8, 0.8, 1.0); }
)";

GLTFUtils::UniformsData Semantic(const char* name, GLTFUtils::eQK_Semantic semantic)
{
    GLTFUtils::UniformsData u;
    u.name = name;
    u.semantic = semantic;
    u.dataType = GLTFUtils::DT_FLOAT_MAT4;
    return u;
}

// Binding the window constant puts the hook on every scene manager that
// exists at that moment.
void MakeWindowConstantMaterial()
{
    GLTFUtils::QKTechniqueData technique;
    GLTFUtils::QKMaterialData colours;
    AcArray<GLTFUtils::QKTextureData> samplers;
    CCreateGLTFObj::CreateMaterial(CStringArray(), kMaterial, samplers, technique, colours);
    AcArray<GLTFUtils::UniformsData> vertexUniforms;
    vertexUniforms.append(Semantic("u_mvp", GLTFUtils::SEM_MODELVIEWPROJECTION));
    AcArray<GLTFUtils::UniformsData> fragmentUniforms;
    fragmentUniforms.append(Semantic("u_window", GLTFUtils::SEM_NDCWINDOW));
    CCreateGLTFObj::GenerateProgram(kMaterial, kVertex, "BenchHookVertex", vertexUniforms, true, true);
    CCreateGLTFObj::GenerateProgram(kMaterial, kFragment, "BenchHookFragment", fragmentUniforms, false, true);
}

float GridX(int i) { return (i % kSide - (kSide - 1) / 2.0f) * kSpacing; }
float GridY(int i) { return (i / kSide - (kSide - 1) / 2.0f) * kSpacing; }

// The entities of one stage; with `oneInstanced`, the first entity asks for
// two instances, so that the hook also keeps an instance table to look in.
void PlaceEntities(Ogre::SceneManager* scene, const char* mesh, bool oneInstanced)
{
    BenchEngine::Get().HandOverScene(scene);
    for (int i = 0; i < kEntities; ++i) {
        CString entity;
        CCreateGLTFObj::CreateEntity(AcGePoint3d(), mesh, "Hook", ("HookNode" + std::to_string(i)).c_str(),
                                     vexabench::Translation(GridX(i), GridY(i), 0), 1, 1.0, false, entity,
                                     oneInstanced && i == 0 ? 2 : 1);
    }
}

class HookScenes {
public:
    static HookScenes& Get()
    {
        static HookScenes scenes;
        return scenes;
    }

    double Frame(bool hooked)
    {
        BenchEngine& engine = BenchEngine::Get();
        engine.viewport->setCamera((hooked ? m_hooked : m_plain).camera);
        const Clock::time_point start = Clock::now();
        engine.RenderFrame();
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

private:
    HookScenes()
    {
        m_hooked = NewStage("BenchHooked");
        MakeWindowConstantMaterial();
        m_plain = NewStage("BenchPlain"); // made after the binding: no hook
        vexabench::MakeSquareShaderMesh("BenchHookSquare", kMaterial, kHalfEdge);
        PlaceEntities(m_hooked.scene, "BenchHookSquare", true);
        PlaceEntities(m_plain.scene, "BenchHookSquare", false);
        BenchEngine::Get().HandOverContext();
        for (int warm = 0; warm < 3; ++warm) {
            Frame(true);
            Frame(false);
        }
    }

    Stage m_hooked;
    Stage m_plain;
};

void HookedAgainstPlain(benchmark::State& state)
{
    HookScenes& scenes = HookScenes::Get();
    vexabench::RunPaired(
        state, [&] { return scenes.Frame(true); }, [&] { return scenes.Frame(false); });
}

const bool registered = [] {
    const std::string name = "DrawHook/hooked_vs_plain_10000_entities";
    benchmark::RegisterBenchmark(name.c_str(), HookedAgainstPlain)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
    vexabench::Compare(vexabench::PairedComparison("hook", "frame of 10,000 entities with a window constant", name,
                                                   "scene with the draw hook", "the same scene without it",
                                                   vexabench::Goal::AtMost, 1.05));
    return true;
}();

} // namespace

int main(int argc, char** argv)
{
    return vexabench::RunBenchmarks(argc, argv, true);
}
