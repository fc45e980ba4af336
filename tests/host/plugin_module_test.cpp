// The plug-in module with the real library.
#include "host/PluginModule.h"

#include <windows.h>
#include <win32/testing.h>

#include <gtest/gtest.h>

namespace {

TEST(PluginModule, LoadsTheLibraryAndStartsAndStopsIt)
{
    Win32TestReset();
    auto loaded = host::PluginModule::Load(VOK_LIBRARY_PATH);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    // The reference points into the result object and is good only until the reset near the end of
    // the test.
    host::PluginModule& module = *loaded.value();
    EXPECT_EQ(module.Module(), GetModuleHandleA("VOK.dll")) << "the library's own module is passed on";
    EXPECT_NE(module.Module(), nullptr);
    EXPECT_EQ(module.Initialize(), host::PLUGIN_NO_ERROR);
    EXPECT_TRUE(module.IsInitialized());
    EXPECT_EQ(module.Shutdown(), host::PLUGIN_NO_ERROR);
    EXPECT_FALSE(module.IsInitialized());
    // The library is let go before the Win32 state it ran on is reset.
    loaded.value().reset();
    Win32TestReset();
}

TEST(PluginModule, ReportsALibraryItCannotUse)
{
    auto missing = host::PluginModule::Load("/nonexistent/libVOK.so");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("cannot load the plug-in library /nonexistent/libVOK.so"), std::string::npos)
        << missing.error();
    // This library does exist and can be loaded, so the refusal comes from the check of its
    // exports and not from the loader as in the case above.
    auto other = host::PluginModule::Load("libz.so.1");
    ASSERT_FALSE(other.ok());
    EXPECT_NE(other.error().find("exports no QKMapTable"), std::string::npos) << other.error();
}

}  // namespace
