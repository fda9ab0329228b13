// The window and the disk: a window closed (or told to end) while a save is still being
// flushed writes it before the program ends; the renderer the window keeps follows what
// the GPU renderer says of itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/backend/renderer_choice.h"
#include "support/temp_dir.h"

namespace {

// The shell's `command -v` ends with 0 when it finds the program; its output is thrown away.
bool haveXvfb() { return std::system("command -v xvfb-run > /dev/null 2>&1") == 0; }

// Runs the check under a virtual X display; its output.
std::string runCheck(const std::string& args) {
    // Each run has its own folder, and the output is read into a string before the folder object
    // goes out of scope.
    testing_support::TempDir dir;
    // The X client libraries keep a few allocations until exit (see the window test).
    std::string run = "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x800x24' " +
                      std::string(MARVINDO_FILES_CHECK) + " " + args + " > " + dir.file("out") + " 2>&1";
    int rc = std::system(run.c_str());
    std::string out = testing_support::readText(dir.file("out"));
    // An EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a value.
    // The output is still returned for the caller's checks.
    EXPECT_EQ(rc, 0) << out;
    return out;
}

TEST(WindowFilesTest, AWindowClosedDuringASlowSaveFinishesItBeforeTheProgramEnds) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is missing";
    for (const char* how : {"event", "sigterm"}) {
        SCOPED_TRACE(how);
        const std::string out = runCheck(std::string("close ") + how);
        EXPECT_NE(out.find("window closed: yes"), std::string::npos) << out;
        // The line break ends the number, so 700 would not match. The check prints -1 when the
        // learner file cannot be read.
        EXPECT_NE(out.find("points 70\n"), std::string::npos) << out;
        EXPECT_NE(out.find("closing line after close: yes"), std::string::npos)
            << "the save finished after the window closed: " << out;
    }
}

TEST(WindowFilesTest, TheWindowDrawsInSoftwareWhenTheGpuRendererIsSoftwareItself) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is missing";
    // `gl` is what the GPU renderer is made to say of itself, `said` the whole log line expected
    // for it, and `drawnBy` the end of the first frame's line, which shows the renderer really
    // used.
    struct Case {
        const char* gl;
        const char* said;
        const char* drawnBy;
    };
    // Both texts contain "LLVM 15.0.6", so the choice cannot rest on that word: the second is a
    // real graphics card and must stay on the GPU.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)",
         "renderer: software (the GPU renderer draws in software: opengl, llvmpipe (LLVM 15.0.6, 256 bits))",
         "renderer software)"},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)",
         "renderer: gpu (opengl, AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49))", "renderer opengl)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gl);
        // The quotes hand the text, with its spaces and brackets, through the shell as one
        // argument; a text with a single quote in it would break this.
        const std::string out = runCheck(std::string("renderer '") + c.gl + "'");
        EXPECT_NE(out.find(std::string(c.said) + "\n"), std::string::npos) << out;
        EXPECT_NE(out.find(c.drawnBy), std::string::npos) << out;
    }
}

TEST(RendererChoice, SoftwareWhenAskedWhenThereIsNoGpuOrWhenTheGpuRendererIsSoftware) {
    using engine::RendererWish;
    struct Case {
        RendererWish wish;
        bool device;
        // Empty when there is no GPU renderer to ask; with a device present, the automatic wish
        // must still fall back to software.
        std::optional<engine::RendererFacts> gpu;
        bool software;
    };
    const engine::RendererFacts intel{"opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)"};
    const Case cases[] = {
        {RendererWish::Software, true, std::nullopt, true},
        {RendererWish::Automatic, false, std::nullopt, true},
        {RendererWish::Automatic, true, std::nullopt, true},
        {RendererWish::Automatic, true, intel, false},
        {RendererWish::Automatic, true, engine::RendererFacts{"opengl", "llvmpipe (LLVM 15.0.6, 256 bits)"}, true},
        {RendererWish::Automatic, true, engine::RendererFacts{"opengles2", "softpipe"}, true},
        {RendererWish::Automatic, true, engine::RendererFacts{"opengl", "Software Rasterizer"}, true},
        {RendererWish::Automatic, true, engine::RendererFacts{"opengles2", "Google SwiftShader"}, true},
        // Asked for by name, the GPU renderer stays whatever it is.
        {RendererWish::Gpu, false, engine::RendererFacts{"opengl", "llvmpipe (LLVM 15.0.6, 256 bits)"}, false},
    };
    for (const Case& c : cases) {
        const engine::RendererChoice choice = engine::chooseRenderer(c.wish, c.device, c.gpu);
        EXPECT_EQ(choice.software, c.software) << choice.said;
        // rfind from position 0 compares the start of the text alone, so the spoken reason must
        // agree with the choice made.
        EXPECT_EQ(choice.said.rfind(c.software ? "renderer: software (" : "renderer: gpu (", 0), 0u) << choice.said;
    }
    // tryGpu is asked before a GPU renderer is made, so it has the wish and the device to go by; a
    // wish for the GPU by name outweighs a missing device.
    EXPECT_FALSE(engine::tryGpu(RendererWish::Automatic, false)) << "no graphics device: the GPU renderer is not made";
    EXPECT_TRUE(engine::tryGpu(RendererWish::Gpu, false));
}

}  // namespace
