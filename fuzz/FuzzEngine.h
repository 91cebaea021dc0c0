// The engine a fuzz target runs against: a real root with OGRE's image
// codecs, and, for the targets that upload textures, the GL render system on
// a hidden window. Started once per process from LLVMFuzzerInitialize and
// never stopped: libFuzzer ends the process with exit(), and an engine torn
// down there would only add noise to the leak check.
#pragma once

namespace vexafuzz {

enum class Renderer {
    None,     // codecs only: enough for decoding and resizing images
    HiddenGL, // GL render system on a hidden window: textures can be made
};

// Codec_STBI, as Debian's default plugins.cfg loads it; with
// VEXA_FUZZ_FREEIMAGE=1 in the environment also Codec_FreeImage, which
// recognises formats by their leading bytes.
void StartEngine(Renderer renderer);

} // namespace vexafuzz
