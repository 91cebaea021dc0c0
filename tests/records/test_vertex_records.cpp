// The vertex records the host fills: the small vectors, one vertex, one
// attribute value, and the attribute names of the vertex streams.
#include "Engine.h"

#include "VexaOgreAppGLTF/VexaOgreAppGLTF.h"

#include <cstring>
#include <string>

namespace {

using namespace GLTFUtils;

// Builds the small vectors and the vertex records, then checks their values, their byte layout and
// their copies. Several tests first fill raw storage or a target with a byte pattern, so that
// memory a constructor or an assignment leaves alone can be told from memory it wrote. Layout
// matters because records are read as runs of doubles or through overlapping views, and a
// reordered member would change what such a reader gets. The last two tests tie stream numbers to
// attribute names and to the engine's enumerators.
TEST(OSGVec, ValueConstructorsStoreTheirArgumentsInOrder)
{
    const OSGVec2b b2(7, 255);
    EXPECT_EQ(b2.x, 7);
    EXPECT_EQ(b2.y, 255);
    const OSGVec4s s4(-32768, -1, 0, 32767);
    EXPECT_EQ(s4.x, -32768);
    EXPECT_EQ(s4.y, -1);
    EXPECT_EQ(s4.z, 0);
    EXPECT_EQ(s4.w, 32767);
    const OSGVec2UI u2(0u, 4294967295u);
    EXPECT_EQ(u2.x, 0u);
    EXPECT_EQ(u2.y, 4294967295u);
    const OSGVec4UI u4(1u, 2u, 3u, 4000000000u);
    EXPECT_EQ(u4.w, 4000000000u);
    const OSGVec2f f2(0.25f, -1.5f);
    EXPECT_EQ(f2.x, 0.25f);
    EXPECT_EQ(f2.y, -1.5f);
    const OSGVec3f f3(1e-30f, 2.0f, -3.0f);
    EXPECT_EQ(f3.x, 1e-30f);
    EXPECT_EQ(f3.z, -3.0f);
    const OSGVec4f f4(1, 2, 3, 4);
    EXPECT_EQ(f4.w, 4.0f);
    // No narrowing on the way: a double keeps all its digits.
    const OSGVec3d d3(0.1, 1e300, -2.5e-300);
    EXPECT_EQ(d3.x, 0.1);
    // Neither this value nor the next survives a float: 1e300 is beyond its range and -2.5e-300
    // would become zero, so a detour through float shows.
    EXPECT_EQ(d3.y, 1e300);
    EXPECT_EQ(d3.z, -2.5e-300);
}

TEST(OSGVec, OnlyTheDoubleTripleStartsAtZero)
{
    // Fill the storage first so that a constructor that clears would show.
    alignas(OSGVec3d) unsigned char storage[sizeof(OSGVec3d)];
    std::memset(storage, 0xAB, sizeof storage);
    const OSGVec3d* zero = new (storage) OSGVec3d;
    EXPECT_EQ(zero->x, 0.0);
    EXPECT_EQ(zero->y, 0.0);
    EXPECT_EQ(zero->z, 0.0);

    alignas(OSGVec3f) unsigned char floats[sizeof(OSGVec3f)];
    std::memset(floats, 0xAB, sizeof floats);
    // The missing parentheses matter: OSGVec3f() could zero the object before construction, while
    // this form runs the default constructor alone, and the 0xAB bytes are expected to stay.
    const OSGVec3f* untouched = new (floats) OSGVec3f;
    unsigned char expected[sizeof(OSGVec3f)];
    std::memset(expected, 0xAB, sizeof expected);
    EXPECT_EQ(std::memcmp(untouched, expected, sizeof expected), 0);
}

template <class V>
void ExpectAssignmentCopiesAndReturnsTarget(const V& source)
{
    V target{};
    V& returned = (target = source);
    EXPECT_EQ(&returned, &target);
    EXPECT_EQ(std::memcmp(&target, &source, sizeof(V)), 0);
}

// The components of each vector differ from one another, so an assignment that swaps or repeats
// one fails the byte comparison.
TEST(OSGVec, AssignmentCopiesEveryComponentAndReturnsTheTarget)
{
    ExpectAssignmentCopiesAndReturnsTarget(OSGVec2b(1, 2));
    ExpectAssignmentCopiesAndReturnsTarget(OSGVec3b{1, 2, 3});
    ExpectAssignmentCopiesAndReturnsTarget(OSGVec4b{1, 2, 3, 4});
    ExpectAssignmentCopiesAndReturnsTarget(OSGVec2s{-1, 2});
    ExpectAssignmentCopiesAndReturnsTarget(OSGVec3s{-1, 2, -3});
    ExpectAssignmentCopiesAndReturnsTarget(OSGVec4s(-1, 2, -3, 4));
    ExpectAssignmentCopiesAndReturnsTarget(OSGVec2UI(5u, 6u));
    ExpectAssignmentCopiesAndReturnsTarget(OSGVec4UI(5u, 6u, 7u, 8u));
    ExpectAssignmentCopiesAndReturnsTarget(OSGVec2f(0.5f, 1.5f));
    ExpectAssignmentCopiesAndReturnsTarget(OSGVec3f(0.5f, 1.5f, 2.5f));
    ExpectAssignmentCopiesAndReturnsTarget(OSGVec4f(0.5f, 1.5f, 2.5f, 3.5f));
    ExpectAssignmentCopiesAndReturnsTarget(OSGVec2d{0.1, 0.2});
    ExpectAssignmentCopiesAndReturnsTarget(OSGVec3d(0.1, 0.2, 0.3));
    ExpectAssignmentCopiesAndReturnsTarget(OSGVec4d{0.1, 0.2, 0.3, 0.4});
}

TEST(PositionData, DefaultIsAllZero)
{
    alignas(PositionData) unsigned char storage[sizeof(PositionData)];
    std::memset(storage, 0xCD, sizeof storage);
    const PositionData* vertex = new (storage) PositionData;
    // Reads the record as three position, three normal and two uv doubles. A member left unset
    // would keep its 0xCD bytes and compare unequal to 0.0.
    const double* values = reinterpret_cast<const double*>(vertex);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(values[i], 0.0) << i;
}

TEST(PositionData, ConstructionAndCopiesKeepPositionNormalUvInOrder)
{
    const PositionData vertex(AcGePoint3d(1, 2, 3), AcGeVector3d(4, 5, 6), AcGePoint2d(7, 8));
    // The mesh code reads the eight doubles in this order.
    const double* values = reinterpret_cast<const double*>(&vertex);
    // The arguments 1 to 8 make slot i hold i + 1: the normal begins at slot 3 with 4 and the uv
    // at slot 6 with 7.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(values[i], i + 1.0) << i;

    const PositionData copied(vertex);
    EXPECT_EQ(std::memcmp(&copied, &vertex, sizeof vertex), 0);
    PositionData assigned;
    PositionData& returned = (assigned = vertex);
    EXPECT_EQ(&returned, &assigned);
    EXPECT_EQ(std::memcmp(&assigned, &vertex, sizeof vertex), 0);
}

TEST(VertexElementData, AssignmentCopiesTheWholeRecordAsBytes)
{
    VertexElementData source;
    // The byte comparison also covers gaps between members, so the source is cleared first to give
    // such bytes a known value.
    std::memset(static_cast<void*>(&source), 0, sizeof source);
    source.type = Ogre::VET_SHORT2;
    // The values 70000 to 70031 do not fit 16 bits although the type says SHORT2, so a copy guided
    // by the type would lose data.
    for (int i = 0; i < 32; ++i)
        source.value.i[i] = 70000 + i; // beyond the first four as well
    source.index = 0x12345;

    VertexElementData target;
    // The target starts with the opposite pattern: a byte that the assignment skips stays 0xFF and
    // fails the comparison.
    std::memset(static_cast<void*>(&target), 0xFF, sizeof target);
    VertexElementData& returned = (target = source);
    EXPECT_EQ(&returned, &target);
    EXPECT_EQ(std::memcmp(&target, &source, sizeof source), 0);
    EXPECT_EQ(target.type, Ogre::VET_SHORT2);
    EXPECT_EQ(target.value.i[31], 70031);
    EXPECT_EQ(target.index, 0x12345);

    target = target; // a self-assignment leaves the record as it was
    EXPECT_EQ(std::memcmp(&target, &source, sizeof source), 0);
}

TEST(VertexElementData, IntegerAndDoubleViewsShareTheStorage)
{
    // The host writes one view and the library reads the one that the type
    // names; both start right after the type.
    VertexElementData record;
    std::memset(static_cast<void*>(&record), 0, sizeof record);
    // As an IEEE 754 double, 1.0 has the bits 0x3FF0000000000000, so on a little-endian machine
    // i[0] is 0 and i[1] is 1072693248. On a big-endian one the two halves would change places and
    // the expectations below would fail.
    record.value.d[0] = 1.0;
    std::int64_t bits;
    std::memcpy(&bits, &record.value.d[0], sizeof bits);
    EXPECT_EQ(record.value.i[0], static_cast<std::int32_t>(bits & 0xFFFFFFFF));
    EXPECT_EQ(record.value.i[1], static_cast<std::int32_t>(bits >> 32));
    EXPECT_EQ(reinterpret_cast<const char*>(&record.value.i[0]), reinterpret_cast<const char*>(&record) + 8);
}

// The numbers jump from 7 for VXuv0 to 10 for VXuv1 and then run on, so 8 and 9 have to give the
// empty name. The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an
// int, and negating it would yield a wider type.
TEST(OgreVertexElementSemanticToName, EveryValueHasItsName)
{
    struct Case {
        int value;
        const char* name;
    } cases[] = {
        {1, "VXvertex"}, {4, "VXnormal"}, {7, "VXuv0"},  {10, "VXuv1"}, {11, "VXuv2"},
        {12, "VXuv3"},   {13, "VXuv4"},   {14, "VXuv5"}, {15, "VXuv6"}, {16, "VXuv7"},
        // Sets follow the table, not the value minus 7; the rest have no name.
        {8, ""}, {9, ""}, {0, ""}, {2, ""}, {3, ""}, {5, ""}, {6, ""}, {17, ""}, {-1, ""},
        {1000, ""}, {-2147483647 - 1, ""}, {2147483647, ""},
    };
    for (const Case& c : cases) {
        const CString name = OgreVertexElementSemanticToName(static_cast<OgreVertexElementSemantic>(c.value));
        EXPECT_EQ(name.Raw(), std::string(c.name)) << c.value;
    }
}

TEST(OgreVertexElementSemanticToName, NamedValuesMatchTheEngineStreams)
{
    // Both sides are cast to int since they belong to two different enums.
    EXPECT_EQ(static_cast<int>(OVES_POSITION), static_cast<int>(Ogre::VES_POSITION));
    EXPECT_EQ(static_cast<int>(OVES_NORMAL), static_cast<int>(Ogre::VES_NORMAL));
    EXPECT_EQ(static_cast<int>(OVES_TEXCOORD0), static_cast<int>(Ogre::VES_TEXTURE_COORDINATES));
}

} // namespace
