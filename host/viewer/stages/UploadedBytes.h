// Once models are built, the bytes read for them are given back before the
// frame, the largest demand of a run: their buffers are in the engine's
// vertex and index buffers, their images in textures.
#pragma once

#include "SceneModel.h"

#include <deque>

namespace viewer {

// Frees the models' buffers and image bytes, and gives the heap back. A
// model whose animations may play on keeps its buffers: its keys and a
// skin's inverse bind matrices are read from them at each new moment.
void ReleaseUploadedBytes(std::deque<SceneModel>& models, bool animationsPlay = false);

} // namespace viewer
