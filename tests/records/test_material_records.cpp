// The technique, material, sampler, uniform and colour records.
#include "Engine.h"

#include "VexaOgreAppGLTF/VexaOgreAppGLTF.h"

#include <OgreCommon.h>

#include <cstring>
#include <vector>

namespace {

using namespace GLTFUtils;

// Fills records with known values, copies them by construction or assignment, and compares the
// result with the source. Helpers build the technique and uniform records and compare two of them
// state by state; Elements turns an AcArray into a std::vector so that whole lists compare in one
// step. Several tests then change or delete one side and look at the other, which shows whether
// lists and names are shared. Assignment operators are also expected to return their target.
std::vector<int> Elements(const AcArray<int>& list)
{
    return std::vector<int>(list.begin(), list.end());
}

// Elements within each array differ, as in the scissor 10, 20, 30, 40 or the blend factors 770 to
// 773, so a copy that swaps or repeats an element fails the comparison.
QKTechniqueData BlendedTechnique()
{
    QKTechniqueData t;
    t.enable.append(3042);
    t.enable.append(2929);
    t.disable.append(2884);
    const float blendColor[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    std::memcpy(t.blendColor, blendColor, sizeof blendColor);
    t.blendEquationSeparate[0] = 32774;
    t.blendEquationSeparate[1] = 32778;
    for (int i = 0; i < 4; ++i)
        t.blendFuncSeparate[i] = 770 + i;
    t.cullFace = 1029;
    t.depthFunc = 515;
    t.depthMask = 1;
    t.depthRange[0] = 0.25f;
    t.depthRange[1] = 0.75f;
    t.frontFace = 2305;
    t.lineWidth = 2.0f;
    t.polygonOffset[0] = 1.5f;
    t.polygonOffset[1] = -2.5f;
    for (int i = 0; i < 4; ++i)
        t.scissor[i] = 10 * (i + 1);
    return t;
}

// Lists are compared by content, so their buffers and capacity may differ; the fixed arrays are
// compared as bytes, which demands bit-for-bit equal floats. A state added to the record goes
// unnoticed here until it gets its own line and a value in BlendedTechnique.
void ExpectSameStates(const QKTechniqueData& a, const QKTechniqueData& b)
{
    EXPECT_EQ(Elements(a.enable), Elements(b.enable));
    EXPECT_EQ(Elements(a.disable), Elements(b.disable));
    EXPECT_EQ(std::memcmp(a.blendColor, b.blendColor, sizeof a.blendColor), 0);
    EXPECT_EQ(std::memcmp(a.blendEquationSeparate, b.blendEquationSeparate, sizeof a.blendEquationSeparate), 0);
    EXPECT_EQ(std::memcmp(a.blendFuncSeparate, b.blendFuncSeparate, sizeof a.blendFuncSeparate), 0);
    EXPECT_EQ(a.cullFace, b.cullFace);
    EXPECT_EQ(a.depthFunc, b.depthFunc);
    EXPECT_EQ(a.depthMask, b.depthMask);
    EXPECT_EQ(std::memcmp(a.depthRange, b.depthRange, sizeof a.depthRange), 0);
    EXPECT_EQ(a.frontFace, b.frontFace);
    EXPECT_EQ(a.lineWidth, b.lineWidth);
    EXPECT_EQ(std::memcmp(a.polygonOffset, b.polygonOffset, sizeof a.polygonOffset), 0);
    EXPECT_EQ(std::memcmp(a.scissor, b.scissor, sizeof a.scissor), 0);
}

TEST(QKTechniqueData, StartsWithTwoEmptyListsGrowingByEight)
{
    const QKTechniqueData t;
    EXPECT_EQ(t.enable.length(), 0);
    EXPECT_EQ(t.disable.length(), 0);
    EXPECT_EQ(t.enable.growLength(), 8);
    EXPECT_EQ(t.disable.growLength(), 8);
    const QKTechniqueData copy(t);
    EXPECT_EQ(copy.enable.length(), 0);
    EXPECT_EQ(copy.disable.length(), 0);
}

TEST(QKTechniqueData, CopyConstructionCopiesEveryStateAndOwnsItsLists)
{
    QKTechniqueData source = BlendedTechnique();
    QKTechniqueData copy(source);
    ExpectSameStates(copy, source);
    // Capacity is copied along with the contents, yet the buffers must be two: with a shared one,
    // the edits below would reach the source.
    EXPECT_EQ(copy.enable.physicalLength(), source.enable.physicalLength());
    EXPECT_NE(copy.enable.asArrayPtr(), source.enable.asArrayPtr());

    copy.enable[0] = 32823;
    copy.enable.append(3089);
    copy.disable.removeAll();
    EXPECT_EQ(Elements(source.enable), (std::vector<int>{3042, 2929}));
    EXPECT_EQ(Elements(source.disable), (std::vector<int>{2884}));
}

TEST(QKTechniqueData, AssignmentCopiesEveryStateAndOwnsItsLists)
{
    QKTechniqueData source = BlendedTechnique();
    QKTechniqueData target;
    // Twenty entries stand against the source's two: an assignment that overwrote elements without
    // setting the length would leave eighteen old ones behind.
    for (int i = 0; i < 20; ++i) // a longer list of its own, to be replaced
        target.enable.append(i);
    QKTechniqueData& returned = (target = source);
    EXPECT_EQ(&returned, &target);
    ExpectSameStates(target, source);

    target.enable[1] = 0;
    target.disable.append(3042);
    EXPECT_EQ(Elements(source.enable), (std::vector<int>{3042, 2929}));
    EXPECT_EQ(Elements(source.disable), (std::vector<int>{2884}));

    // An assignment that emptied its own list before reading the other would lose everything here;
    // the expected 0 is the edit made above at index 1.
    target = target;
    EXPECT_EQ(Elements(target.enable), (std::vector<int>{3042, 0}));
}

// With the source deleted before the checks, a copy that merely kept its pointers would read freed
// memory. One list is checked per copy: enable for the constructed one, disable for the assigned
// one.
TEST(QKTechniqueData, CopiesSurviveTheSourceGoingAway)
{
    QKTechniqueData* source = new QKTechniqueData(BlendedTechnique());
    QKTechniqueData copy(*source);
    QKTechniqueData assigned;
    assigned = *source;
    delete source;
    EXPECT_EQ(Elements(copy.enable), (std::vector<int>{3042, 2929}));
    EXPECT_EQ(Elements(assigned.disable), (std::vector<int>{2884}));
}

// Four colours of four floats plus shininess make seventeen. The pattern 0.5 + 4c + i gives every
// float its own value from 0.5 to 15.5, so extraColor[1] must arrive as 13.5.
TEST(QKMaterialData, AssignmentCopiesAllSeventeenValues)
{
    QKMaterialData source;
    float* colours[] = {source.diffuse, source.specular, source.ambient, source.extraColor};
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < 4; ++i)
            colours[c][i] = 0.5f + static_cast<float>(4 * c + i);
    source.shininess = -42;
    QKMaterialData target;
    // Starting from zero bytes makes a skipped field visible, because none of the source values is
    // zero.
    std::memset(static_cast<void*>(&target), 0, sizeof target);
    QKMaterialData& returned = (target = source);
    EXPECT_EQ(&returned, &target);
    const float* copied[] = {target.diffuse, target.specular, target.ambient, target.extraColor};
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(copied[c][i], 0.5f + static_cast<float>(4 * c + i)) << c << ", " << i;
    EXPECT_EQ(target.shininess, -42);
}

TEST(QKTextureData, DefaultsAreAnisotropicClampedWithoutMipFiltering)
{
    const QKTextureData sampler;
    // The literals pin the numbers and the enumerators further down tie them to the engine, so a
    // change on either side fails.
    EXPECT_EQ(sampler.magFilter, 3);
    EXPECT_EQ(sampler.minFilter, 3);
    EXPECT_EQ(sampler.mipFilter, 0);
    EXPECT_EQ(sampler.addressModeU, 2);
    EXPECT_EQ(sampler.addressModeV, 2);
    // The numbers are the engine's own.
    EXPECT_EQ(sampler.magFilter, Ogre::FO_ANISOTROPIC);
    EXPECT_EQ(sampler.mipFilter, Ogre::FO_NONE);
    EXPECT_EQ(sampler.addressModeU, Ogre::TAM_CLAMP);
}

TEST(QKTextureData, AssignmentCopiesAllFive)
{
    // All five differ from the defaults 3, 3, 0, 2, 2 that the target starts with, so a member
    // left out of the assignment shows in the byte comparison.
    QKTextureData source;
    source.magFilter = 1;
    source.minFilter = 2;
    source.mipFilter = 3;
    source.addressModeU = 0;
    source.addressModeV = 1;
    QKTextureData target;
    QKTextureData& returned = (target = source);
    EXPECT_EQ(&returned, &target);
    EXPECT_EQ(std::memcmp(&target, &source, sizeof source), 0);
}

UniformsData ScalarUniform()
{
    UniformsData u;
    u.semantic = SEM_NONE;
    u.dataType = DT_FLOAT;
    for (int i = 0; i < 16; ++i)
        u.value.d[i] = 100.0 + i; // only the first is the scalar; the rest must travel too
    u.name = "u_shininess";
    return u;
}

void ExpectSameUniform(const UniformsData& a, const UniformsData& b)
{
    EXPECT_EQ(a.semantic, b.semantic);
    EXPECT_EQ(a.dataType, b.dataType);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(a.value.d[i], b.value.d[i]) << i;
    EXPECT_EQ(a.name.Raw(), b.name.Raw());
}

TEST(UniformsData, StartsWithAnEmptyName)
{
    const UniformsData u;
    EXPECT_EQ(u.name.GetLength(), 0);
    const UniformParam p;
    EXPECT_EQ(p.name.GetLength(), 0);
}

TEST(UniformsData, CopiesCarryAllSixteenDoublesAndTheirOwnName)
{
    const UniformsData source = ScalarUniform();
    UniformsData copied(source);
    ExpectSameUniform(copied, source);

    UniformsData assigned;
    assigned.name = "something much longer than the source's name, to be replaced";
    UniformsData& returned = (assigned = source);
    EXPECT_EQ(&returned, &assigned);
    ExpectSameUniform(assigned, source);

    // Each copy is changed in a different place: the name in one, the last double in the other.
    // The source must keep its name and 100 + 15 = 115.
    copied.name = "changed";
    assigned.value.d[15] = 0.0;
    EXPECT_EQ(source.name.Raw(), "u_shininess");
    EXPECT_EQ(source.value.d[15], 115.0);
}

TEST(UniformsData, IntegerViewTravelsWithTheRecord)
{
    UniformsData sampler;
    sampler.semantic = SEM_NONE;
    sampler.dataType = DT_SAMPLER_2D;
    // The int may cover just part of the value, so clearing all of it first gives the remaining
    // bytes a defined content before the record is copied.
    std::memset(static_cast<void*>(&sampler.value), 0, sizeof sampler.value);
    sampler.value.i = 3;
    sampler.name = "u_diffuse";
    const UniformsData copy(sampler);
    EXPECT_EQ(copy.value.i, 3);
    EXPECT_EQ(copy.dataType, DT_SAMPLER_2D);
}

TEST(UniformParam, CopiesCarryAllThreeFields)
{
    UniformParam source;
    source.semantic = SEM_OGREFLAG;
    source.dataType = DT_FLOAT_VEC4;
    source.name = "u_flag";
    UniformParam copied(source);
    UniformParam assigned;
    UniformParam& returned = (assigned = source);
    EXPECT_EQ(&returned, &assigned);
    // Both ways of copying face the same three checks; changing one name afterwards shows that the
    // source keeps its own string.
    for (const UniformParam* p : {&copied, &assigned}) {
        EXPECT_EQ(p->semantic, SEM_OGREFLAG);
        EXPECT_EQ(p->dataType, DT_FLOAT_VEC4);
        EXPECT_EQ(p->name.Raw(), "u_flag");
    }
    copied.name = "other";
    EXPECT_EQ(source.name.Raw(), "u_flag");
}

TEST(Colours, ConstructionAndAssignmentKeepRedGreenBlueAlpha)
{
    const VXColorValve colour(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(colour.r, 0.1f);
    EXPECT_EQ(colour.g, 0.2f);
    EXPECT_EQ(colour.b, 0.3f);
    EXPECT_EQ(colour.a, 0.4f);
    VXColorValve assigned;
    VXColorValve& returned = (assigned = colour);
    EXPECT_EQ(&returned, &assigned);
    EXPECT_EQ(std::memcmp(&assigned, &colour, sizeof colour), 0);
    // Laid out like the float quadruple, so the host may use either.
    const OSGVec4f asVector(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(std::memcmp(&asVector, &colour, sizeof colour), 0);

    QKColor qk{1.0f, 0.5f, 0.25f, 0.125f};
    QKColor qkAssigned{};
    QKColor& qkReturned = (qkAssigned = qk);
    EXPECT_EQ(&qkReturned, &qkAssigned);
    EXPECT_EQ(std::memcmp(&qkAssigned, &qk, sizeof qk), 0);
}

} // namespace
