/*
 * Keeps one process-wide list of listener pointers, which it does not own. A library gets the
 * service through VexaMultiSys and registers itself there; the VexaHost functions then call the
 * listeners in order of registration, walking a copy of the list.
 */
#include "VexaMultiSys.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using Vexa::OgreApp::IOgreAppService;
using Listener = IOgreAppService::IListener;

const unsigned char kServiceId[16] = {0x96, 0xDB, 0xDF, 0x9D, 0x19, 0xA1, 0x25, 0x2C,
                                      0x98, 0xE8, 0xF8, 0x5C, 0xCE, 0xF0, 0x32, 0x86};

class StandInService final : public IOgreAppService {
public:
    void HostService1() override {}
    void HostService2() override {}
    void HostService3() override {}
    void HostService4() override {}

    bool AddListener(Listener* listener) override
    {
        // Refusing null and duplicates means one notification reaches a listener once, and one
        // RemoveListener takes it out entirely.
        if (!listener || std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
            return false;
        m_listeners.push_back(listener);
        return true;
    }

    bool RemoveListener(Listener* listener) override
    {
        const auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
        if (it == m_listeners.end())
            return false;
        m_listeners.erase(it);
        return true;
    }

    // A copy, so that a listener may unregister while being called.
    std::vector<Listener*> Listeners() const { return m_listeners; }

private:
    std::vector<Listener*> m_listeners;
};

StandInService& Service()
{
    // Never destroyed: libraries unloaded after this one still unregister.
    static StandInService* service = new StandInService();
    return *service;
}

} // namespace

extern "C" void* VexaMultiSys(void* interfaceId)
{
    if (!interfaceId || std::memcmp(interfaceId, kServiceId, sizeof kServiceId) != 0)
        return nullptr;
    // The cast comes before the pointer turns into void*, so the caller can cast it back to
    // exactly this interface.
    return static_cast<IOgreAppService*>(&Service());
}

extern "C" void VexaHostSetRenderContext(void* const values[11])
{
    // Null input becomes eleven null values, which is how a context is taken back. The array lives
    // only for this call, so a listener must copy what it keeps.
    void* copy[11] = {};
    if (values)
        std::copy(values, values + 11, copy);
    for (Listener* listener : Service().Listeners())
        listener->SetRenderContext(copy);
}

extern "C" void VexaHostNotifyRelease()
{
    for (Listener* listener : Service().Listeners())
        listener->NotifyRelease();
}

extern "C" int VexaHostListenerCount()
{
    return static_cast<int>(Service().Listeners().size());
}

extern "C" Listener* VexaHostListener(int index)
{
    const std::vector<Listener*> listeners = Service().Listeners();
    // Positions follow registration order, and those behind a removed listener move down by one.
    return index >= 0 && index < static_cast<int>(listeners.size()) ? listeners[static_cast<size_t>(index)] : nullptr;
}
