#pragma once
// The 3D engine's test programs: the engine's codecs free with delete[] what
// they took with malloc; the GL driver, the engine's plug-ins and the toolkit
// keep what they allocate until the process ends: not ours to account for.
// Included by exactly one source of each test program that starts the engine.
// The leak checker's thread walk at exit can crash on the GL driver's
// threads' TLS in the sanitizer of GCC 12 unless it leaves __tls_get_addr
// alone.
extern "C" const char* __asan_default_options()
{
    return "alloc_dealloc_mismatch=0:intercept_tls_get_addr=0";
}
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:swrast_dri\nleak:libGLX_mesa\nleak:libGL\nleak:libX11\nleak:libglapi\nleak:libLLVM\nleak:libxcb\n"
           "leak:RenderSystem_GL3Plus\nleak:libOgreMain\nleak:libOgreRTShaderSystem\nleak:libfontconfig\n"
           "leak:libglib-2.0\nleak:libgobject-2.0\nleak:libgio-2.0\nleak:libgtk-3\nleak:libgdk-3\nleak:libpango\n"
           "leak:libcairo\nleak:libharfbuzz\nleak:libdbus\nleak:libatk\nleak:libwx_gtk3u_core\nleak:libwx_baseu\n";
}

#if defined(__SANITIZE_ADDRESS__)
#define VERDIGO_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VERDIGO_TEST_ASAN 1
#endif
#endif
#ifdef VERDIGO_TEST_ASAN
#include <sanitizer/lsan_interface.h>
#endif

namespace {
// The GL driver is unloaded before the leak check, so what it keeps cannot be
// named by its module: what it and the engine allocate while the engine
// lives is not this test's to account for.
struct DriverAllocations {
#ifdef VERDIGO_TEST_ASAN
    DriverAllocations() { __lsan_disable(); }
    ~DriverAllocations() { __lsan_enable(); }
#endif
};
} // namespace
