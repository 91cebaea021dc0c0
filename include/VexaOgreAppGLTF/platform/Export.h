// Symbol visibility for the library's exported interface.
#pragma once

#if defined(_WIN32)
#  if defined(VEXA_OGREAPPGLTF_BUILD)
#    define VX_API __declspec(dllexport)
#  else
#    define VX_API __declspec(dllimport)
#  endif
#else
#  define VX_API __attribute__((visibility("default")))
#endif
