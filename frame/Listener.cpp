/*
 * Starts with an all-null render context, so readers find no root or scene manager until the host
 * supplies one; a null hand-over changes nothing.
 */
#include "frame/Listener.h"

#include "frame/ModuleState.h"

#include <cstring>

CListener::CListener()
{
    std::memset(&m_context, 0, sizeof m_context);
}

CListener::~CListener() = default;

bool CListener::NotifyRelease()
{
    GetModuleState().ReleaseEngineBound();
    return true;
}

void CListener::SetRenderContext(void* values)
{
    if (values)
        std::memcpy(&m_context, values, sizeof m_context);
}

CListener* GetListener()
{
    static CListener listener;
    return &listener;
}
