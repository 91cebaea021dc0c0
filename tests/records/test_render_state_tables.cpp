// OpenGL blend equations, blend factors and depth comparisons in OGRE's
// numbers. Each case names the engine's enumerator as well, so a table that
// drifts from the engine shows.
#include "Engine.h"

#include "VexaOgreAppGLTF/VexaOgreAppGLTF.h"

#include <OgreBlendMode.h>
#include <OgreCommon.h>

namespace {

using namespace GLTFUtils;

// Runs each conversion over a list of rows and compares the result twice, with a plain number and
// with the engine's enumerator. A failure of one check alone means that the two expectations no
// longer agree with each other. The three tests share this row type, and each list ends with the
// inputs that take the fallback. The failing input is printed through c.gl.
struct Case {
    int gl;
    int number;
    int engine;
};

TEST(SceneBlendOperationToEnum, EveryRowAndTheFallback)
{
    const Case cases[] = {
        {32774, 0, Ogre::SBO_ADD},
        {32778, 1, Ogre::SBO_SUBTRACT},
        {32779, 2, Ogre::SBO_REVERSE_SUBTRACT},
        // GL_MIN, GL_MAX and anything unknown add.
        {32775, 0, Ogre::SBO_ADD}, {32776, 0, Ogre::SBO_ADD}, {0, 0, Ogre::SBO_ADD}, {-1, 0, Ogre::SBO_ADD},
    };
    for (const Case& c : cases) {
        const int result = SceneBlendOperationToEnum(static_cast<eQK_SceneBlendOperation>(c.gl));
        EXPECT_EQ(result, c.number) << c.gl;
        EXPECT_EQ(result, c.engine) << c.gl;
    }
}

// The numbering is not a fixed offset, so it needs a row per factor: 0 and 1 swap to 1 and 0, and
// 772 maps to 6 while 774 maps to 2. The inputs 767 and 776 sit directly outside the run 768 to
// 775 and check its edges.
TEST(SceneBlendFactorToEnum, EveryRowAndTheFallback)
{
    const Case cases[] = {
        {0, 1, Ogre::SBF_ZERO},
        {1, 0, Ogre::SBF_ONE},
        {768, 3, Ogre::SBF_SOURCE_COLOUR},
        {769, 5, Ogre::SBF_ONE_MINUS_SOURCE_COLOUR},
        {770, 7, Ogre::SBF_SOURCE_ALPHA},
        {771, 9, Ogre::SBF_ONE_MINUS_SOURCE_ALPHA},
        {772, 6, Ogre::SBF_DEST_ALPHA},
        {773, 8, Ogre::SBF_ONE_MINUS_DEST_ALPHA},
        {774, 2, Ogre::SBF_DEST_COLOUR},
        {775, 4, Ogre::SBF_ONE_MINUS_DEST_COLOUR},
        // Saturation, the constant-colour factors and unknowns become zero.
        {776, 1, Ogre::SBF_ZERO}, {32769, 1, Ogre::SBF_ZERO}, {32770, 1, Ogre::SBF_ZERO},
        {32771, 1, Ogre::SBF_ZERO}, {32772, 1, Ogre::SBF_ZERO}, {2, 1, Ogre::SBF_ZERO},
        {767, 1, Ogre::SBF_ZERO}, {-1, 1, Ogre::SBF_ZERO},
    };
    for (const Case& c : cases) {
        const int result = SceneBlendFactorToEnum(static_cast<eQK_SceneBlendFactor>(c.gl));
        EXPECT_EQ(result, c.number) << c.gl;
        EXPECT_EQ(result, c.engine) << c.gl;
    }
}

// Input 512 gives 0 but 519 gives 1, and the six between them take 2 to 7. 511 and 520 test both
// edges of the range; -512 and 2147483647 would expose a table indexed without a range check.
TEST(CompareFunctionToEnum, EveryRowAndTheFallback)
{
    const Case cases[] = {
        {512, 0, Ogre::CMPF_ALWAYS_FAIL},
        {513, 2, Ogre::CMPF_LESS},
        {514, 4, Ogre::CMPF_EQUAL},
        {515, 3, Ogre::CMPF_LESS_EQUAL},
        {516, 7, Ogre::CMPF_GREATER},
        {517, 5, Ogre::CMPF_NOT_EQUAL},
        {518, 6, Ogre::CMPF_GREATER_EQUAL},
        {519, 1, Ogre::CMPF_ALWAYS_PASS},
        // Outside 512 to 519 the depth test is "less".
        {0, 2, Ogre::CMPF_LESS}, {511, 2, Ogre::CMPF_LESS}, {520, 2, Ogre::CMPF_LESS},
        {-512, 2, Ogre::CMPF_LESS}, {2147483647, 2, Ogre::CMPF_LESS},
    };
    for (const Case& c : cases) {
        const int result = CompareFunctionToEnum(static_cast<eQK_CompareFunction>(c.gl));
        EXPECT_EQ(result, c.number) << c.gl;
        EXPECT_EQ(result, c.engine) << c.gl;
    }
}

} // namespace
