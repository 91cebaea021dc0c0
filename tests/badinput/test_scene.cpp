// Bad host data for teardown, layer display state and the full-screen
// effects: empty, unknown, NUL-holding and very long paths and names, NaN
// and infinite alphas and effect parameters, and every operation without a
// render context. Nothing that was not asked for may go.
#include "BadInputKit.h"

#include "VexaOgreAppGLTF/PostProcess.h"

namespace {

using namespace badinput;

// Label and value are separate because a value may be empty, very long or cut by a NUL, and would
// not identify its case in a trace.
struct NamedString {
    const char* what;
    CString value;
};

std::vector<NamedString> OddNames()
{
    // Two values hide badinput/sentinel behind a NUL. Code that used the full length, or read on
    // past the NUL, could reach the sentinel. As C strings they are just empty and badinput/none.
    return {{"empty", ""},
            {"unknown", "badinput/no-such-layer"},
            {"a NUL first", NameWithNul("", "badinput/sentinel")},
            {"the sentinel's path with a tail after a NUL", NameWithNul("badinput/none", "badinput/sentinel")},
            {"very long", VeryLongName('p')},
            {"slashes only", "///"}};
}

using SceneBadInput = BadInputTest;

TEST_F(SceneBadInput, TeardownOfPathsAndNamesThatNameNothing)
{
    // Six names in both roles give 36 pairs, so a bad layer is also tried with each kind of bad
    // object name.
    for (const NamedString& layer : OddNames())
        for (const NamedString& name : OddNames()) {
            SCOPED_TRACE(std::string(layer.what) + " / " + name.what);
            EXPECT_FALSE(CCreateGLTFObj::DestoryAllObjBySceneNode(layer.value, name.value));
            // The same odd name serves as node and as object, which takes the three-argument form
            // through the list too.
            EXPECT_FALSE(CCreateGLTFObj::DestoryAllObjBySceneNode(layer.value, name.value, name.value));
        }
    for (const NamedString& layer : OddNames()) {
        SCOPED_TRACE(layer.what);
        // The two layer-wide forms must agree that nothing was found. A true answer would mean
        // that an odd path had been matched to some layer.
        EXPECT_FALSE(CCreateGLTFObj::DestoryAllObjBySceneNode(layer.value));
        EXPECT_FALSE(CCreateGLTFObj::DestoryAllObjBySceneNodeEx(layer.value));
        // An object name that matches nothing on the sentinel's node.
        EXPECT_TRUE(CCreateGLTFObj::DestoryAllObjBySceneNode(kSentinelLayer, kSentinelNode, layer.value));
    }
    ExpectStillUsable("teardown");
}

TEST_F(SceneBadInput, LayerStateWithOddPathsAlphasAndConstantNames)
{
    for (const NamedString& layer : OddNames()) {
        SCOPED_TRACE(layer.what);
        // An unknown layer answers false for all three settings, in contrast to the sentinel's
        // layer below, where even a NaN alpha is accepted.
        EXPECT_FALSE(CCreateGLTFObj::SetLayerVisible(layer.value, false));
        EXPECT_FALSE(CCreateGLTFObj::SetLayerObjAlpha(layer.value, "u_alpha", 0.5));
        EXPECT_FALSE(CCreateGLTFObj::SetLayerObjHole(layer.value, true));
    }
    // The sentinel's own layer with odd values: the layer keeps drawing
    // (its material has no programs, so no constant is written).
    for (double alpha : {kNaN, kInf, -kInf, -1.0, 1e300}) {
        EXPECT_TRUE(CCreateGLTFObj::SetLayerObjAlpha(kSentinelLayer, "", alpha));
        EXPECT_TRUE(CCreateGLTFObj::SetLayerObjAlpha(kSentinelLayer, VeryLongName('c'), alpha));
    }
    // The hole state is switched on and off again, so the layer is back in its ordinary state
    // before the final check.
    EXPECT_TRUE(CCreateGLTFObj::SetLayerObjHole(kSentinelLayer, true));
    EXPECT_TRUE(CCreateGLTFObj::SetLayerObjHole(kSentinelLayer, false));
    ExpectStillUsable("layer state");
}

TEST_F(SceneBadInput, EveryOperationWithoutARenderContext)
{
    // From here until the context is handed back the checks are EXPECT and not ASSERT. A failed
    // ASSERT would leave the test early and skip the hand-over.
    engine().ClearContext();
    CString entity, object;
    PositionDataArray vertices = SquareVertices(0, 0, 0.1);
    EXPECT_FALSE(CCreateGLTFObj::CreateEntity(AcGePoint3d(), kSentinelMesh, "badinput/no-context", "n", AcGeMatrix3d(), 0,
                                              1.0, false, entity, 1));
    EXPECT_FALSE(CCreateGLTFObj::CreateBillbordEntity(AcGePoint3d(), kSentinelMesh, "badinput/no-context", "n",
                                                      AcGeMatrix3d(), 0, entity));
    // With a context, updating an unknown entity answers true. Here even the sentinel's own node
    // gives false, because the missing context decides first.
    EXPECT_FALSE(CCreateGLTFObj::UpdateEntity(AcGePoint3d(), kSentinelLayer, kSentinelNode, AcGeMatrix3d()));
    EXPECT_FALSE(CCreateGLTFObj::CreateObj(vertices, SquareIndices(), AcGePoint3d(), kSentinelMaterial, object));
    // Begin and End give no answer to check. They are called to show that the sequence can run
    // without a context, with the sub-mesh between them refused.
    CCreateGLTFObj::BeginMesh("badinput/no-context-mesh");
    EXPECT_FALSE(CCreateGLTFObj::CreateSubMesh(vertices, SquareIndices(), AcGePoint3d(), kSentinelMaterial));
    CCreateGLTFObj::EndMesh();
    EXPECT_FALSE(CCreateGLTFObj::FreeEntityDrawings(kSentinelEntity, true, true));
    EXPECT_FALSE(CCreateGLTFObj::SetAlphaRenderQueueGroup(kSentinelEntity));
    EXPECT_FALSE(CCreateGLTFObj::DestoryAllObjBySceneNodeEx(kSentinelLayer));
    EXPECT_FALSE(CCreateGLTFObj::DestoryAllObjBySceneNode(kSentinelLayer));
    EXPECT_FALSE(CCreateGLTFObj::DestoryAllObjBySceneNode(kSentinelLayer, kSentinelNode));
    EXPECT_FALSE(CCreateGLTFObj::DestoryAllObjBySceneNode(kSentinelLayer, kSentinelNode, kSentinelEntity));
    EXPECT_FALSE(CCreateGLTFObj::SetLayerVisible(kSentinelLayer, false));
    EXPECT_FALSE(CCreateGLTFObj::SetLayerObjAlpha(kSentinelLayer, "u_alpha", 0.1));
    EXPECT_FALSE(CCreateGLTFObj::SetLayerObjHole(kSentinelLayer, true));
    // With no scene to ask, the direction is exactly the zero vector. A caller that normalises it
    // has to allow for a length of zero.
    const AcGeVector3d sun = CCreateGLTFObj::LightSunDirection();
    EXPECT_EQ(sun.x, 0.0);
    EXPECT_EQ(sun.y, 0.0);
    EXPECT_EQ(sun.z, 0.0);
    EXPECT_TRUE(CCreateGLTFObj::GetCurRenderSystemName().IsEmpty());
    // Effects are built but find no viewport to go on.
    EXPECT_TRUE(POSTPROCESS::CreateSnow());
    EXPECT_TRUE(POSTPROCESS::CreateRain());
    EXPECT_TRUE(POSTPROCESS::CreateColorCorrect(1, 1, 1));
    EXPECT_TRUE(POSTPROCESS::CreateColorLevel(0, 1, 1, 0, 1));
    // The creations above answered true, yet none of the effects counts as present. The create
    // result alone does not prove that an effect is active.
    EXPECT_FALSE(POSTPROCESS::HasSnow() || POSTPROCESS::HasRain() || POSTPROCESS::HasColorCorrect() ||
                 POSTPROCESS::HasColorLevel());
    POSTPROCESS::UpdateColorCorrect(1, 1, 1);
    POSTPROCESS::DestorySnow();
    POSTPROCESS::DestoryRain();
    POSTPROCESS::DestoryColorCorrect();
    POSTPROCESS::DestoryColorLevel();
    // The context must be back before the check, which needs a working engine. It also shows that
    // the refused calls left the sentinel's objects in place.
    engine().HandOverContext();
    ExpectStillUsable("no render context");
}

// Five numbers shared by two effects: colour correction is created from a, b, c and updated with
// c, d, e, while the colour level takes all five.
struct EffectCase {
    const char* what;
    double a, b, c, d, e;
};

const EffectCase kEffectValues[] = {
    {"NaN everywhere", kNaN, kNaN, kNaN, kNaN, kNaN},
    {"infinities", kInf, -kInf, kInf, -kInf, kInf},
    {"beyond float range", 1e300, -1e300, 1e300, -1e300, 1e300},
    {"an empty input range and no gamma", 0.5, 0.0, 0.5, 0.0, 1.0},
    {"inverted ranges", 1.0, -2.0, 0.0, 1.0, 0.0},
};

TEST_F(SceneBadInput, EffectsWithParametersOutOfRange)
{
    for (const EffectCase& c : kEffectValues) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(POSTPROCESS::CreateColorCorrect(c.a, c.b, c.c));
        POSTPROCESS::UpdateColorCorrect(c.c, c.d, c.e);
        EXPECT_TRUE(POSTPROCESS::CreateColorLevel(c.a, c.b, c.c, c.d, c.e));
        EXPECT_TRUE(POSTPROCESS::CreateSnow());
        EXPECT_TRUE(POSTPROCESS::CreateRain());
        // Drawn while the four effects are active together, so the bad parameters reach the render
        // and are not merely stored.
        engine().Render();
        // Made twice, destroyed twice: the second of each changes nothing.
        EXPECT_TRUE(POSTPROCESS::CreateColorLevel(c.e, c.d, c.c, c.b, c.a));
        // The first round removes the effects and the second finds nothing to remove. Each row of
        // the table then starts with no effects left from the one before.
        for (int round = 0; round < 2; ++round) {
            POSTPROCESS::DestoryColorCorrect();
            POSTPROCESS::DestoryColorLevel();
            POSTPROCESS::DestorySnow();
            POSTPROCESS::DestoryRain();
        }
        EXPECT_FALSE(POSTPROCESS::HasColorCorrect() || POSTPROCESS::HasColorLevel() || POSTPROCESS::HasSnow() ||
                     POSTPROCESS::HasRain());
        ExpectStillUsable(c.what);
    }
}

} // namespace
