// A pick's cost: what lies under one pixel of a 512 x 512 view of 10,000
// entities, answered from the id frame (the target made, every material
// copied with the picking fragment program, the frame drawn and read back),
// held against a plain frame of the same view read back as RGB. No target:
// the figure tells a host what a click costs beside a frame.
#include "BenchEngine.h"
#include "BenchGeometry.h"
#include "BenchReport.h"
#include "BenchStage.h"

#include "Picker.h"

#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include <benchmark/benchmark.h>

#include <OgreCamera.h>
#include <OgreRenderWindow.h>
#include <OgreSceneManager.h>
#include <OgreViewport.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using vexabench::BenchEngine;
using Clock = std::chrono::steady_clock;

const int kSide = 100; // 100 x 100 entities
// Neighbouring centres lie 0.1 apart and a square reaches 0.04 to each side of its centre, so a
// gap of 0.1 - 2 * 0.04 = 0.02 stays between squares and none overlap.
const float kSpacing = 0.1f;
const float kHalfEdge = 0.04f;
const char* const kMaterial = "BenchPickMaterial";

const char* const kVertex = R"(#version 120
attribute vec3 VXvertex;
uniform mat4 u_mvp;
void main() { gl_Position = u_mvp * vec4(VXvertex, 1.0); }
)";
const char* const kFragment = R"(#version 120
void main() { gl_FragColor = vec4(0.5, 0.8, 0.8, 1.0); }
)";

// The material is created first because both GenerateProgram calls find it by name; the fifth
// argument tells the vertex program (true) from the fragment program (false).
void MakeMaterial()
{
    GLTFUtils::QKTechniqueData technique;
    GLTFUtils::QKMaterialData colours;
    AcArray<GLTFUtils::QKTextureData> samplers;
    CCreateGLTFObj::CreateMaterial(CStringArray(), kMaterial, samplers, technique, colours);
    AcArray<GLTFUtils::UniformsData> vertexUniforms;
    GLTFUtils::UniformsData mvp;
    mvp.name = "u_mvp";
    mvp.semantic = GLTFUtils::SEM_MODELVIEWPROJECTION;
    mvp.dataType = GLTFUtils::DT_FLOAT_MAT4;
    vertexUniforms.append(mvp);
    CCreateGLTFObj::GenerateProgram(kMaterial, kVertex, "BenchPickVertex", vertexUniforms, true, true);
    // Left empty, since the fragment source declares no uniforms.
    AcArray<GLTFUtils::UniformsData> fragmentUniforms;
    CCreateGLTFObj::GenerateProgram(kMaterial, kFragment, "BenchPickFragment", fragmentUniforms, false, true);
}

class PickScene {
public:
    // The scene is built, and its warm-up frames drawn, on the first call; later calls return the
    // same object.
    static PickScene& Get()
    {
        static PickScene scene;
        return scene;
    }

    // The read-back is inside the timed span, as a pick also has to read its frame back. The view
    // drawn is whatever camera the viewport holds, which the constructor sets.
    double PlainFrame()
    {
        const Clock::time_point start = Clock::now();
        BenchEngine& engine = BenchEngine::Get();
        engine.RenderFrame();
        engine.window->copyContentsToMemory(
            Ogre::Box(0, 0, BenchEngine::kWidth, BenchEngine::kHeight),
            Ogre::PixelBox(BenchEngine::kWidth, BenchEngine::kHeight, 1, Ogre::PF_BYTE_RGB, m_rgb.data()));
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    double PickOnePixel()
    {
        const Clock::time_point start = Clock::now();
        const std::vector<viewer::PickHit> hits = viewer::Pick(m_stage.scene, m_stage.camera, BenchEngine::kWidth,
                                                               BenchEngine::kHeight, {{256, 256}});
        // Waits for the GPU before the clock is read, so that work the pick leaves queued is
        // charged to it and not to the plain frame that runs next.
        BenchEngine::Get().FinishGpuWork();
        benchmark::DoNotOptimize(hits);
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

private:
    // Three bytes per pixel with no row padding, matching the PF_BYTE_RGB box in PlainFrame: 512 x
    // 512 x 3 = 786,432 bytes. Allocated once here, so no timed frame pays for it.
    PickScene() : m_rgb(size_t(BenchEngine::kWidth) * BenchEngine::kHeight * 3)
    {
        m_stage = vexabench::NewStage("BenchPick");
        // The order matters: the mesh names the material, and the entities name the mesh.
        MakeMaterial();
        vexabench::MakeSquareShaderMesh("BenchPickSquare", kMaterial, kHalfEdge);
        BenchEngine& engine = BenchEngine::Get();
        engine.HandOverScene(m_stage.scene);
        for (int i = 0; i < kSide * kSide; ++i) {
            CString entity;
            // Column and row are centred on the origin: i = 0 gives (-4.95, -4.95), and i = 1234
            // is column 34, row 12, giving (-1.55, -3.75). The row relies on integer division.
            const float x = (i % kSide - (kSide - 1) / 2.0f) * kSpacing, y = (i / kSide - (kSide - 1) / 2.0f) * kSpacing;
            CCreateGLTFObj::CreateEntity(AcGePoint3d(), "BenchPickSquare", "Pick", ("PickNode" + std::to_string(i)).c_str(),
                                         vexabench::Translation(x, y, 0), 1, 1.0, false, entity, 1);
        }
        engine.viewport->setCamera(m_stage.camera);
        // Both paths run untimed, so that first-use costs stay out of the figures.
        for (int warm = 0; warm < 3; ++warm) {
            PlainFrame();
            PickOnePixel();
        }
    }

    vexabench::Stage m_stage;
    std::vector<std::uint8_t> m_rgb;
};

// Get() comes before RunPaired so that building the scene is not measured.
void PickAgainstFrame(benchmark::State& state)
{
    PickScene& scene = PickScene::Get();
    vexabench::RunPaired(
        state, [&] { return scene.PickOnePixel(); }, [&] { return scene.PlainFrame(); });
}

// Initialising this constant registers the benchmark before main runs. The comparison finds its
// figures by the same name, so both must share it.
const bool registered = [] {
    const std::string name = "Pick/pick_vs_frame_10000_entities_512x512";
    benchmark::RegisterBenchmark(name.c_str(), PickAgainstFrame)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
    vexabench::Compare(vexabench::PairedComparison("pick", "one pixel picked in a view of 10,000 entities", name,
                                                   "the id frame and its read-back", "a plain frame read back",
                                                   vexabench::Goal::ReportOnly, 0));
    return true;
}();

} // namespace

int main(int argc, char** argv)
{
    return vexabench::RunBenchmarks(argc, argv, true);
}
