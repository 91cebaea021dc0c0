// Splitting host placement matrices into translation, scale and rotation.
#include "meshes/DecomposeTransform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Builds a host matrix from its upper three rows, where columns 0 to 2 are the images of the axes
// and column 3 is the translation. The tests pass such matrices to DecomposeTransform and check
// the translation, scale and rotation it returns, and the quaternion made from that rotation. The
// fourth row is not written here and stays as the matrix's constructor leaves it.
AcGeMatrix3d FromRows(const double rows[3][4])
{
    AcGeMatrix3d m;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            m.entry[r][c] = rows[r][c];
    return m;
}

// Looks at the upper three rows only; the fourth row is the business of ExpectIsolatedLinearPart.
void ExpectColumn(const Ogre::Matrix4& m, int column, const Ogre::Vector3& expected)
{
    for (int r = 0; r < 3; ++r)
        EXPECT_NEAR(m[r][column], expected[r], 1e-6) << "row " << r << " column " << column;
}

// Compares exactly, without a tolerance: the translation is returned in its own field, so none of
// it may remain in the rotation matrix.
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
    // Column 0 is (0, 2, 0), of length 2 and pointing along +Y; column 1 is (-2, 0, 0), of length
    // 2 and pointing along -X. The lengths are the scale, and the columns divided by them are the
    // rotation.
    const double rows[3][4] = {{0, -2, 0, 5}, {2, 0, 0, -6}, {0, 0, 2, 7}};
    const DecomposedTransform parts = DecomposeTransform(FromRows(rows));

    EXPECT_EQ(parts.translation, Ogre::Vector3(5, -6, 7));
    EXPECT_EQ(parts.scale, Ogre::Vector3(2, 2, 2));
    ExpectColumn(parts.rotation, 0, Ogre::Vector3(0, 1, 0));
    ExpectColumn(parts.rotation, 1, Ogre::Vector3(-1, 0, 0));
    ExpectColumn(parts.rotation, 2, Ogre::Vector3(0, 0, 1));
    ExpectIsolatedLinearPart(parts.rotation);

    const Ogre::Quaternion expected(Ogre::Degree(90), Ogre::Vector3::UNIT_Z);
    // The comparison is by angle, so q and -q, which stand for the same turn, both pass.
    EXPECT_TRUE(parts.Orientation().equals(expected, Ogre::Degree(0.1f))) << parts.Orientation();
    // The orientation turns +X onto +Y.
    EXPECT_TRUE((parts.Orientation() * Ogre::Vector3::UNIT_X).positionEquals(Ogre::Vector3::UNIT_Y, 1e-5f));
}

TEST(DecomposeTransform, ZeroColumnGivesZeroScaleAndStaysZero)
{
    // The y column has length 0, and dividing it by that length would give NaN. The expected
    // result keeps the column at zero beside a scale of 0; such a matrix is no rotation, so no
    // quaternion is asked for here.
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

// The node takes rotation, then scale: R * diag(S) must give the host's
// axes back, with R a proper rotation, for a mirror to survive the quaternion.
void ExpectReassembles(const double rows[3][4], const DecomposedTransform& parts)
{
    Ogre::Matrix3 linear = parts.rotation.linear();
    // A mirror has determinant -1, which no quaternion can express, so the sign has to sit in the
    // scale.
    EXPECT_NEAR(linear.determinant(), 1.0f, 1e-5f) << "a proper rotation";
    const Ogre::Matrix3 fromOrientation = [&] {
        Ogre::Matrix3 m;
        parts.Orientation().ToRotationMatrix(m);
        return m;
    }();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // R * diag(S) multiplies each column by its own scale. For the mirror in x, column 0
            // is (1, 0, 0) * -1 = (-1, 0, 0), as in the host's matrix.
            EXPECT_NEAR(linear[r][c] * parts.scale[c], rows[r][c], 1e-5) << "row " << r << " column " << c;
            EXPECT_NEAR(fromOrientation[r][c], linear[r][c], 1e-5) << "row " << r << " column " << c;
        }
}

TEST(DecomposeTransform, ReflectionsBecomeANegativeScaleOnOneAxis)
{
    // Both the sine and the cosine of 45 degrees. In the last case column 0 is (-1.414, -1.414,
    // 0); divided by the scale -2 it becomes (0.707, 0.707, 0), the first column of an eighth turn
    // about z.
    const double s = std::sqrt(0.5);
    // A mirror along one axis keeps the minus on that axis; the other cases expect it on x.
    // Through the origin, a scale of (-1, 1, 1) leaves diag(1, -1, -1), a half turn about x.
    struct Case {
        const char* what;
        double rows[3][4];
        Ogre::Vector3 scale;
    } const cases[] = {
        {"mirror in x, scale (1, 4, 2)", {{-1, 0, 0, 0.25}, {0, 4, 0, 0}, {0, 0, 2, 0}}, {-1, 4, 2}},
        {"mirror in y", {{1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, 1, 0}}, {1, -1, 1}},
        {"mirror in z, scale 3", {{3, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, -3, 0}}, {3, 3, -3}},
        {"through the origin", {{-1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, -1, 0}}, {-1, 1, 1}},
        {"across the plane x = y", {{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}}, {-1, 1, 1}},
        {"mirror in x after an eighth turn about z, scale 2",
         {{-2 * s, -2 * s, 0, 1}, {-2 * s, 2 * s, 0, 2}, {0, 0, 2, 3}},
         {-2, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DecomposedTransform parts = DecomposeTransform(FromRows(c.rows));
        // The translation is only narrowed to float, so it can be compared exactly.
        EXPECT_EQ(parts.translation, Ogre::Vector3(float(c.rows[0][3]), float(c.rows[1][3]), float(c.rows[2][3])));
        EXPECT_TRUE(parts.scale.positionEquals(c.scale, 1e-5f)) << parts.scale;
        ExpectIsolatedLinearPart(parts.rotation);
        ExpectReassembles(c.rows, parts);
    }
}

TEST(DecomposeTransform, AnAxisAlignedMirrorLeavesNoRotation)
{
    // The same matrix also equals a mirror in x followed by a half turn about z, which would pass
    // ExpectReassembles too. This test insists on the form without a turn.
    const double rows[3][4] = {{1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, 1, 0}};
    const DecomposedTransform parts = DecomposeTransform(FromRows(rows));
    EXPECT_EQ(parts.Orientation(), Ogre::Quaternion::IDENTITY);
}

} // namespace
