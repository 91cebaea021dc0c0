// In the static build no module object starts up: register the listener
// with the stand-in service here, as the module would.
#include "frame/Listener.h"
#include "frame/OgreAppService.h"

namespace {

struct RegisterAtStart {
    RegisterAtStart()
    {
        Vexa::OgreApp::CPointer_OgreAppService service;
        if (service.Get())
            service.Get()->AddListener(GetListener());
    }
    ~RegisterAtStart()
    {
        Vexa::OgreApp::CPointer_OgreAppService service;
        if (service.Get())
            service.Get()->RemoveListener(GetListener());
    }
} registerAtStart;

} // namespace
