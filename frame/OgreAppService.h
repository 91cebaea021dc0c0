// Asks the host library for its application service. Built on the stack
// where the service is needed and dropped at once; the service is not
// reference-counted here.
#pragma once

#include "VexaMultiSys/VexaMultiSys.h"

namespace Vexa {
namespace OgreApp {

class CPointer_OgreAppService {
public:
    CPointer_OgreAppService();
    virtual ~CPointer_OgreAppService();
    CPointer_OgreAppService(const CPointer_OgreAppService&) = delete;
    CPointer_OgreAppService& operator=(const CPointer_OgreAppService&) = delete;

    IOgreAppService* Get() const { return m_service; }

private:
    IOgreAppService* m_service;
};

// The service's 16-byte interface identifier, in memory order.
extern const unsigned char kOgreAppServiceId[16];

} // namespace OgreApp
} // namespace Vexa
