// The engine the benchmarks run on: a real root with the GL render system on
// a hidden window, a scene manager, a camera and a viewport, handed to the
// library through the stand-in host as a host would hand them over.
#pragma once

#include "HostSession.h"

#include <memory>
#include <string>

namespace vexabench {

// The session's objects are copied here while it runs.
class BenchEngine : public vexahost::SessionObjects {
public:
    static constexpr int kWidth = 512;
    static constexpr int kHeight = 512;

    // The process-wide engine; started by the benchmark main.
    static BenchEngine& Get();

    void Start();
    void Stop();

    void HandOverContext();
    // Hands the library the same root and window with another scene, so
    // that the library's calls work in that scene from here on.
    void HandOverScene(Ogre::SceneManager* scene);

    // Removes every scene node and movable object the benchmarks made; keeps
    // the camera and its node.
    void ClearScene();
    // Camera on +Z at the given distance, looking down -Z, perspective.
    void LookAtOrigin(float distance);

    // Renders one frame and waits until the GL driver has finished it, so
    // that the frame's cost is all inside the caller's measurement.
    void RenderFrame();
    // Waits for all GL work queued so far.
    void FinishGpuWork();

private:
    std::unique_ptr<vexahost::HostSession> m_session;
};

} // namespace vexabench
