// Stand-in for the host library that hands out the host's application
// service. It answers the service's interface identifier with a service that
// keeps a list of registered listeners, and lets host programs and tests hand
// their OGRE objects to every registered listener.
#pragma once

#if defined(_WIN32)
#  define VEXA_MULTISYS_API __declspec(dllexport)
#else
#  define VEXA_MULTISYS_API __attribute__((visibility("default")))
#endif

namespace Ogre {
class Root;
class SceneManager;
class RenderTarget;
}

// The host's render context: eleven pointer-sized values handed over in one
// piece. The library reads the root, the scene manager and the render window.
struct RenderContext {
    Ogre::Root* root;
    void* hostData1;
    Ogre::SceneManager* sceneManager;
    Ogre::RenderTarget* renderWindow;
    void* hostData4;
    void* hostData5;
    void* hostData6;
    void* hostData7;
    void* hostData8;
    void* hostData9;
    void* hostData10;
};

static_assert(sizeof(RenderContext) == 11 * sizeof(void*), "the render context is eleven pointer-sized values");

namespace Vexa {
namespace OgreApp {

class IOgreAppService {
public:
    // The host's listener interface. The order of these functions and the
    // number of arguments of each is the contract with the host; the host
    // gives most of them meanings of its own that a listener may ignore.
    class IListener {
    public:
        virtual ~IListener() {}
        virtual bool HostQuery01() = 0;
        virtual void HostEvent02() = 0;
        virtual void HostEvent03() = 0;
        virtual void HostEvent04(void* a) = 0;
        virtual bool HostQuery05(void* a) = 0;
        virtual void HostEvent06(void* a) = 0;
        virtual void HostEvent07() = 0;
        virtual void HostEvent08() = 0;
        virtual void HostEvent09() = 0;
        virtual void HostEvent10(void* a) = 0;
        virtual void HostEvent11(void* a) = 0;
        virtual void HostEvent12(void* a) = 0;
        virtual void HostEvent13(void* a) = 0;
        virtual void HostEvent14(void* a) = 0;
        virtual void HostEvent15(void* a) = 0;
        virtual void HostEvent16(void* a, void* b) = 0;
        virtual bool HostQuery17() = 0;
        virtual bool HostQuery18() = 0;
        virtual bool HostQuery19(void* a) = 0;
        virtual bool HostQuery20(void* a) = 0;
        virtual bool HostQuery21(void* a) = 0;
        virtual bool HostQuery22() = 0;
        virtual bool HostQuery23() = 0;
        virtual bool HostQuery24() = 0;
        virtual bool HostQuery25() = 0;
        virtual bool HostQuery26() = 0;
        virtual bool HostQuery27() = 0;
        virtual bool HostQuery28(void* a, void* b, void* c, void* d) = 0;
        virtual bool HostQuery29(void* a, void* b, void* c, void* d) = 0;
        virtual void HostEvent30() = 0;
        virtual bool HostQuery31() = 0;
        virtual bool NotifyRelease() = 0;
        virtual void SetRenderContext(void* values) = 0;
        virtual RenderContext* GetRenderContext() = 0;
        virtual bool HostQuery35(void* a, void* b, void* c) = 0;
        virtual bool HostQuery36(void* a, void* b, void* c, void* d) = 0;
        virtual bool HostQuery37(void* a) = 0;
    };

    virtual void HostService1() = 0;
    virtual void HostService2() = 0;
    virtual void HostService3() = 0;
    virtual void HostService4() = 0;
    virtual bool AddListener(IListener* listener) = 0;
    virtual bool RemoveListener(IListener* listener) = 0;

protected:
    ~IOgreAppService() {}
};

} // namespace OgreApp
} // namespace Vexa

// The entry point: called with the address of a 16-byte interface identifier,
// returns the service for that identifier or null.
extern "C" VEXA_MULTISYS_API void* VexaMultiSys(void* interfaceId);

// Helpers for host programs and tests.
extern "C" VEXA_MULTISYS_API void VexaHostSetRenderContext(void* const values[11]);
extern "C" VEXA_MULTISYS_API void VexaHostNotifyRelease();
extern "C" VEXA_MULTISYS_API int VexaHostListenerCount();
// The registered listener at that position, or null.
extern "C" VEXA_MULTISYS_API Vexa::OgreApp::IOgreAppService::IListener* VexaHostListener(int index);
