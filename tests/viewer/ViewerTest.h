// A test that runs the viewer program in a scratch folder of its own, beside
// an engine session of the test's own for reading the pictures back.
#pragma once

#include "Engine.h"
#include "TestFiles.h"
#include "ViewerRun.h"

#ifdef VEXA_VIEWER_PATH

namespace viewertest {

class ViewerTest : public vexatest::EngineTest {
protected:
    ViewerResult Run(const std::vector<std::string>& args) { return RunProgram(VEXA_VIEWER_PATH, args, m_work.Root(), m_capture.Root()); }
    // With the viewer's own peak resident memory measured (ViewerRun.h).
    ViewerResult RunMeasured(const std::vector<std::string>& args)
    {
        return RunProgramMeasured(VEXA_VIEWER_PATH, args, m_work.Root(), m_capture.Root());
    }
    ViewerResult RunWith(const std::string& environment, const std::vector<std::string>& args,
                         const std::string& program = VEXA_VIEWER_PATH)
    {
        return RunProgram(program, args, m_work.Root(), m_capture.Root(), environment);
    }
    std::string Work(const std::string& name) const { return m_work.Path(name); }
    const ScratchFolder& WorkFolder() const { return m_work; }

private:
    ScratchFolder m_work{"run"};
    ScratchFolder m_capture{"capture"};
};

} // namespace viewertest

#endif
