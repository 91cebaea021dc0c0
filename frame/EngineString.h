// Strings between the host and the engine: the engine sees a host string's
// bytes up to its first NUL, and engine strings come back the same way.
#pragma once

#include "VexaOgreAppGLTF/platform/CString.h"

#include <OgrePrerequisites.h>

#include <cstring>

inline Ogre::String ToEngine(const CString& text)
{
    return Ogre::String(text.GetString());
}

inline CString FromEngine(const Ogre::String& text)
{
    return CString(text.c_str());
}

// The host string as the engine sees it, for a lookup by name. A host string
// without a NUL inside is already those bytes, and is handed over as it is;
// only one with a NUL inside is cut short into a copy. Lookups run on every
// placement, and the copy was a third of what a name lookup added to the
// engine's own search. Lives no longer than the host string it was made of.
class EngineName {
public:
    explicit EngineName(const CString& text) : m_name(&text.Raw())
    {
        if (std::strlen(m_name->c_str()) != m_name->size()) {
            m_cut = m_name->c_str();
            m_name = &m_cut;
        }
    }
    EngineName(const EngineName&) = delete;
    EngineName& operator=(const EngineName&) = delete;

    const Ogre::String& Get() const { return *m_name; }

private:
    const Ogre::String* m_name;
    Ogre::String m_cut;
};
