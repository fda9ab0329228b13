#pragma once
#include <optional>
#include <string>

struct SDL_Renderer;

namespace engine {

// Which renderer the window draws with.
enum class RendererWish {
    Automatic,  // the GPU one, unless it draws in software itself; then SDL's software one
    Gpu,        // the GPU one whatever it is (software when there is none)
    Software,   // SDL's software renderer
};

// What a GPU renderer says of itself: SDL's name for it ("opengl", "opengles2") and, for
// the OpenGL ones, the driver's GL_RENDERER text ("llvmpipe (LLVM 15.0.6, 256 bits)").
struct RendererFacts {
    std::string name;
    std::string glRenderer;
};

// Whether the device has a graphics device a GPU driver could use (on Linux a DRM node or
// NVIDIA's device). Without one every OpenGL is software, and making the GPU renderer
// only to find that out costs some 80 ms of start-up.
bool gpuDevicePresent();

// Reads the facts of a renderer SDL made (the GL text while its context is current).
RendererFacts readRendererFacts(SDL_Renderer* renderer);

// Whether a GPU renderer draws on the processor after all (Mesa's llvmpipe, softpipe and
// swrast, SwiftShader): under Xvfb or without a driver it costs most of a core where
// SDL's own software renderer, drawing only what changed, costs a few percent.
bool gpuDrawsInSoftware(const RendererFacts& facts);

struct RendererChoice {
    bool software = false;
    std::string said;  // the log line that tells what was chosen and why
};
// Whether to try the GPU renderer at all.
bool tryGpu(RendererWish wish, bool gpuDevice);
// The renderer to keep: `gpu` is what the GPU renderer said of itself, nothing when none
// was made (or none was tried).
RendererChoice chooseRenderer(RendererWish wish, bool gpuDevice, const std::optional<RendererFacts>& gpu);

}  // namespace engine
