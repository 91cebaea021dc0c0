// Fixtures of what a technique and a node tell the engine beyond geometry:
// each sampler's two wrap modes, a blend state of the technique's own, and
// mirrored placements. Unlit flat-colour and texel techniques, so that every
// pixel is known; each a small .gltf with its data in data URIs.
#pragma once

#include <filesystem>

namespace examples {

// wrap-and-mirror.gltf, seen head on by an orthographic camera (8.8 x 6.6
// units): above, four quads showing texture coordinates -1 to 2 (v from the
// top) of a 4 x 4 texture whose red is 0, 85, 170, 255 by column and green
// the same by row, sampled nearest, wrapped (S, T) by (REPEAT,
// CLAMP_TO_EDGE), (CLAMP_TO_EDGE, REPEAT), (MIRRORED_REPEAT, CLAMP_TO_EDGE)
// and (REPEAT, MIRRORED_REPEAT) from left to right; below, a one-sided
// red and green L with back faces culled, and beside it the same mesh on a
// node scaled (-1, 1, 1): the lower half of the picture is mirror-symmetric.
// gltf2-wrap-and-mirror.gltf: the same in glTF 2.0, KHR_materials_unlit.
// additive-technique.gltf, seen head on (4.8 x 3.6 units): a grey (0.4)
// quad on the left two thirds and, nearer, a (0.2, 0.3, 0.5) quad on the
// right two thirds whose technique blends (ONE, ONE): where they overlap
// the picture shows their sum.
void WriteStateFixtures(const std::filesystem::path& folder);

} // namespace examples
