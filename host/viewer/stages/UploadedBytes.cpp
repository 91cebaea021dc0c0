/*
 * Drops the file bytes and computed pixels that models still hold after their upload.
 */
#include "UploadedBytes.h"

#include <malloc.h>

#include <cstdint>
#include <vector>

namespace viewer {

void ReleaseUploadedBytes(std::deque<SceneModel>& models, bool animationsPlay)
{
    for (SceneModel& m : models) {
        if (!animationsPlay || m.model.animations.Empty())
            for (gltf::Buffer& buffer : m.model.buffers)
                std::vector<std::uint8_t>().swap(buffer.data);
        for (gltf::Image& image : m.model.images) {
            // Swapping with an empty vector frees the storage; clear() would keep its capacity.
            std::vector<std::uint8_t>().swap(image.bytes);
            image.computed.data.reset();
        }
    }
    malloc_trim(0);
}

} // namespace viewer
