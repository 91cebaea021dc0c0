// Whether engine values hold finite numbers only. The engine asserts on NaN
// in bounds and node transforms and stops the process, so host values are
// checked as the engine stores them (in single precision) before it gets them.
#pragma once

#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <cmath>

inline bool IsFinite(const Ogre::Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

inline bool IsFinite(const Ogre::Quaternion& q)
{
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}
