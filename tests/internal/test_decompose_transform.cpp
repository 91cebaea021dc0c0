// Splitting host placement matrices into translation, scale and rotation.
#include "meshes/DecomposeTransform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

AcGeMatrix3d FromRows(const double rows[3][4])
{
    AcGeMatrix3d m;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            m.entry[r][c] = rows[r][c];
    return m;
}

void ExpectColumn(const Ogre::Matrix4& m, int column, const Ogre::Vector3& expected)
{
    for (int r = 0; r < 3; ++r)
        EXPECT_NEAR(m[r][column], expected[r], 1e-6) << "row " << r << " column " << column;
}

void ExpectIsolatedLinearPart(const Ogre::Matrix4& m)
{
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m[3][i], 0.0f);
        EXPECT_EQ(m[i][3], 0.0f) << "no translation";
    }
    EXPECT_EQ(m[3][3], 1.0f);
}

TEST(DecomposeTransform, UniformScaleTwoWithQuarterTurnAboutZ)
{
    const double rows[3][4] = {{0, -2, 0, 5}, {2, 0, 0, -6}, {0, 0, 2, 7}};
    const DecomposedTransform parts = DecomposeTransform(FromRows(rows));

    EXPECT_EQ(parts.translation, Ogre::Vector3(5, -6, 7));
    EXPECT_EQ(parts.scale, Ogre::Vector3(2, 2, 2));
    ExpectColumn(parts.rotation, 0, Ogre::Vector3(0, 1, 0));
    ExpectColumn(parts.rotation, 1, Ogre::Vector3(-1, 0, 0));
    ExpectColumn(parts.rotation, 2, Ogre::Vector3(0, 0, 1));
    ExpectIsolatedLinearPart(parts.rotation);

    const Ogre::Quaternion expected(Ogre::Degree(90), Ogre::Vector3::UNIT_Z);
    EXPECT_TRUE(parts.Orientation().equals(expected, Ogre::Degree(0.1f))) << parts.Orientation();
    // The orientation turns +X onto +Y.
    EXPECT_TRUE((parts.Orientation() * Ogre::Vector3::UNIT_X).positionEquals(Ogre::Vector3::UNIT_Y, 1e-5f));
}

TEST(DecomposeTransform, ZeroColumnGivesZeroScaleAndStaysZero)
{
    const double rows[3][4] = {{3, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0.5, 1}};
    const DecomposedTransform parts = DecomposeTransform(FromRows(rows));

    EXPECT_EQ(parts.translation, Ogre::Vector3(0, 0, 1));
    EXPECT_EQ(parts.scale, Ogre::Vector3(3, 0, 0.5f));
    ExpectColumn(parts.rotation, 0, Ogre::Vector3(1, 0, 0));
    ExpectColumn(parts.rotation, 1, Ogre::Vector3(0, 0, 0));
    ExpectColumn(parts.rotation, 2, Ogre::Vector3(0, 0, 1));
    ExpectIsolatedLinearPart(parts.rotation);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_FALSE(std::isnan(parts.rotation[r][c]));
}

TEST(DecomposeTransform, NonUniformScaleAndReflectionStayInTheirParts)
{
    // Scale (1, 4, 2) and a mirror in x: the reflection stays in R.
    const double rows[3][4] = {{-1, 0, 0, 0.25}, {0, 4, 0, 0}, {0, 0, 2, 0}};
    const DecomposedTransform parts = DecomposeTransform(FromRows(rows));

    EXPECT_EQ(parts.translation, Ogre::Vector3(0.25f, 0, 0));
    EXPECT_EQ(parts.scale, Ogre::Vector3(1, 4, 2));
    ExpectColumn(parts.rotation, 0, Ogre::Vector3(-1, 0, 0));
    ExpectColumn(parts.rotation, 1, Ogre::Vector3(0, 1, 0));
    ExpectColumn(parts.rotation, 2, Ogre::Vector3(0, 0, 1));
}

} // namespace
