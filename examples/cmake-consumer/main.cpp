// Loads the library (which registers with the host service) and asks for the
// render-system name: empty, since no host has handed over a context.
#include <VexaMultiSys/VexaMultiSys.h>
#include <VexaOgreAppGLTF/VexaOgreAppGLTF.h>

#include <cstdio>

int main()
{
    const CString name = CCreateGLTFObj::GetCurRenderSystemName();
    std::printf("listeners: %d, render system: '%s'\n", VexaHostListenerCount(), name.GetString());
    return VexaHostListenerCount() == 1 && name.IsEmpty() ? 0 : 1;
}
