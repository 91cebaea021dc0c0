// Translates the auto-constant numbers of the exported semantic table (OGRE
// 1.8's numbering plus the host engine's extensions) into this engine's own
// enumerators. The numbering diverges between releases from 24 on, so the
// numbers are matched by name and never passed through.
#pragma once

#include <OgreGpuProgramParams.h>
#include <optional>

// The engine's auto constant for a number that SemanticEnumToAutoConstantType returns (OGRE 1.8
// numbering, translated by name). 129 maps to ACT_NORMAL_MATRIX. nullopt for -2, for 130 and 131
// (no engine constant: the materials code supplies those itself), and for unknown numbers.
std::optional<Ogre::GpuProgramParameters::AutoConstantType> EngineAutoConstantFor(int ogre18Number);

// Extension constants the engine lacks.
constexpr int kAutoConstantNdcToWindow = 130;
constexpr int kAutoConstantWindowProjection = 131;
constexpr int kAutoConstantNormalMatrix3x3 = 129;
