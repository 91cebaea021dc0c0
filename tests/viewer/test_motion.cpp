// What moves a scene, on the host's side: the matrix and rotation
// arithmetic, animations sampled at a moment, joint matrices of skins,
// world transforms of nodes outside the scene, and the faults in skins and
// animations that make a file unreadable.
#include "TestFiles.h"

#include "gltf/Animation.h"
#include "gltf/LoadError.h"
#include "gltf/Loader.h"
#include "gltf/SceneGraph.h"
#include "gltf/Skins.h"
#include "gltf/Transforms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using namespace viewertest;
using gltf::Matrix;
using gltf::Quaternion;
using gltf::Vector3;

// Wrapping the macro in std::string first makes + join text; two bare literals could not be added.
const std::string kFixtures = std::string(VEXA_EXAMPLES_DIR) + "/fixtures";

// The tolerance is absolute and the checks are EXPECTs, so one call reports every element that is
// off rather than stopping at the first.
void ExpectNear(const Matrix& actual, const Matrix& expected, const char* what)
{
    for (size_t k = 0; k < 16; ++k)
        EXPECT_NEAR(actual[k], expected[k], 1e-6) << what << ", element " << k;
}

// The type of the first argument picks the overload, so callers may write the expected value as a
// braced list. The tolerance is ten times that for matrices.
void ExpectNear(const Vector3& actual, const Vector3& expected, const char* what)
{
    for (size_t k = 0; k < 3; ++k)
        EXPECT_NEAR(actual[k], expected[k], 1e-5) << what << ", component " << k;
}

// Gives (x, y, z, w) with w last. The axis must already be of unit length, as nothing here
// normalises it. A quaternion holds half the angle, hence 360 and not 180: 90 degrees about Z
// gives (0, 0, 0.7071, 0.7071).
Quaternion AboutAxis(double x, double y, double z, double degrees)
{
    const double half = degrees * M_PI / 360;
    return {x * std::sin(half), y * std::sin(half), z * std::sin(half), std::cos(half)};
}

// The rotation angle of a unit quaternion, in degrees.
double Degrees(const Quaternion& q)
{
    // q and -q are the same rotation, so the sign of w is dropped and the result lies between 0
    // and 180: a turn of 200 degrees reads as 160. The min keeps a w that rounding pushed just
    // above 1 from making acos return NaN.
    return 2 * std::acos(std::min(1.0, std::abs(q[3]))) * 180 / M_PI;
}

TEST(Transforms, InverseUndoesAPlacementAndASingularMatrixHasTheIdentity)
{
    // The scale differs per axis, so the upper 3 x 3 part is no pure rotation and its transpose
    // would not pass for its inverse.
    const Matrix m = gltf::ComposeTrs({1, -2, 3}, gltf::Normalised({0.2, 0.5, -0.1, 0.8}), {2, 0.5, 3});
    ExpectNear(gltf::Multiply(gltf::Inverse(m), m), gltf::kIdentity, "inverse times matrix");
    // Both orders are checked, since matrix products do not commute in general.
    ExpectNear(gltf::Multiply(m, gltf::Inverse(m)), gltf::kIdentity, "matrix times inverse");
    // Elements 0 to 2 are the first column in column-major order. With them zero the determinant
    // is zero and no inverse exists; callers then get the identity instead of infinities or NaN.
    Matrix flat = m;
    flat[0] = flat[1] = flat[2] = 0; // the first column gone
    ExpectNear(gltf::Inverse(flat), gltf::kIdentity, "singular");
    const Matrix t = gltf::Transposed(m);
    // Transposing only moves elements, so exact equality is right here: row 0, column 1 (element
    // 4) lands at row 1, column 0 (element 1).
    EXPECT_EQ(t[1], m[4]);
    EXPECT_EQ(t[12], m[3]);
}

TEST(Transforms, DecompositionGivesBackTheParts)
{
    const struct {
        Vector3 t;
        Quaternion q;
        Vector3 s;
    } cases[] = {
        {{1, 2, 3}, AboutAxis(0, 1, 0, 90), {1, 1, 1}},
        {{0, 0, 0}, AboutAxis(1, 0, 0, 200), {2, 3, 4}},
        {{-5, 0, 1}, gltf::Normalised({0.3, -0.4, 0.5, 0.2}), {0.5, 0.5, 0.5}},
        {{0, 1, 0}, AboutAxis(0, 0, 1, 30), {-2, 1, 1}}, // a reflection
    };
    // The rotation is not compared directly, because a decomposition may return q or -q for the
    // same turn. Composing the parts again and comparing matrices avoids that question.
    for (const auto& c : cases) {
        const Matrix m = gltf::ComposeTrs(c.t, c.q, c.s);
        Vector3 t{}, s{};
        Quaternion q{};
        gltf::DecomposeTrs(m, t, q, s);
        ExpectNear(gltf::ComposeTrs(t, q, s), m, "recomposed");
        // Comparing the scale itself settles what the recomposed matrix leaves open. A mirrored
        // matrix can be split with the minus sign on different axes and a rotation to match; the
        // last case requires it on x, as (-2, 1, 1).
        ExpectNear(s, c.s, "scale");
    }
}

TEST(Transforms, SlerpTakesTheShorterArcAtAnEvenPace)
{
    const Quaternion none{0, 0, 0, 1}, quarter = AboutAxis(0, 0, 1, 90);
    // A constant pace means the angle grows in proportion to the parameter: half of 90 degrees is
    // 45, a quarter is 22.5. Blending the components and normalising would miss the second value.
    EXPECT_NEAR(Degrees(gltf::Slerp(none, quarter, 0.5)), 45, 1e-6);
    EXPECT_NEAR(Degrees(gltf::Slerp(none, quarter, 0.25)), 22.5, 1e-6);
    // The same rotation written negated is no detour.
    const Quaternion negated{-quarter[0], -quarter[1], -quarter[2], -quarter[3]};
    // The dot product of these two is negative. Without flipping one sign, the blend would run the
    // long way round and stand at 135 degrees halfway instead of 45.
    EXPECT_NEAR(Degrees(gltf::Slerp(none, negated, 0.5)), 45, 1e-6);
    // Keys that are not of unit length still give unit rotations.
    const Quaternion blended = gltf::Slerp({0, 0, 0, 2}, {0, 0, 3 * quarter[2], 3 * quarter[3]}, 0.5);
    // The nested hypot calls give the length over all four components. The inputs have lengths 2
    // and 3, so a blend without normalising would not come out at 1.
    EXPECT_NEAR(std::hypot(std::hypot(blended[0], blended[1]), std::hypot(blended[2], blended[3])), 1, 1e-9);
    // A zero quaternion has no direction to keep, so it becomes the identity rotation and no
    // division by zero takes place.
    EXPECT_EQ(gltf::Normalised({0, 0, 0, 0}), (Quaternion{0, 0, 0, 1}));
}

// The fixture moves its box from x = -1 to 1 over two seconds and shrinks it
// to 0.6 (LINEAR), and turns it 45 degrees about Y at one second (STEP).
TEST(Animation, ChannelsAreSampledLinearlyOrInStepsAndHeldBeyondTheirKeys)
{
    const gltf::Model model = gltf::LoadModel(kFixtures + "/animated-node.gltf");
    // Expected values follow from the keys. At 0.99 s the move is 0.495 of the way along, so x =
    // -1 + 2 * 0.495 = -0.01 and scale = 1 - 0.4 * 0.495 = 0.802, while the stepped turn still
    // shows its first key. The times -1 and 10 lie outside the keys and take the nearest end.
    const struct {
        double seconds;
        double x;
        double scale;
        double degrees;
    } cases[] = {
        {-1, -1, 1, 0}, {0, -1, 1, 0}, {0.5, -0.5, 0.9, 0}, {0.99, -0.01, 0.802, 0},
        {1, 0, 0.8, 45}, {1.5, 0.5, 0.7, 45}, {2, 1, 0.6, 45}, {10, 1, 0.6, 45},
    };
    for (const auto& c : cases) {
        const gltf::NodeLocals locals = gltf::AnimatedLocals(model, c.seconds);
        // Only nodes that some channel animates get an entry. The channels of both animations,
        // "move" and "turn", end up in the one local matrix of "mover".
        ASSERT_EQ(locals.size(), 1u);
        Vector3 t{}, s{};
        Quaternion q{};
        // The locals are matrices, so the sampled translation, rotation and scale have to be taken
        // apart again before they can be compared.
        gltf::DecomposeTrs(locals.at("mover"), t, q, s);
        EXPECT_NEAR(t[0], c.x, 1e-5) << c.seconds;
        EXPECT_NEAR(s[1], c.scale, 1e-5) << c.seconds;
        EXPECT_NEAR(Degrees(q), c.degrees, 1e-3) << c.seconds;
    }
    // The range belongs to each animation, not to the file: "move" ends at 2 s and "turn" at 1 s,
    // although the turn is held after that.
    const gltf::TimeRange move = gltf::AnimationTimes(model, *model.animations.Find("move"));
    EXPECT_EQ(move.start, 0);
    EXPECT_EQ(move.end, 2);
    EXPECT_EQ(gltf::AnimationTimes(model, *model.animations.Find("turn")).end, 1);
}

// The fixture's strip hangs on "hip" at the origin and "knee" one unit up;
// its animation turns the knee 90 degrees about Z in one second.
TEST(Skins, JointMatricesAreTheIdentityInTheBindPoseAndCarryTheTurnedJoint)
{
    const gltf::Model model = gltf::LoadModel(kFixtures + "/skinned-strip.gltf");
    const gltf::Node& strip = *model.nodes.Find("strip");
    // The result follows the order of the skin's joint names, which is also the order of the joint
    // matrices below: 0 is the hip, 1 the knee.
    const std::vector<const gltf::Node*> found = gltf::FindJoints(model, strip, *model.skins.Find(strip.skin));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[1]->id, "kneeNode");

    const std::vector<gltf::PlacedNode> still = gltf::PlaceScene(model);
    // A joint matrix takes a vertex from the bind pose to the joint's present place. At rest the
    // joint's world transform and its inverse bind matrix cancel out, leaving the identity. The
    // null pointer means that no animated locals replace the file's own.
    const std::vector<Matrix> bind = gltf::JointMatrices(model, strip, gltf::kIdentity, gltf::WorldsOf(model, still, nullptr));
    ASSERT_EQ(bind.size(), 2u);
    ExpectNear(bind[0], gltf::kIdentity, "hip at rest");
    ExpectNear(bind[1], gltf::kIdentity, "knee at rest");

    const gltf::NodeLocals bent = gltf::AnimatedLocals(model, 1);
    // The same locals go to PlaceScene and to WorldsOf. Passing them to only one would mix nodes
    // of the rest pose with nodes of the bent one.
    const std::vector<gltf::PlacedNode> placed = gltf::PlaceScene(model, &bent);
    const std::vector<Matrix> joints = gltf::JointMatrices(model, strip, gltf::kIdentity, gltf::WorldsOf(model, placed, &bent));
    // Relative to the knee at (0, 1, 0) the tip is (0, 1, 0). Turned 90 degrees about Z that is
    // (-1, 0, 0), and adding the knee back gives (-1, 1, 0).
    ExpectNear(gltf::TransformPoint(joints[1], {0, 2, 0}), {-1, 1, 0}, "the tip on the turned knee");
    const std::vector<Vector3> skinned = gltf::SkinnedPositions(model, model.meshes.Find("strip")->primitives[0], joints);
    ASSERT_EQ(skinned.size(), 10u);
    ExpectNear(skinned[0], {-0.2, 0, 0}, "a hip vertex stays");
    // This vertex rests at (0.2, 2, 0), which is (0.2, 1, 0) from the knee. The turn makes it (-1,
    // 0.2, 0), so it ends at (-1, 1.2, 0).
    ExpectNear(skinned[9], {-1, 1.2, 0}, "the tip's right vertex");
    // The knee row is shared half and half.
    ExpectNear(skinned[5], {0.5 * (0.2 + 0), 0.5 * (1 + 1.2), 0}, "a knee vertex");
}

TEST(Skins, JointsOutsideTheSceneArePlacedThroughTheirParents)
{
    ScratchFolder folder("outside");
    Json j = TriangleModel();
    // No node of the scene names "rig" as a child, so PlaceScene alone does not reach it or
    // "bone".
    j["nodes"]["rig"] = {{"children", {"bone"}}, {"translation", {1, 0, 0}}};
    j["nodes"]["bone"] = {{"translation", {0, 2, 0}}, {"jointName", "bone"}};
    const gltf::Model model = gltf::LoadModel(folder.WriteJson("o.gltf", j));
    const gltf::NodeWorlds worlds = gltf::WorldsOf(model, gltf::PlaceScene(model), nullptr);
    // The parent's offset (1, 0, 0) and the bone's own (0, 2, 0) add up. Using the bone's local
    // transform alone would give (0, 2, 0).
    ExpectNear(gltf::TransformPoint(worlds.at("bone"), {0, 0, 0}), {1, 2, 0}, "bone");
    ExpectNear(worlds.at("root"), gltf::kIdentity, "root");
}

TEST(Skins, JointsAreFoundUnderTheSkeletonsFirstThenAnywhereInOneWalkForAnyJointCount)
{
    // Joint names j0 .. j49999 on the children of the skeleton "rig", a node
    // outside it that also carries j0, and "x" on that node only. Searching
    // the nodes once per joint name took minutes.
    constexpr size_t kJoints = 50000;
    ScratchFolder folder("joints");
    Json j = TriangleModel();
    std::vector<std::string> bones, names;
    for (size_t i = 0; i < kJoints; ++i) {
        bones.push_back("b" + std::to_string(i));
        names.push_back("j" + std::to_string(i));
        j["nodes"][bones.back()] = {{"jointName", names.back()}};
    }
    names.push_back("x");
    // "aside" repeats j0 outside the skeleton, so the search must prefer the node under "rig". Its
    // child "loose" is the sole carrier of "x", which forces the fallback to the rest of the
    // nodes.
    j["nodes"]["aside"] = {{"jointName", "j0"}, {"children", {"loose"}}};
    j["nodes"]["loose"] = {{"jointName", "x"}};
    j["nodes"]["rig"] = {{"children", bones}};
    j["nodes"]["root"]["children"] = {"rig"};
    j["nodes"]["root"]["skin"] = "skin";
    j["nodes"]["root"]["skeletons"] = {"rig"};
    j["skins"]["skin"] = {{"inverseBindMatrices", "ibm"}, {"jointNames", names}};
    // A MAT4 of floats takes 16 * 4 = 64 bytes, and there must be one for each joint name, "x"
    // included.
    const size_t matrixBytes = names.size() * 64;
    j["buffers"]["matrices"] = {{"byteLength", matrixBytes}, {"uri", "matrices.bin"}};
    j["bufferViews"]["matrices"] = {{"buffer", "matrices"}, {"byteOffset", 0}, {"byteLength", matrixBytes}};
    j["accessors"]["ibm"] = {{"bufferView", "matrices"}, {"componentType", 5126}, {"count", names.size()},
                             {"type", "MAT4"}};
    // The matrices may all be zero because this test looks up joints and skins no vertex. The file
    // has to exist before LoadModel reads the model that refers to it.
    folder.Write("matrices.bin", std::vector<std::uint8_t>(matrixBytes, 0));
    const gltf::Model model = gltf::LoadModel(folder.WriteJson("joints.gltf", j));

    const gltf::Node& root = *model.nodes.Find("root");
    const std::vector<const gltf::Node*> found = gltf::FindJoints(model, root, *model.skins.Find("skin"));
    ASSERT_EQ(found.size(), kJoints + 1);
    // The first, second and last joints stand for the rest; index 0 is the one whose name occurs
    // twice.
    for (size_t i : {size_t(0), size_t(1), kJoints - 1}) {
        // ASSERT, not EXPECT, since the next line dereferences the pointer.
        ASSERT_NE(found[i], nullptr);
        EXPECT_EQ(found[i]->id, bones[i]);
    }
    ASSERT_NE(found[kJoints], nullptr);
    EXPECT_EQ(found[kJoints]->id, "loose");
}

// Returns the text of a LoadError, or "(no error)" if the model loads. An exception of another
// type is not caught and fails the calling test.
std::string LoadErrorOf(const std::string& path)
{
    try {
        gltf::LoadModel(path);
    } catch (const gltf::LoadError& error) {
        return error.what();
    }
    return "(no error)";
}

// The triangle with a skin on its node and an animation of it, both reading
// the triangle's own accessors, which each case then breaks.
Json MovingTriangle()
{
    Json j = TriangleModel();
    std::vector<std::uint8_t> bytes = TriangleBytes();
    // The matrix then starts at byte 44, a multiple of four as floats need, and the view's
    // byteOffset below must stay equal to it. The 64 bytes that follow hold one identity matrix.
    bytes.resize(44);
    Append(bytes, std::vector<float>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    // The whole buffer entry is replaced, because both its length and its embedded data have
    // grown.
    j["buffers"]["buf"] = {{"byteLength", bytes.size()}, {"uri", DataUri(bytes)}};
    j["bufferViews"]["matrices"] = {{"buffer", "buf"}, {"byteOffset", 44}, {"byteLength", 64}};
    j["skins"]["skin"] = {{"inverseBindMatrices", "ibm"}, {"jointNames", {"joint"}}};
    j["accessors"]["ibm"] = {{"bufferView", "matrices"}, {"componentType", 5126}, {"count", 1}, {"type", "MAT4"}};
    j["nodes"]["root"]["skin"] = "skin";
    j["nodes"]["root"]["skeletons"] = {"bone"};
    j["nodes"]["root"]["children"] = {"bone"};
    j["nodes"]["bone"] = {{"jointName", "joint"}};
    // The names form a chain: the channel names a sampler, the sampler names parameters, and the
    // parameters name accessors. Several cases below break one link of it.
    j["animations"]["move"] = {
        {"parameters", {{"TIME", "idx"}, {"translation", "pos"}}},
        {"samplers", {{"s", {{"input", "TIME"}, {"output", "translation"}}}}},
        {"channels", {{{"sampler", "s"}, {"target", {{"id", "root"}, {"path", "translation"}}}}}}};
    return j;
}

TEST(Skins, BrokenSkinsAndAnimationsGiveOneLineNamingTheFault)
{
    // Each case changes one thing in a fresh copy. The expected text is a part of the message, so
    // wording around it may vary.
    const struct {
        const char* name;
        std::function<void(Json&)> breakIt;
        const char* expected;
    } cases[] = {
        {"unknown skin", [](Json& j) { j["nodes"]["root"]["skin"] = "none"; },
         "node \"root\" names skin \"none\", which does not exist"},
        {"joint nobody carries", [](Json& j) { j["nodes"]["bone"].erase("jointName"); },
         "node \"root\": joint \"joint\" of skin \"skin\" is no node's jointName"},
        {"too few inverse bind matrices", [](Json& j) { j["skins"]["skin"]["jointNames"] = {"joint", "joint"}; },
         "skin \"skin\": inverseBindMatrices \"ibm\" must hold a MAT4 for each of its 2 joints"},
        {"skin without inverse bind matrices", [](Json& j) { j["skins"]["skin"].erase("inverseBindMatrices"); },
         "skin \"skin\" has no \"inverseBindMatrices\""},
        {"channel on a missing node", [](Json& j) { j["animations"]["move"]["channels"][0]["target"]["id"] = "x"; },
         "channel 0 of animation \"move\" animates node \"x\", which does not exist"},
        {"unknown path", [](Json& j) { j["animations"]["move"]["channels"][0]["target"]["path"] = "weights"; },
         "has path \"weights\"; translation, rotation and scale are known"},
        {"unknown interpolation",
         [](Json& j) { j["animations"]["move"]["samplers"]["s"]["interpolation"] = "CUBICSPLINE"; },
         "sampler \"s\" of animation \"move\" has interpolation \"CUBICSPLINE\"; LINEAR and STEP are known"},
        {"sampler of another name", [](Json& j) { j["animations"]["move"]["channels"][0]["sampler"] = "t"; },
         "names sampler \"t\", which the animation does not have"},
        {"parameter not given", [](Json& j) { j["animations"]["move"]["parameters"].erase("TIME"); },
         "parameters of animation \"move\" has no \"TIME\""},
        {"values of the wrong type", [](Json& j) { j["animations"]["move"]["channels"][0]["target"]["path"] = "rotation"; },
         "its rotation values \"pos\" must hold a VEC4 for each of its 3 key times"},
        {"times that are not scalars", [](Json& j) { j["animations"]["move"]["parameters"]["TIME"] = "pos"; },
         "its key times \"pos\" must be scalars"},
        {"parameter bound to a missing node",
         [](Json& j) { j["techniques"]["flat"]["parameters"]["modelView"]["node"] = "lamp"; },
         "parameter \"modelView\" of technique \"flat\" names node \"lamp\", which does not exist"},
    };
    ScratchFolder folder("motion");
    // The unbroken model must load, or the cases below could fail for a reason they did not cause.
    EXPECT_EQ(LoadErrorOf(folder.WriteJson("good.gltf", MovingTriangle())), "(no error)");
    for (const auto& c : cases) {
        Json j = MovingTriangle();
        c.breakIt(j);
        const std::string message = LoadErrorOf(folder.WriteJson("bad.gltf", j));
        // A model that loads in spite of the change yields "(no error)", which contains none of
        // the expected texts, so it fails here too.
        EXPECT_NE(message.find(c.expected), std::string::npos) << c.name << ": " << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << c.name;
    }
}

} // namespace
