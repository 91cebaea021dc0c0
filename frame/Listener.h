// The library's one listener on the host's application service. It keeps the
// render context the host hands over; every operation reads the context anew
// through GetListener()->GetRenderContext().
#pragma once

#include "VexaMultiSys/VexaMultiSys.h"

class CListener final : public Vexa::OgreApp::IOgreAppService::IListener {
public:
    CListener();
    ~CListener() override;

    bool HostQuery01() override { return true; }
    void HostEvent02() override {}
    void HostEvent03() override {}
    void HostEvent04(void*) override {}
    bool HostQuery05(void*) override { return true; }
    void HostEvent06(void*) override {}
    void HostEvent07() override {}
    void HostEvent08() override {}
    void HostEvent09() override {}
    void HostEvent10(void*) override {}
    void HostEvent11(void*) override {}
    void HostEvent12(void*) override {}
    void HostEvent13(void*) override {}
    void HostEvent14(void*) override {}
    void HostEvent15(void*) override {}
    void HostEvent16(void*, void*) override {}
    bool HostQuery17() override { return true; }
    bool HostQuery18() override { return true; }
    bool HostQuery19(void*) override { return true; }
    bool HostQuery20(void*) override { return true; }
    bool HostQuery21(void*) override { return true; }
    bool HostQuery22() override { return true; }
    bool HostQuery23() override { return true; }
    bool HostQuery24() override { return true; }
    bool HostQuery25() override { return true; }
    bool HostQuery26() override { return true; }
    bool HostQuery27() override { return true; }
    bool HostQuery28(void*, void*, void*, void*) override { return true; }
    bool HostQuery29(void*, void*, void*, void*) override { return true; }
    void HostEvent30() override {}
    bool HostQuery31() override { return true; }

    // Releases what the library holds of the engine (frame/ModuleState.h):
    // the shader-mesh builders with their meshes, and the draw hooks.
    bool NotifyRelease() override;
    // Copies the host's eleven values, replacing the previous ones.
    void SetRenderContext(void* values) override;
    RenderContext* GetRenderContext() override { return &m_context; }

    bool HostQuery35(void*, void*, void*) override { return true; }
    bool HostQuery36(void*, void*, void*, void*) override { return true; }
    bool HostQuery37(void*) override { return true; }

private:
    RenderContext m_context;
};

// The single listener, created on the first call with an empty context.
CListener* GetListener();
