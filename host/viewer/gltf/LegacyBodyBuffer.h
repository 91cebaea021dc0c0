// Binary glTF written while KHR_binary_glTF was a draft names the
// container's body buffer after the extension ("KHR_binary_glTF") where the
// extension's final text says "binary_glTF"; its URI ("data:,") holds
// nothing, so read by its letter such a buffer is empty.
#pragma once

#include "Model.h"

#include <string>

namespace gltf {

// Renames the early body buffer of a binary container's document, and every
// buffer view that reads it, to the final name, with a note naming `file`.
// A document that already has the final name is left as it is.
void RenameEarlyBodyBuffer(Json& document, const std::string& file);

} // namespace gltf
