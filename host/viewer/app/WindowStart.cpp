#include "WindowStart.h"

#include "stages/CameraFit.h"

#include <chrono>
#include <thread>

namespace viewer {

namespace {

// Frames paced as the window's, ten seconds of them at most: a tileset
// over a slow server opens on what has come by then.
constexpr int kMostFirstFrames = 600;
constexpr auto kFirstFrame = std::chrono::milliseconds(16);

} // namespace

void FitToFirstTiles(const Options& options, vexa::GltfScene& scene, HostEngine& engine)
{
    if (vexa::InputKindOf(options.input) != vexa::SceneInputKind::Tileset)
        return;
    vexa::SceneUpdateCounts counts = scene.Update(engine.Camera(), engine.Viewport());
    for (int frame = 0; counts.loading > 0 && frame < kMostFirstFrames; ++frame) {
        std::this_thread::sleep_for(kFirstFrame);
        counts = scene.Update(engine.Camera(), engine.Viewport());
    }
    if (options.camera != "fit")
        return;
    const vexa::SceneContent content = scene.Content();
    FrameScenePoints({content.outline.begin(), content.outline.end()}, engine, options.input, ViewRequestOf(options));
    scene.Update(engine.Camera(), engine.Viewport());
}

} // namespace viewer
