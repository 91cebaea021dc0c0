// The render queues that mark how the host's renderer treats an entity, and
// the alpha from which an entity counts as opaque. Layer display state moves
// entities between the same queues.
#pragma once

#include <OgreMovableObject.h>

#include <cstdint>

// Ordinary opaque objects: the engine's main queue.
constexpr std::uint8_t RenderQueueMain = 50;
// Translucent objects, drawn just after the main queue.
constexpr std::uint8_t RenderQueueTranslucent = 51;
// Hole objects; alpha changes never move an entity out of this queue.
constexpr std::uint8_t RenderQueueHole = 62;
// Billboard entities.
constexpr std::uint8_t RenderQueueBillboard = 64;

// An alpha strictly below this is translucent; this value itself is opaque.
constexpr double AlphaOpaqueLimit = 0.999;

inline bool IsTranslucentAlpha(double alpha)
{
    return alpha < AlphaOpaqueLimit;
}

// A translucent alpha moves an object into the translucent queue, except out
// of the hole queue: only clearing the hole mark takes an object out of that.
// An opaque alpha leaves the queue as it is.
inline void QueueByAlpha(Ogre::MovableObject& object, double alpha)
{
    if (IsTranslucentAlpha(alpha) && object.getRenderQueueGroup() != RenderQueueHole)
        object.setRenderQueueGroup(RenderQueueTranslucent);
}
