// Render queues and the opacity limit that layer display state works with.
#pragma once

#include <cstdint>

constexpr std::uint8_t RenderQueueMain = 50;
constexpr std::uint8_t RenderQueueTranslucent = 51;
constexpr std::uint8_t RenderQueueHole = 62;
constexpr double AlphaOpaqueLimit = 0.999;
