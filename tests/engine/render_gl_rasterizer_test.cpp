#include <gtest/gtest.h>

#include "engine/render/gl_rasterizer.h"

namespace {

// GL_RENDERER strings as drivers report them: only those that rasterise on the CPU send the
// window to SDL's software renderer.
TEST(GlRasterizer, TellsCpuDriversFromGpus) {
    struct Case {
        const char* name;
        bool cpu;
    };
    for (Case c :
         {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, Case{"softpipe", true},
          Case{"Mesa X11 swrast", true}, Case{"Software Rasterizer", true},
          Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
          Case{"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
          Case{"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", false}, Case{"", false}})
        EXPECT_EQ(engine::DrawsOnTheCpu(c.name), c.cpu) << c.name;
}

}  // namespace
