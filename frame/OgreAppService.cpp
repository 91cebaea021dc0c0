/*
 * Looks the host's service up once, on construction; a lookup that throws leaves null, so callers
 * test Get() before use.
 */
#include "frame/OgreAppService.h"

#include <cstring>

namespace Vexa {
namespace OgreApp {

// {9DDFDB96-A119-2C25-98E8-F85CCEF03286}
const unsigned char kOgreAppServiceId[16] = {0x96, 0xDB, 0xDF, 0x9D, 0x19, 0xA1, 0x25, 0x2C,
                                             0x98, 0xE8, 0xF8, 0x5C, 0xCE, 0xF0, 0x32, 0x86};

CPointer_OgreAppService::CPointer_OgreAppService() : m_service(nullptr)
{
    unsigned char id[16];
    // The lookup gets a local copy, so the shared constant stays unchanged whatever the call
    // writes.
    std::memcpy(id, kOgreAppServiceId, sizeof id);
    try {
        m_service = static_cast<IOgreAppService*>(VexaMultiSys(id));
    } catch (...) {
        m_service = nullptr;
    }
}

CPointer_OgreAppService::~CPointer_OgreAppService()
{
    m_service = nullptr;
}

} // namespace OgreApp
} // namespace Vexa
