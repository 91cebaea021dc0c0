// Small builders for the inputs of the shader-mesh operations.
#pragma once

#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace meshinputs {

// The records declare a copy assignment only, so arrays are sized first and
// filled by assignment.
template <class Array, class Value>
Array Filled(std::initializer_list<Value> values)
{
    Array array;
    array.setLogicalLength(static_cast<int>(values.size()));
    int i = 0;
    for (const Value& v : values)
        array[i++] = v;
    return array;
}

inline Vec3fArray Vec3s(std::initializer_list<OSGVec3f> values)
{
    return Filled<Vec3fArray>(values);
}

inline Vec2fArray Vec2s(std::initializer_list<OSGVec2f> values)
{
    return Filled<Vec2fArray>(values);
}

inline IndexArray Indices(std::initializer_list<unsigned short> values)
{
    return Filled<IndexArray>(values);
}

// An attribute array of `count` equal records of float components.
// Any 32-bit number as the element type, as a host may send it.
inline void SetType(GLTFUtils::VertexElementData& record, int type)
{
    std::int32_t raw = type;
    std::memcpy(&record.type, &raw, sizeof raw);
}

inline int TypeOf(const GLTFUtils::VertexElementData& record)
{
    std::int32_t raw;
    std::memcpy(&raw, &record.type, sizeof raw);
    return raw;
}

inline VertexElementArray FloatRecords(int type, int index, std::initializer_list<double> values, size_t count)
{
    VertexElementArray records(count);
    for (GLTFUtils::VertexElementData& record : records) {
        SetType(record, type);
        int c = 0;
        for (double v : values)
            record.value.d[c++] = v;
        record.index = index;
    }
    return records;
}

// An attribute array of `count` equal records of integer components.
inline VertexElementArray IntRecords(int type, int index, std::initializer_list<int> values, size_t count)
{
    VertexElementArray records(count);
    for (GLTFUtils::VertexElementData& record : records) {
        SetType(record, type);
        int c = 0;
        for (int v : values)
            record.value.i[c++] = v;
        record.index = index;
    }
    return records;
}

inline AttributeArrays Arrays(std::initializer_list<VertexElementArray> arrays)
{
    AttributeArrays result;
    for (const VertexElementArray& a : arrays)
        result.append(a);
    return result;
}

// A vertex record with the given position; normal +Z, uv (u, v).
inline GLTFUtils::PositionData Vertex(double x, double y, double z, double u = 0.0, double v = 0.0)
{
    return GLTFUtils::PositionData(AcGePoint3d(x, y, z), AcGeVector3d(0, 0, 1), AcGePoint2d(u, v));
}

inline PositionDataArray Vertices(std::initializer_list<GLTFUtils::PositionData> values)
{
    return Filled<PositionDataArray>(values);
}

// A unit quad in the xy plane as four vertices and two triangles.
inline PositionDataArray QuadVertices(double x0, double y0, double x1, double y1)
{
    return Vertices({Vertex(x0, y0, 0, 0, 0), Vertex(x1, y0, 0, 1, 0), Vertex(x1, y1, 0, 1, 1), Vertex(x0, y1, 0, 0, 1)});
}

inline IndexArray QuadIndices()
{
    return Indices({0, 1, 2, 0, 2, 3});
}

} // namespace meshinputs
