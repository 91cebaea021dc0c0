// The two window constants of the host's engine build that this engine does
// not have, numbered 130 and 131 in the semantic table ("NDCWINDOW" and
// "WINDOWPROJ"). The library supplies them itself: the draw hooks
// (frame/DrawHooks.h) hand every pass drawn to the writer here, which writes
// them into the bound uniforms just before the object is drawn, from the
// viewport being drawn into.
//
// Window coordinates are those of the GL framebuffer: pixels, origin at the
// bottom-left corner of the render target, y up; depth in [0, 1]. With the
// viewport's left edge L, bottom edge B (in these coordinates), width W and
// height H:
//
//   130, NDC to window:        | W/2  0    0    L + W/2 |
//                              | 0    H/2  0    B + H/2 |
//                              | 0    0    1/2  1/2     |
//                              | 0    0    0    1       |
//   It takes normalised device coordinates (clip position over w) to window
//   coordinates: for the fragment of a drawn point the result is exactly
//   gl_FragCoord.xyz.
//
//   131, window projection:    | 2/W  0    0    -(2L + W)/W |
//                              | 0    2/H  0    -(2B + H)/H |
//                              | 0    0    2    -1          |
//                              | 0    0    0    1           |
//   The inverse of 130: it takes a window position (pixels and depth) to a
//   clip position with w = 1, so a vertex program can place geometry in pixels.
//
// Both are plain 4x4 matrices in OGRE's row-major convention (translation in
// the last column), delivered the way OGRE delivers its own matrix constants.
#pragma once

#include "frame/DrawHooks.h"

#include <OgreGpuProgram.h>
#include <OgreMatrix4.h>

#include <optional>

// The window constant of a semantic-table number, or nullopt.
std::optional<WindowConstant> WindowConstantFor(int ogre18Number);

// A viewport in window coordinates.
struct WindowRect {
    float left = 0.0f;
    float bottom = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
};

WindowRect ViewportWindowRect(const Ogre::Viewport& viewport);
Ogre::Matrix4 NdcToWindowMatrix(const WindowRect& rect);
Ogre::Matrix4 WindowProjectionMatrix(const WindowRect& rect);
Ogre::Matrix4 WindowConstantMatrix(WindowConstant constant, const WindowRect& rect);

// Supplies `uniform` of the material's program of that type with the window
// constant from now on, through the draw hooks of every scene manager of the
// engine. Bindings are kept by material handle, never by engine pointer.
void BindWindowConstant(Ogre::ResourceHandle material, Ogre::GpuProgramType type, const Ogre::String& uniform,
                        WindowConstant constant);

// Drops the bindings of the material's program of that type (its program is
// being replaced), or of all its programs (the material is going away).
void ForgetWindowConstantBindings(Ogre::ResourceHandle material, Ogre::GpuProgramType type);
void ForgetWindowConstantBindings(Ogre::ResourceHandle material);

// Whether window constants are written on that scene manager at the moment.
bool WritesWindowConstantsOn(const Ogre::SceneManager* sceneManager);
