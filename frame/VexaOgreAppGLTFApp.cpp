// The module's application object: registers the listener with the host's
// service when the library is loaded and unregisters it when it is unloaded.
#include "frame/Listener.h"
#include "frame/OgreAppService.h"

#include "platform/CWinApp.h"

namespace {

class CVexaOgreAppGLTFApp : public CWinApp {
public:
    CVexaOgreAppGLTFApp() : CWinApp(nullptr) {}

    int InitInstance() override
    {
        CWinApp::InitInstance();
        CListener* listener = GetListener();
        Vexa::OgreApp::CPointer_OgreAppService service;
        if (service.Get())
            service.Get()->AddListener(listener);
        return 1;
    }

    int ExitInstance() override
    {
        CListener* listener = GetListener();
        Vexa::OgreApp::CPointer_OgreAppService service;
        if (service.Get())
            service.Get()->RemoveListener(listener);
        return CWinApp::ExitInstance();
    }
};

// Defined in this order on purpose: the module runner starts the application
// after it is constructed and shuts it down before it is destroyed.
CVexaOgreAppGLTFApp theApp;
CWinAppModule theModule(theApp);

} // namespace
