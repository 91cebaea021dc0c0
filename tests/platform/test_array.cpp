// The platform array: appending one element at a time grows the storage
// geometrically, so a long run of appends moves each element only a few
// times, and the grow length stays the least step.
#include "VexaOgreAppGLTF/platform/AcArray.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// How often the storage was reallocated during `count` single appends.
template <class T, class R>
int GrowthsDuring(AcArray<T, R>& array, int count, const T& value)
{
    int growths = 0;
    for (int i = 0; i < count; ++i) {
        const int before = array.physicalLength();
        array.append(value);
        growths += array.physicalLength() != before ? 1 : 0;
    }
    return growths;
}

TEST(PlatformArray, AMillionAppendsReallocateOnlyLogarithmicallyOften)
{
    AcArray<int> ints;
    EXPECT_LE(GrowthsDuring(ints, 1000000, 7), 40);
    ASSERT_EQ(ints.length(), 1000000);
    EXPECT_EQ(ints[0], 7);
    EXPECT_EQ(ints[999999], 7);
    // Never more than half as much again as is in use, once large.
    EXPECT_LE(ints.physicalLength(), 1500000);

    AcArray<std::string, AcArrayObjectCopyReallocator<std::string>> strings;
    EXPECT_LE(GrowthsDuring(strings, 100000, std::string("element")), 30);
    EXPECT_EQ(strings[99999], "element");
}

TEST(PlatformArray, TheGrowLengthIsTheLeastStep)
{
    AcArray<int> array(0, 100);
    array.append(1);
    EXPECT_EQ(array.physicalLength(), 100);
    for (int i = 1; i < 101; ++i)
        array.append(i);
    EXPECT_EQ(array.physicalLength(), 200); // doubled: 100 more
}

TEST(PlatformArray, AppendingAnElementOfAFullArrayToItself)
{
    AcArray<std::string, AcArrayObjectCopyReallocator<std::string>> array(1, 1);
    array.append("first");
    for (int i = 0; i < 20; ++i)
        array.append(array[0]);
    EXPECT_EQ(array.length(), 21);
    EXPECT_EQ(array[20], "first");
}

} // namespace
