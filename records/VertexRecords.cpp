// The vertex records the host hands geometry in.
#include "VexaOgreAppGLTF/Records.h"

#include <cstring>

namespace GLTFUtils {

PositionData::PositionData() : position(0.0, 0.0, 0.0), normal(0.0, 0.0, 0.0), uv(0.0, 0.0) {}

// The normal is taken at the length given; nothing here scales it to unit length.
PositionData::PositionData(const AcGePoint3d& p, const AcGeVector3d& n, const AcGePoint2d& t)
    : position(p), normal(n), uv(t)
{
}

PositionData::PositionData(const PositionData& o) : position(o.position), normal(o.normal), uv(o.uv) {}

PositionData& PositionData::operator=(const PositionData& o)
{
    position = o.position;
    normal = o.normal;
    uv = o.uv;
    return *this;
}

VertexElementData& VertexElementData::operator=(const VertexElementData& o)
{
    // memcpy must not be given overlapping ranges, so self-assignment is skipped. The raw copy
    // keeps any type number intact, but a member owning memory would end up shared.
    if (this != &o)
        std::memcpy(static_cast<void*>(this), static_cast<const void*>(&o), sizeof(VertexElementData));
    return *this;
}

} // namespace GLTFUtils
