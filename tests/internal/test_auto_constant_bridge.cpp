// The bridge from the exported auto-constant numbers (OGRE 1.8's) to this
// engine's enumerators: each number must reach the constant of the same
// name, whatever number the engine gives it.
#include "Engine.h"

#include "VexaOgreAppGLTF/GLTFUtils.h"
#include "records/AutoConstantBridge.h"

#include <OgreGpuProgramParams.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace {

using Params = Ogre::GpuProgramParameters;

// One expected pairing, checked from two sides: by the enumerator and by the engine's own name for
// it.
struct Mapped {
    int ogre18Number;
    Params::AutoConstantType expected;
    const char* engineName; // the name materials scripts use for it
};

// The table does double duty: the first test checks each row, and the last test requires a row
// here for every number the semantic table yields that the bridge has to map. A new number from
// that table therefore needs its row added here.
const Mapped kMapped[] = {
    {0, Params::ACT_WORLD_MATRIX, "world_matrix"},
    {8, Params::ACT_VIEW_MATRIX, "view_matrix"},
    {9, Params::ACT_INVERSE_VIEW_MATRIX, "inverse_view_matrix"},
    {10, Params::ACT_TRANSPOSE_VIEW_MATRIX, "transpose_view_matrix"},
    {11, Params::ACT_INVERSE_TRANSPOSE_VIEW_MATRIX, "inverse_transpose_view_matrix"},
    {12, Params::ACT_PROJECTION_MATRIX, "projection_matrix"},
    {13, Params::ACT_INVERSE_PROJECTION_MATRIX, "inverse_projection_matrix"},
    {14, Params::ACT_TRANSPOSE_PROJECTION_MATRIX, "transpose_projection_matrix"},
    {20, Params::ACT_WORLDVIEW_MATRIX, "worldview_matrix"},
    {21, Params::ACT_INVERSE_WORLDVIEW_MATRIX, "inverse_worldview_matrix"},
    {23, Params::ACT_INVERSE_TRANSPOSE_WORLDVIEW_MATRIX, "inverse_transpose_worldview_matrix"},
    {24, Params::ACT_WORLDVIEWPROJ_MATRIX, "worldviewproj_matrix"},
    {46, Params::ACT_LIGHT_DIRECTION, "light_direction"},
    {48, Params::ACT_LIGHT_DIRECTION_VIEW_SPACE, "light_direction_view_space"},
    {77, Params::ACT_CAMERA_POSITION_OBJECT_SPACE, "camera_position_object_space"},
    {87, Params::ACT_TIME_0_X, "time_0_x"},
    {104, Params::ACT_VIEWPORT_WIDTH, "viewport_width"},
    {105, Params::ACT_VIEWPORT_HEIGHT, "viewport_height"},
    {108, Params::ACT_VIEWPORT_SIZE, "viewport_size"},
    {kAutoConstantNormalMatrix3x3, Params::ACT_NORMAL_MATRIX, "normal_matrix"},
};

// The engine's dictionary entry for a constant, found by its type rather than
// by assuming the dictionary is ordered like the enumeration.
const Params::AutoConstantDefinition* DictionaryEntryFor(Params::AutoConstantType type)
{
    // The index is only a position in the dictionary, so each entry's own type decides the match;
    // a type without an entry gives null.
    for (size_t i = 0; i < Params::getNumAutoConstantDefinitions(); ++i) {
        const Params::AutoConstantDefinition* definition = Params::getAutoConstantDefinition(i);
        if (definition && definition->acType == type)
            return definition;
    }
    return nullptr;
}

TEST(AutoConstantBridge, EachNumberReachesTheConstantOfItsName)
{
    for (const Mapped& m : kMapped) {
        const auto engine = EngineAutoConstantFor(m.ogre18Number);
        // Stops the test before an empty result would be dereferenced on the next line.
        ASSERT_TRUE(engine.has_value()) << m.ogre18Number;
        EXPECT_EQ(*engine, m.expected) << m.ogre18Number;
        // Looks up what the bridge returned, not the expected enumerator, so the name check judges
        // the bridge's answer independently of that column.
        const Params::AutoConstantDefinition* definition = DictionaryEntryFor(*engine);
        ASSERT_NE(definition, nullptr) << m.ogre18Number;
        EXPECT_EQ(definition->name, std::string(m.engineName)) << m.ogre18Number;
    }
}

TEST(AutoConstantBridge, NumbersFromTwentyFourOnAreNotPassedThrough)
{
    // The engine renumbered its constants after 23; an identity mapping would
    // hand the normal matrix to a world-view-projection uniform.
    EXPECT_NE(static_cast<int>(*EngineAutoConstantFor(24)), 24);
    // Differing from 24 would still allow many wrong constants, so this pins the right one.
    EXPECT_EQ(*EngineAutoConstantFor(24), Params::ACT_WORLDVIEWPROJ_MATRIX);
}

TEST(AutoConstantBridge, NumbersWithoutAnEngineConstantHaveNone)
{
    // Besides negatives and large numbers, the list probes gaps between rows of kMapped: 22 sits
    // between the mapped 21 and 23, so a bridge that mapped whole ranges would fail here.
    const int none[] = {-2, -1, kAutoConstantNdcToWindow, kAutoConstantWindowProjection,
                        1, 22, 25, 47, 128, 132, 999};
    for (int number : none)
        EXPECT_FALSE(EngineAutoConstantFor(number).has_value()) << number;
}

TEST(AutoConstantBridge, EveryNumberTheSemanticTableGivesIsAccountedFor)
{
    const int dataTypes[] = {0, 5123, 5124, 5126, 35664, 35665, 35666, 35675, 35676, 35678};
    // Sweeps 42 semantics against ten data types, 420 pairs, as the number chosen may depend on
    // both.
    for (int semantic = -1; semantic <= 40; ++semantic) {
        for (int dataType : dataTypes) {
            const int number = GLTFUtils::SemanticEnumToAutoConstantType(
                static_cast<GLTFUtils::eQK_Semantic>(semantic), static_cast<GLTFUtils::eQK_DataType>(dataType));
            const auto engine = EngineAutoConstantFor(number);
            // These three numbers are the only ones allowed to have no engine constant.
            const bool suppliedElsewhere =
                number == -2 || number == kAutoConstantNdcToWindow || number == kAutoConstantWindowProjection;
            // Checks both directions: -2 must come back empty, while a number such as 24 must come
            // back with a constant.
            EXPECT_EQ(engine.has_value(), !suppliedElsewhere) << semantic << ", " << dataType << " -> " << number;
            // Having some constant does not make it the right one. If the semantic table gave 15
            // and the bridge mapped it, the check above would pass, but this one would fail until
            // kMapped had a row for 15, whose constant and name the first test then verifies.
            const bool checkedByName = std::any_of(std::begin(kMapped), std::end(kMapped),
                                                   [number](const Mapped& m) { return m.ogre18Number == number; });
            EXPECT_TRUE(suppliedElsewhere || checkedByName) << number;
        }
    }
}

} // namespace
