// The viewer's own host engine in the test process, once for all tests of
// the program, and the models built on it through the viewer's stages, each
// under a stem of its own so that builds of the same file stand side by
// side (the objects of one at a time).
#pragma once

#include "CameraSetup.h"
#include "HostEngine.h"
#include "Notes.h"
#include "SceneBuild.h"

#include "gltf/Loader.h"

#include <VexaOgreAppGLTF/CreateGLTFObj.h>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace stagetest {

constexpr int kWidth = 160;
constexpr int kHeight = 120;

class StagedEngineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_engine = std::make_unique<viewer::HostEngine>(kWidth, kHeight, std::array<float, 3>{0, 0, 0}); }
    static void TearDownTestSuite() { s_engine.reset(); }

    static viewer::HostEngine& Engine() { return *s_engine; }

    // The file as one model under `stem`, posed at `moment`.
    static std::deque<viewer::SceneModel> Posed(const std::string& path, const std::string& stem,
                                                std::optional<double> moment)
    {
        std::deque<viewer::SceneModel> models;
        models.emplace_back(gltf::LoadModel(path, {}, nullptr, moment), stem);
        viewer::PoseModels(models, moment);
        return models;
    }

    // The camera framing what the models show as posed.
    static prepare::ViewState FitTo(const std::deque<viewer::SceneModel>& models)
    {
        return viewer::FitCameraToPoints(viewer::OutlineOf(models), Engine(), "test");
    }

    static void Build(std::deque<viewer::SceneModel>& models, const prepare::ViewState& view)
    {
        viewer::Notes notes(true);
        viewer::BuildScene(models, view, viewer::SceneBuildSettings{}, notes);
    }

    // Takes every object off the layers of the models' roots: object nodes
    // are named by the file's nodes, whatever the stem.
    static void Remove(const std::deque<viewer::SceneModel>& models)
    {
        for (const viewer::SceneModel& m : models)
            for (const gltf::PlacedNode& p : m.pose->asFiled)
                CCreateGLTFObj::DestoryAllObjBySceneNodeEx(CString(m.names.Layer(p.root)));
    }

private:
    static inline std::unique_ptr<viewer::HostEngine> s_engine;
};

// The share of pixels whose channels differ by more than `tolerance`.
inline double DifferingShare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                             int tolerance = 8)
{
    if (a.size() != b.size() || a.empty())
        return 1.0;
    size_t differing = 0;
    for (size_t p = 0; p + 2 < a.size(); p += 3) {
        int worst = 0;
        for (size_t c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(int(a[p + c]) - int(b[p + c])));
        differing += worst > tolerance ? 1 : 0;
    }
    return double(differing) / double(a.size() / 3);
}

} // namespace stagetest
