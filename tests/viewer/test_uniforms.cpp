// Where each technique uniform gets its value, and the values the host
// computes itself for what the engine supplies no constant for.
#include "gltf/Transforms.h"
#include "prepare/SemanticValues.h"
#include "prepare/UniformFeeds.h"

#include <gtest/gtest.h>

namespace {

using prepare::Feed;
using namespace GLTFUtils;

// Checks two sides of feeding shader uniforms: which source a technique parameter is assigned to,
// and the numbers the host computes for a semantic. The feed tests build parameters in memory and
// ask FeedOf and NeedsEntity about them. The value tests place one node in front of the fixed
// camera from Camera and compare SemanticValue with matrices composed from the gltf helpers.
// Nothing here starts the engine or opens a file, and the tests share no state.
constexpr int kFloat = 5126, kVec4 = 35666, kMat3 = 35675, kMat4 = 35676;

// The name stays unset, so a test that lets uniforms refer to the parameter has to fill it in
// afterwards. An empty node means the semantic is about the drawn node itself; a name such as
// "light" ties it to that other node.
gltf::TechniqueParameter Parameter(int type, const char* semantic, const char* node = "")
{
    gltf::TechniqueParameter p;
    p.type = type;
    p.semantic = semantic;
    p.node = node;
    return p;
}

TEST(UniformFeeds, EachSemanticComesFromTheEngineTheSceneTheEntityOrTheJoints)
{
    // The source depends on semantic, type and node together, not on the semantic alone. MODELVIEW
    // shows it: as a mat4 it comes from the engine, as a mat3 from the entity, and with the node
    // "light" from the scene. The mixed-case "viewInverse" must be recognised like the upper-case
    // names.
    const struct {
        int type;
        const char* semantic;
        const char* node;
        Feed feed;
        // SEM_NONE for the rows the engine does not fill, except OGREFLAG: its feed is Value, yet
        // it still carries its own engine semantic.
        eQK_Semantic engine;
    } cases[] = {
        {kVec4, "", "", Feed::Value, SEM_NONE},
        {kMat4, "MODELVIEW", "", Feed::Engine, SEM_MODELVIEW},
        {kMat4, "CESIUM_RTC_MODELVIEW", "", Feed::Engine, SEM_MODELVIEW},
        {kMat4, "MODEL", "", Feed::Engine, SEM_MODEL},
        {kMat4, "MODELVIEWPROJECTION", "", Feed::Engine, SEM_MODELVIEWPROJECTION},
        {kMat3, "MODELVIEWINVERSETRANSPOSE", "", Feed::Engine, SEM_MODELVIEWINVERSETRANSPOSE},
        {kMat4, "MODELVIEWINVERSETRANSPOSE", "", Feed::Engine, SEM_MODELVIEWINVERSETRANSPOSE},
        {kMat4, "PROJECTION", "", Feed::Engine, SEM_PROJECTION},
        // The library's values without a string.
        {kMat4, "MODELVIEWINVERSE", "", Feed::Engine, SEM_MODELVIEWINVERSE},
        {kMat4, "PROJECTIONINVERSE", "", Feed::Engine, SEM_PROJECTIONINVERSE},
        {kMat4, "VIEW", "", Feed::Engine, SEM_VIEW},
        {kMat4, "viewInverse", "", Feed::Engine, SEM_VIEWINVERSE},
        {kMat4, "VIEWTRANSPOSE", "", Feed::Engine, SEM_VIEWTRANSPOSE},
        {kMat4, "VIEWINVERSETRANSPOSE", "", Feed::Engine, SEM_VIEWINVERSETRANSPOSE},
        {kMat4, "PROJECTIONTRANSPOSE", "", Feed::Engine, SEM_PROJECTIONTRANSPOSE},
        {kFloat, "VIEWPORTWIDTH", "", Feed::Engine, SEM_VIEWPORTWIDTH},
        {kFloat, "VIEWPORTHEIGHT", "", Feed::Engine, SEM_VIEWPORTHEIGHT},
        {kVec4, "VIEWPORTSIZE", "", Feed::Engine, SEM_VIEWPORT},
        // What the host computes.
        {kMat4, "LOCAL", "", Feed::Entity, SEM_NONE},
        {kMat4, "MODELINVERSE", "", Feed::Entity, SEM_NONE},
        {kMat3, "MODELINVERSETRANSPOSE", "", Feed::Entity, SEM_NONE},
        {kMat4, "MODELVIEWPROJECTIONINVERSE", "", Feed::Entity, SEM_NONE},
        {kMat3, "MODELVIEW", "", Feed::Entity, SEM_NONE},
        {kMat3, "VIEW", "", Feed::Scene, SEM_NONE},
        {kVec4, "VIEWPORT", "", Feed::Scene, SEM_NONE},
        {kMat4, "MODELVIEW", "light", Feed::Scene, SEM_NONE},
        {kMat4, "MODELINVERSE", "light", Feed::Scene, SEM_NONE},
        {kMat4, "JOINTMATRIX", "", Feed::Joints, SEM_NONE},
        // The library's own semantics and constants.
        {kFloat, "OGREFLAG", "", Feed::Value, SEM_OGREFLAG},
        {kMat4, "NDCWINDOW", "", Feed::Engine, SEM_NDCWINDOW},
        {kVec4, "OGRELIGHTPOS", "", Feed::Engine, SEM_OGRELIGHTPOS},
        {kMat4, "SOMETHINGELSE", "", Feed::Unknown, SEM_NONE},
    };
    for (const auto& c : cases) {
        const prepare::UniformFeed feed = prepare::FeedOf(Parameter(c.type, c.semantic, c.node));
        // Cast to int so that a failure prints plain numbers; the semantic and node appended to
        // the message tell which row failed.
        EXPECT_EQ(int(feed.feed), int(c.feed)) << c.semantic << " " << c.node;
        EXPECT_EQ(feed.engine, c.engine) << c.semantic << " " << c.node;
    }
}

TEST(UniformFeeds, ATechniqueNeedsAMaterialPerEntityOnlyForWhatDiffersByEntity)
{
    gltf::Technique technique;
    technique.parameters = {Parameter(kMat4, "MODELVIEW"), Parameter(kMat4, "MODELVIEW", "light")};
    technique.parameters[0].name = "mv";
    technique.parameters[1].name = "light";
    // Each pair is the uniform's name followed by the name of the parameter it reads. MODELVIEW
    // comes from the engine and the light's matrix is the same for the whole scene, so neither
    // calls for a material per entity.
    technique.uniforms = {{"u_mv", "mv"}, {"u_light", "light"}};
    EXPECT_FALSE(prepare::NeedsEntity(technique));
    technique.parameters.push_back(Parameter(kMat4, "JOINTMATRIX"));
    technique.parameters.back().name = "joints";
    EXPECT_FALSE(prepare::NeedsEntity(technique)) << "a parameter no uniform reads";
    // Only now does a uniform reach the joints parameter, and the answer turns from false to true
    // although the parameter list is unchanged.
    technique.uniforms.emplace_back("u_joints", "joints");
    EXPECT_TRUE(prepare::NeedsEntity(technique));
}

// Matrices are stored column by column, so element 4 * column + row holds an entry: 11 is row 3,
// column 2, and 14 is row 2, column 3. The determinant of this projection is 0.5 * (1 * 0 - (-0.2)
// * (-1)) = -0.1, so its inverse exists.
prepare::ViewState Camera()
{
    prepare::ViewState view;
    view.view = gltf::Translation(0, 0, -5);
    view.projection = gltf::kIdentity;
    view.projection[0] = 0.5;  // a projection that is easy to invert
    view.projection[11] = -1;  // row 3, column 2
    view.projection[15] = 0;
    view.projection[14] = -0.2; // row 2, column 3
    view.width = 320;
    view.height = 240;
    return view;
}

std::vector<double> Numbers(const gltf::Json& json)
{
    return json.get<std::vector<double>>();
}

TEST(SemanticValues, MatricesOfTheNodeSeenThroughTheCamera)
{
    using S = gltf::UniformSemantic;
    const prepare::ViewState view = Camera();
    // Scale 2 and then a move by (0, 1, 0), with no rotation. The parent adds (3, 0, 0), so the
    // node's origin lies at (3, 1, 0) in the world and at (3, 1, -5) before the camera. Local and
    // world differ on purpose, so mixing them up would fail.
    const gltf::Matrix local = gltf::ComposeTrs({0, 1, 0}, {0, 0, 0, 1}, {2, 2, 2});
    const gltf::Matrix world = gltf::Multiply(gltf::Translation(3, 0, 0), local);
    const gltf::Matrix modelView = gltf::Multiply(view.view, world);
    const struct {
        S semantic;
        gltf::Matrix expected;
    } cases[] = {
        {S::Local, local},
        {S::Model, world},
        {S::View, view.view},
        {S::Projection, view.projection},
        {S::ModelView, modelView},
        {S::ModelViewProjection, gltf::Multiply(view.projection, modelView)},
        {S::ModelInverse, gltf::Inverse(world)},
        {S::ViewInverse, gltf::Translation(0, 0, 5)},
        {S::ProjectionInverse, gltf::Inverse(view.projection)},
        {S::ModelViewInverse, gltf::Inverse(modelView)},
        {S::ModelViewProjectionInverse, gltf::Inverse(gltf::Multiply(view.projection, modelView))},
        {S::ModelInverseTranspose, gltf::Transposed(gltf::Inverse(world))},
        {S::ModelViewInverseTranspose, gltf::Transposed(gltf::Inverse(modelView))},
    };
    for (const auto& c : cases) {
        const std::vector<double> numbers = Numbers(prepare::SemanticValue(c.semantic, kMat4, local, world, view));
        ASSERT_EQ(numbers.size(), 16u);
        // A small tolerance, because the inverses may round differently along another order of
        // multiplication. The mat3 comparison further down can be exact, since 2 and 0.5 are exact
        // in binary.
        for (size_t k = 0; k < 16; ++k)
            EXPECT_NEAR(numbers[k], c.expected[k], 1e-9) << int(c.semantic) << " element " << k;
    }
    // A mat3 is the upper-left 3 x 3, column by column: the inverse
    // transpose of a uniform scale 2 is a scale of 0.5.
    EXPECT_EQ(Numbers(prepare::SemanticValue(S::ModelInverseTranspose, kMat3, local, world, view)),
              (std::vector<double>{0.5, 0, 0, 0, 0.5, 0, 0, 0, 0.5}));
    EXPECT_EQ(Numbers(prepare::SemanticValue(S::Viewport, kVec4, local, world, view)),
              (std::vector<double>{0, 0, 320, 240}));
    // Null is the answer when there is no value to give: a joint matrix cannot be had from these
    // arguments, and a matrix semantic does not fit a vec4.
    EXPECT_TRUE(prepare::SemanticValue(S::JointMatrix, kMat4, local, world, view).is_null());
    EXPECT_TRUE(prepare::SemanticValue(S::Model, kVec4, local, world, view).is_null());
}

} // namespace
