// Strings between the host and the engine: the engine sees a host string's
// bytes up to its first NUL, and engine strings come back the same way.
#pragma once

#include "VexaOgreAppGLTF/platform/CString.h"

#include <OgrePrerequisites.h>

inline Ogre::String ToEngine(const CString& text)
{
    return Ogre::String(text.GetString());
}

inline CString FromEngine(const Ogre::String& text)
{
    return CString(text.c_str());
}
