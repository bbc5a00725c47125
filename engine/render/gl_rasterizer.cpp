/*
 * Finds out which driver stands behind an SDL renderer and whether that driver's name marks it as
 * a CPU rasteriser. An empty name, the answer for a renderer that is not OpenGL, matches nothing
 * and so counts as not drawing on the CPU.
 */
#include "engine/render/gl_rasterizer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace engine {

bool DrawsOnTheCpu(std::string_view glRendererName) {
    std::string name(glRendererName);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (std::string_view cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (name.find(cpu) != std::string::npos) return true;
    return false;
}

std::string_view GlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return {};
    // A search that may only match at position 0 is a prefix test, so "opengles2" passes as well
    // as "opengl".
    if (std::string_view(info.name).rfind("opengl", 0) != 0) return {};
    // glGetString, looked up rather than linked: the game does not link OpenGL itself.
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    // The view points at the driver's own string; nothing is copied.
    return name ? std::string_view(reinterpret_cast<const char*>(name)) : std::string_view{};
}

}  // namespace engine
