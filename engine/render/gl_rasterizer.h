#pragma once

#include <string_view>

struct SDL_Renderer;

namespace engine {

// True for an OpenGL driver that draws on the CPU (Mesa's llvmpipe, softpipe, swrast: what a
// machine without a GPU, or a virtual display, offers). Such a driver costs more CPU a frame
// than SDL's own software renderer drawing the same picture.
bool DrawsOnTheCpu(std::string_view glRendererName);

// The GL_RENDERER string of an SDL renderer that drives OpenGL (its context current), or
// empty for any other renderer.
std::string_view GlRendererName(SDL_Renderer* renderer);

}  // namespace engine
