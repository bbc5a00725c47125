#pragma once

#include <string>

struct SDL_Surface;

namespace engine {

// Writes the surface as a PNG file the way the data folder's files are written: encoded in
// memory, then put in place by WriteFileAtomically, so the temporary file beside the target
// is created exclusively (never through a link someone left there) and a reader never sees
// half a picture.
bool SavePngFile(SDL_Surface* surface, const std::string& path, std::string* error);

}  // namespace engine
