// glTF semantic strings, the semantics' auto constants, data types and the
// host-set semantics.
#include "Engine.h"

#include "VexaOgreAppGLTF/VexaOgreAppGLTF.h"

#include <OgreGpuProgramParams.h>

#include <string>

namespace {

using namespace GLTFUtils;

// Checks the way from a glTF semantic string to an engine constant in separate steps:
// SemanticToEnum turns text into a number, and SemanticEnumToAutoConstantType turns that number
// and a data type into an auto constant. Two tables drive these steps and share their semantic
// numbers: MODELVIEW is 1 in kEveryName, and 1 with type 35676 gives 20 in kAutoConstants. The
// remaining tests cover the semantics that the host sets and the data type numbers.
struct NamedCase {
    const char* name;
    int semantic;
};

// Two semantics have two spellings each, 1 and 35. Numbers such as 2, 7 and 10 to 14 have no
// string here, yet they do have rows in kAutoConstants.
const NamedCase kEveryName[] = {
    {"MODELVIEW", 1}, {"CESIUM_RTC_MODELVIEW", 1}, {"MODELVIEWPROJECTION", 3}, {"MODEL", 4},
    {"MODELVIEWINVERSETRANSPOSE", 5}, {"PROJECTION", 6}, {"NDCWINDOW", 8}, {"WINDOWPROJ", 9},
    {"OGRELIGHTPOS", 15}, {"OGRECAMERAPOS", 17}, {"OGRETIME_0_X", 18}, {"OGREFLAG", 22},
    {"OGREROADALPHA", 23}, {"OGRETINALPHA", 24}, {"POSITION", 25}, {"NORMAL", 26},
    {"TEXCOORD_0", 27}, {"TEXCOORD_1", 28}, {"TEXCOORD_2", 29}, {"TEXCOORD_3", 30},
    {"TEXCOORD_4", 31}, {"TEXCOORD_5", 32}, {"TEXCOORD_6", 33}, {"TEXCOORD_7", 34},
    {"BATCHID", 35}, {"_BATCHID", 35}, {"JOINTMATRIX", 36},
};

std::string Lower(std::string text)
{
    // tolower is undefined for negative values other than EOF, so a char that may be signed goes
    // through unsigned char first.
    for (char& c : text)
        c = static_cast<char>(::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Every other letter lower case: "MoDeLvIeW".
std::string Mixed(std::string text)
{
    // Positions count, not letters: the underscore in _BATCHID takes index 0, which gives
    // _bAtChId.
    for (size_t i = 1; i < text.size(); i += 2)
        text[i] = static_cast<char>(::tolower(static_cast<unsigned char>(text[i])));
    return text;
}

TEST(SemanticToEnum, EveryNameInAnyCase)
{
    for (const NamedCase& c : kEveryName) {
        for (const std::string& written : {std::string(c.name), Lower(c.name), Mixed(c.name)})
            EXPECT_EQ(SemanticToEnum(CString(written.c_str())), c.semantic) << written;
    }
}

// Several near misses are one character away from a real name, such as MODE, a space before or
// after it, or TEXCOORD_8 just past the last set, so matching by prefix or after trimming would
// fail.
TEST(SemanticToEnum, AnythingElseIsNone)
{
    // Whole names only: prefixes, extensions and the semantics that have no
    // string of their own (inverse and transposed matrices, viewport) miss.
    const char* others[] = {
        "", "MODELVIEWINVERSE", "PROJECTIONINVERSE", "VIEW", "VIEWINVERSE", "VIEWPORT",
        "LIGHTDIRECTION", "MODELVIEW ", " MODEL", "MODE", "MODELVIEWPROJECTIONX", "TEXCOORD_8",
        "TEXCOORD", "__BATCHID", "JOINT", "NDC_WINDOW", "SEM_MODEL", "1", "u_modelView",
    };
    for (const char* name : others)
        EXPECT_EQ(SemanticToEnum(CString(name)), SEM_NONE) << name;
}

// The length 10 is passed explicitly (5 letters, the NUL, 4 letters); without it the std::string
// would end at the NUL and the test would merely repeat plain MODEL.
TEST(SemanticToEnum, ReadsTheNameUpToItsFirstNul)
{
    // Strings go to the engine up to their first NUL; the same holds here.
    EXPECT_EQ(SemanticToEnum(CString(std::string("MODEL\0VIEW", 10))), SEM_MODEL);
}

// Plain ints let a row hold unknown values too, such as semantic 1000 or type 12345. An expected
// number of -2 means that there is no auto constant.
struct AutoConstantCase {
    int semantic;
    int dataType;
    int number;
};

// OGRE 1.8's numbers, and the host engine's extensions 129 to 131.
const AutoConstantCase kAutoConstants[] = {
    {1, 0, 20},    {1, 35676, 20},  {2, 35676, 21},  {3, 35676, 24},  {4, 35676, 0},
    {5, 35676, 23}, {5, 35675, 129}, {5, 35666, -2}, {5, 0, -2},      {5, 5126, -2},
    {6, 35676, 12}, {7, 35676, 13},  {8, 35676, 130}, {9, 35676, 131}, {10, 35676, 8},
    {11, 35676, 9}, {12, 35676, 10}, {13, 35676, 11}, {14, 35676, 14}, {15, 35665, 48},
    {16, 35665, 46}, {17, 35665, 77}, {18, 5126, 87},  {19, 5126, 104}, {20, 5126, 105},
    {21, 35664, 108},
    // Only semantic 5 looks at the data type.
    {3, 35675, 24}, {6, 5126, 12}, {8, 0, 130}, {21, 12345, 108},
    // Plain, host-set, attribute and unknown semantics have no constant.
    {0, 35676, -2}, {0, 0, -2},   {22, 5126, -2}, {23, 5126, -2}, {24, 35666, -2},
    {25, 35665, -2}, {26, 35665, -2}, {27, 35664, -2}, {34, 35664, -2}, {35, 5126, -2},
    {36, 35676, -2}, {37, 35676, -2}, {-1, 35676, -2}, {1000, 0, -2},
};

TEST(SemanticEnumToAutoConstantType, EveryRowOfTheTable)
{
    for (const AutoConstantCase& c : kAutoConstants) {
        const int number = SemanticEnumToAutoConstantType(static_cast<eQK_Semantic>(c.semantic),
                                                          static_cast<eQK_DataType>(c.dataType));
        EXPECT_EQ(number, c.number) << "semantic " << c.semantic << ", type " << c.dataType;
    }
}

TEST(SemanticEnumToAutoConstantType, TheFirstNumbersAgreeWithThisEngine)
{
    // Up to 23 the engine's numbering still matches the exported one.
    using Params = Ogre::GpuProgramParameters;
    EXPECT_EQ(SemanticEnumToAutoConstantType(SEM_MODEL, DT_FLOAT_MAT4), Params::ACT_WORLD_MATRIX);
    EXPECT_EQ(SemanticEnumToAutoConstantType(SEM_VIEW, DT_FLOAT_MAT4), Params::ACT_VIEW_MATRIX);
    EXPECT_EQ(SemanticEnumToAutoConstantType(SEM_PROJECTION, DT_FLOAT_MAT4), Params::ACT_PROJECTION_MATRIX);
    EXPECT_EQ(SemanticEnumToAutoConstantType(SEM_MODELVIEW, DT_FLOAT_MAT4), Params::ACT_WORLDVIEW_MATRIX);
    EXPECT_EQ(SemanticEnumToAutoConstantType(SEM_MODELVIEWINVERSETRANSPOSE, DT_FLOAT_MAT4),
              Params::ACT_INVERSE_TRANSPOSE_WORLDVIEW_MATRIX);
}

// The loop runs past 22 to 24 on both sides, so the neighbours 21 and 25 are tested too. The three
// hits are OGREFLAG, OGREROADALPHA and OGRETINALPHA in kEveryName, and their rows in
// kAutoConstants expect -2.
TEST(IsOgreSemantic, OnlyTheHostSetValues)
{
    for (int semantic = -3; semantic <= 40; ++semantic) {
        const bool expected = semantic == 22 || semantic == 23 || semantic == 24;
        EXPECT_EQ(IsOgreSemantic(static_cast<eQK_Semantic>(semantic)), expected) << semantic;
    }
}

// No fallback is expected here, unlike in the semantic lookups: even -1 and 2147483647 must come
// back unchanged.
TEST(NumberToDataType, ReturnsTheNumberItself)
{
    const int numbers[] = {0, 5123, 5124, 5126, 35664, 35665, 35666, 35675, 35676, 35678,
                           5121, 35670, -1, 2147483647};
    for (int number : numbers)
        EXPECT_EQ(static_cast<int>(NumberToDataType(number)), number);
    EXPECT_EQ(NumberToDataType(35676), DT_FLOAT_MAT4);
    EXPECT_EQ(NumberToDataType(35678), DT_SAMPLER_2D);
}

} // namespace
