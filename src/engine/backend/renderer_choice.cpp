/*
 * Decides between a GPU renderer and SDL's software one, and words the log line that explains the
 * decision. The answer of gpuDevicePresent goes into tryGpu, which tells whether a GPU renderer is
 * worth making; the facts read from one that was made then go to chooseRenderer. That function
 * repeats the tryGpu test, so the two cannot disagree for the same arguments.
 */
#include "engine/backend/renderer_choice.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace engine {

bool gpuDevicePresent() {
#if defined(__linux__) && !defined(__ANDROID__)
    // These overloads report failure through the code instead of throwing, so a path that cannot
    // be examined counts as absent.
    std::error_code ignored;
    return std::filesystem::exists("/dev/dri", ignored) || std::filesystem::exists("/dev/nvidiactl", ignored);
#else
    return true;
#endif
}

RendererFacts readRendererFacts(SDL_Renderer* renderer) {
    RendererFacts facts;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0 && info.name) facts.name = info.name;
    // A search from position 0 backwards is a prefix test: "opengl" and "opengles2" go on, other
    // names return with glRenderer empty.
    if (facts.name.rfind("opengl", 0) != 0) return facts;
    // SDL's GL renderers leave their context current on this thread after they are made.
    if (!SDL_GL_GetCurrentContext()) return facts;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    if (const unsigned char* text = getString ? getString(kGlRenderer) : nullptr)
        facts.glRenderer = reinterpret_cast<const char*>(text);
    return facts;
}

bool gpuDrawsInSoftware(const RendererFacts& facts) {
    std::string gl = facts.glRenderer;
    std::transform(gl.begin(), gl.end(), gl.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader", "lavapipe"})
        if (gl.find(software) != std::string::npos) return true;
    return facts.name == "software";
}

bool tryGpu(RendererWish wish, bool gpuDevice) {
    return wish == RendererWish::Gpu || (wish == RendererWish::Automatic && gpuDevice);
}

RendererChoice chooseRenderer(RendererWish wish, bool gpuDevice, const std::optional<RendererFacts>& gpu) {
    if (wish == RendererWish::Software) return {true, "renderer: software (asked for)"};
    if (!tryGpu(wish, gpuDevice)) return {true, "renderer: software (no graphics device: OpenGL would draw in software)"};
    if (!gpu) return {true, "renderer: software (no GPU renderer could be made)"};
    std::string what = gpu->name + (gpu->glRenderer.empty() ? "" : ", " + gpu->glRenderer);
    // Under Gpu this test is skipped, so llvmpipe is kept when asked for outright and turned down
    // under Automatic.
    if (wish == RendererWish::Automatic && gpuDrawsInSoftware(*gpu))
        return {true, "renderer: software (the GPU renderer draws in software: " + what + ")"};
    return {false, "renderer: gpu (" + what + (wish == RendererWish::Gpu ? "; asked for)" : ")")};
}

}  // namespace engine
