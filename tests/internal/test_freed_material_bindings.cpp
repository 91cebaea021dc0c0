// A material freed with its entity takes its window-constant bindings along:
// a later material of the same name, whose programs the host attached itself,
// must not have the window matrix written into its uniforms.
#include "Engine.h"

#include "VexaOgreAppGLTF/CreateGLTFObj.h"
#include "materials/WindowConstants.h"

#include <OgreHighLevelGpuProgram.h>
#include <OgreHighLevelGpuProgramManager.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgrePass.h>
#include <OgreTechnique.h>

namespace {

// Checks that the window-constant binding made for one material does not reach a second material
// created under the same name. The test first builds a material, mesh and entity and binds a
// constant, then frees the entity with its material. A new material of that name gets its own GLSL
// programs and a blue uniform, and a rendered frame shows whether the blue survived. The names are
// shared constants because the clean-up must find exactly what the test made.
const char* const kMaterial = "freed-bindings-material";
const char* const kMesh = "freed-bindings-mesh";
const char* const kVertexProgram = "freed-bindings-vp";
const char* const kFragmentProgram = "freed-bindings-fp";

const Ogre::String& Group()
{
    return Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME;
}

PositionDataArray WholeViewSquare()
{
    // The corners run counter-clockwise from the lower left, which is the order SquareIndices
    // relies on.
    PositionDataArray vertices;
    for (const auto& [x, y] : {std::pair{-1.0, -1.0}, {1.0, -1.0}, {1.0, 1.0}, {-1.0, 1.0}})
        vertices.append(GLTFUtils::PositionData(AcGePoint3d(x, y, 0), AcGeVector3d(0, 0, 1), AcGePoint2d(0, 0)));
    return vertices;
}

IndexArray SquareIndices()
{
    IndexArray indices;
    // Two triangles, 0-1-2 and 0-2-3, share the diagonal from the lower left to the upper right
    // corner.
    for (unsigned short i : {0, 1, 2, 0, 2, 3})
        indices.append(i);
    return indices;
}

Ogre::HighLevelGpuProgramPtr GlslProgram(const char* name, Ogre::GpuProgramType type, const char* source)
{
    Ogre::HighLevelGpuProgramPtr program =
        Ogre::HighLevelGpuProgramManager::getSingleton().createProgram(name, Group(), "glsl", type);
    // The source has to be set before load, which compiles it.
    program->setSource(source);
    program->load();
    return program;
}

// The host's own material: blue from a uniform that a window constant was
// once bound to under the same material name.
void MakeHostMaterialWithOwnPrograms()
{
    GlslProgram(kVertexProgram, Ogre::GPT_VERTEX_PROGRAM,
                "#version 120\nattribute vec4 vertex;\nuniform mat4 u_mvp;\n"
                "void main() { gl_Position = u_mvp * vertex; }\n");
    GlslProgram(kFragmentProgram, Ogre::GPT_FRAGMENT_PROGRAM,
                "#version 120\nuniform vec4 u_colour;\nvoid main() { gl_FragColor = u_colour; }\n");
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().create(kMaterial, Group());
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    pass->setCullingMode(Ogre::CULL_NONE);
    // The program is assigned before its parameters are fetched, since a pass has no parameters
    // for a stage without a program. The same holds for the fragment stage below.
    pass->setVertexProgram(kVertexProgram);
    pass->getVertexProgramParameters()->setNamedAutoConstant("u_mvp",
                                                             Ogre::GpuProgramParameters::ACT_WORLDVIEWPROJ_MATRIX);
    pass->setFragmentProgram(kFragmentProgram);
    // Unlike u_mvp, which the engine refreshes when drawing, this value is set once. If something
    // else wrote to u_colour, nothing would put the blue back.
    pass->getFragmentProgramParameters()->setNamedConstant("u_colour", Ogre::ColourValue::Blue);
    material->load();
}

class FreedMaterialBindingsTest : public vexatest::EngineTest {
protected:
    // The managers outlive a single test, so the named resources are removed here even when an
    // assertion ended the test early. The programs may not have been created by then, hence the
    // check before each removal.
    void TearDown() override
    {
        vexatest::EngineTest::TearDown();
        CCreateGLTFObj::DestoryMaterial(kMaterial);
        CCreateGLTFObj::DestoryMesh(kMesh);
        for (const char* program : {kVertexProgram, kFragmentProgram})
            if (Ogre::HighLevelGpuProgramManager::getSingleton().resourceExists(program))
                Ogre::HighLevelGpuProgramManager::getSingleton().remove(program);
    }
};

TEST_F(FreedMaterialBindingsTest, FreeingAnEntitysMaterialsDropsTheirWindowConstantBindings)
{
    ASSERT_TRUE(CCreateGLTFObj::CreateMaterial(kMaterial));
    CCreateGLTFObj::BeginMesh(kMesh);
    ASSERT_TRUE(CCreateGLTFObj::CreateSubMesh(WholeViewSquare(), SquareIndices(), AcGePoint3d(), kMaterial));
    CCreateGLTFObj::EndMesh();
    CString entityName;
    ASSERT_TRUE(CCreateGLTFObj::CreateEntity(AcGePoint3d(), kMesh, "freed-bindings-layer", "freed-bindings-node",
                                             AcGeMatrix3d(), 1, 1.0, false, entityName, 1));
    // What a generated program with an "NDCWINDOW" uniform leaves behind.
    BindWindowConstant(Ogre::MaterialManager::getSingleton().getByName(kMaterial)->getHandle(),
                       Ogre::GPT_FRAGMENT_PROGRAM, "u_colour", WindowConstant::NdcToWindow);

    // The last flag frees the materials, while false leaves the mesh for TearDown to remove.
    ASSERT_TRUE(CCreateGLTFObj::FreeEntityDrawings(entityName, false, true));
    ASSERT_FALSE(CCreateGLTFObj::IsMaterialExists(kMaterial));

    MakeHostMaterialWithOwnPrograms();
    CString objectName;
    ASSERT_TRUE(CCreateGLTFObj::CreateObj(WholeViewSquare(), SquareIndices(), AcGePoint3d(), kMaterial, objectName));
    // The centre pixel lies inside the square. A leftover binding would have written matrix values
    // into u_colour and changed its colour.
    const vexatest::Frame frame = engine().Render();
    EXPECT_TRUE(vexatest::Near(frame.At(vexatest::Engine::kWidth / 2, vexatest::Engine::kHeight / 2),
                               Ogre::ColourValue::Blue))
        << "the host's uniform keeps its value";
}

} // namespace
