// The debugger output channel; on this platform it is standard error.
#pragma once

#include <cstdio>

inline void OutputDebugStringA(const char* text)
{
    if (text) {
        std::fputs(text, stderr);
        std::fflush(stderr);
    }
}
