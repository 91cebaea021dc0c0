// The frame of the bad-input tables: before each case the scene holds a
// sentinel built through the library (a texture, a material drawing it, a
// mesh and an entity on a layer); after each case the engine must still
// render, the sentinel must still show and its resources must still exist,
// and the library must still build new content. Together that is "the call
// left the engine and the library usable, and lost nothing that existed".
#pragma once

#include "Engine.h"

#include "VexaOgreAppGLTF/VexaOgreAppGLTF.h"

#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreSceneManager.h>
#include <OgreTechnique.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace badinput {

using Bytes = std::vector<std::uint8_t>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

const CString kSentinelTexture("badinput/sentinel-texture");
const CString kSentinelMaterial("badinput/sentinel-material");
const CString kSentinelMesh("badinput/sentinel-mesh");
const CString kSentinelLayer("badinput/sentinel");
const CString kSentinelNode("badinput/sentinel-node");
const CString kSentinelEntity("badinput/sentinel-entity");

// The sentinel square covers x, y in [-0.9, -0.5]; the probe square of
// StillBuilds covers [0.5, 0.9].
const Ogre::Vector3 kSentinelCentre(-0.7f, -0.7f, 0.0f);
const Ogre::Vector3 kProbeCentre(0.7f, 0.7f, 0.0f);
const Ogre::ColourValue kSentinelColour(0, 1, 0);

// A name with a NUL inside: the engine sees only the part before it.
inline CString NameWithNul(const char* before, const char* after)
{
    std::string text = std::string(before) + '\0' + after;
    return CString(text.data(), static_cast<int>(text.size()));
}

inline CString VeryLongName(char fill = 'n', int length = 20000)
{
    return CString(fill, length);
}

// Four vertices of a square of half-size `half` around (cx, cy), relative
// to the base point that the caller passes.
inline PositionDataArray SquareVertices(double cx, double cy, double half)
{
    PositionDataArray vertices;
    const double corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners)
        vertices.append(GLTFUtils::PositionData(AcGePoint3d(cx + c[0] * half, cy + c[1] * half, 0),
                                                AcGeVector3d(0, 0, 1),
                                                AcGePoint2d((c[0] + 1) / 2, (1 - c[1]) / 2)));
    return vertices;
}

inline IndexArray SquareIndices()
{
    IndexArray indices;
    for (unsigned short i : {0, 1, 2, 0, 2, 3})
        indices.append(i);
    return indices;
}

inline int CountAround(const vexatest::Frame& frame, const Ogre::Vector3& world, const Ogre::ColourValue& colour,
                       int halfSize = 6)
{
    const Ogre::Vector2 centre = vexatest::Engine::Get().WorldToPixel(world);
    int count = 0;
    for (int y = int(centre.y) - halfSize; y < int(centre.y) + halfSize; ++y)
        for (int x = int(centre.x) - halfSize; x < int(centre.x) + halfSize; ++x)
            count += vexatest::Near(frame.At(x, y), colour) ? 1 : 0;
    return count;
}

inline bool Shows(const vexatest::Frame& frame, const Ogre::Vector3& world, const Ogre::ColourValue& colour)
{
    return CountAround(frame, world, colour) == 12 * 12;
}

class BadInputTest : public vexatest::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        BuildSentinel();
    }

    // An unlit material drawing the sentinel texture, made with the
    // engine directly: the library's plain materials are lit.
    static void SentinelMaterial()
    {
        Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
        if (materials.resourceExists(kSentinelMaterial.GetString()))
            return;
        Ogre::MaterialPtr material = materials.create(kSentinelMaterial.GetString(), Ogre::RGN_DEFAULT);
        Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
        pass->setLightingEnabled(false);
        pass->setCullingMode(Ogre::CULL_NONE);
        pass->createTextureUnitState(kSentinelTexture.GetString());
        material->load();
    }

    static void BuildSentinel()
    {
        // Four green RGBA pixels, written out: growing the vector by
        // insertion draws a false -Wstringop-overflow from GCC 12 at -O3.
        std::vector<std::uint8_t> green = {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
        ASSERT_TRUE(CCreateGLTFObj::CreateTexture(kSentinelTexture, green.data(), 16, 2, 2, Ogre::PF_BYTE_RGBA, 0));
        SentinelMaterial();
        if (!CCreateGLTFObj::IsMeshExists(kSentinelMesh)) {
            CCreateGLTFObj::BeginMesh(kSentinelMesh);
            ASSERT_TRUE(CCreateGLTFObj::CreateSubMesh(SquareVertices(-0.7, -0.7, 0.2), SquareIndices(), AcGePoint3d(),
                                                      kSentinelMaterial));
            CCreateGLTFObj::EndMesh();
        }
        CString entity = kSentinelEntity;
        ASSERT_TRUE(CCreateGLTFObj::CreateEntity(AcGePoint3d(), kSentinelMesh, kSentinelLayer, kSentinelNode,
                                                 AcGeMatrix3d(), 1, 1.0, false, entity, 1));
    }

    // What every case ends with; `what` names the case in failures.
    void ExpectStillUsable(const std::string& what)
    {
        SCOPED_TRACE(what);
        EXPECT_TRUE(CCreateGLTFObj::IsTextureExists(kSentinelTexture));
        EXPECT_TRUE(CCreateGLTFObj::IsMaterialExists(kSentinelMaterial));
        EXPECT_TRUE(CCreateGLTFObj::IsMeshExists(kSentinelMesh));
        EXPECT_TRUE(engine().scene->hasEntity(kSentinelEntity.GetString()));
        EXPECT_TRUE(CCreateGLTFObj::SetLayerVisible(kSentinelLayer, true));
        const vexatest::Frame frame = engine().Render();
        EXPECT_TRUE(Shows(frame, kSentinelCentre, kSentinelColour)) << "the sentinel no longer draws";
        StillBuilds();
    }

    // The library still makes and shows new content: a manual object in
    // the sentinel's material, removed again.
    void StillBuilds()
    {
        CString name("badinput/probe");
        ASSERT_TRUE(CCreateGLTFObj::CreateObj(SquareVertices(0.7, 0.7, 0.2), SquareIndices(), AcGePoint3d(),
                                              kSentinelMaterial, name));
        EXPECT_TRUE(Shows(engine().Render(), kProbeCentre, kSentinelColour)) << "a new object does not draw";
        engine().scene->destroyManualObject(name.GetString());
    }
};

} // namespace badinput
