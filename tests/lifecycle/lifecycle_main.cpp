// The library registers its listener with the host service when it is
// loaded and unregisters it when it is unloaded.
#include "VexaMultiSys/VexaMultiSys.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

TEST(ModuleLifecycle, ListenerRegisteredAtLoadAndRemovedAtUnload)
{
    ASSERT_EQ(VexaHostListenerCount(), 0);

    void* library = dlopen(VEXA_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    EXPECT_EQ(VexaHostListenerCount(), 1);

    // The host's release notification and context hand-over reach it.
    VexaHostNotifyRelease();
    void* values[11] = {};
    VexaHostSetRenderContext(values);
    EXPECT_EQ(VexaHostListenerCount(), 1);

    ASSERT_EQ(dlclose(library), 0);
    EXPECT_EQ(VexaHostListenerCount(), 0);

    // Loading it again registers a listener again.
    library = dlopen(VEXA_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    EXPECT_EQ(VexaHostListenerCount(), 1);
    ASSERT_EQ(dlclose(library), 0);
    EXPECT_EQ(VexaHostListenerCount(), 0);
}

TEST(HostService, AnswersOnlyItsInterfaceIdentifier)
{
    unsigned char id[16] = {0x96, 0xDB, 0xDF, 0x9D, 0x19, 0xA1, 0x25, 0x2C,
                            0x98, 0xE8, 0xF8, 0x5C, 0xCE, 0xF0, 0x32, 0x86};
    EXPECT_NE(VexaMultiSys(id), nullptr);
    id[15] ^= 1;
    EXPECT_EQ(VexaMultiSys(id), nullptr);
    EXPECT_EQ(VexaMultiSys(nullptr), nullptr);
}

} // namespace
