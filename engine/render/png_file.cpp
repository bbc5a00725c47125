/*
 * Encodes a surface as a PNG into a string through a hand-made SDL stream, then writes the string
 * to disk in one step. SavePngFile owns the string, and the stream's callbacks reach it through
 * hidden.unknown.data1. Nothing is written to the path until the encoding has succeeded.
 */
#include "engine/render/png_file.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <climits>

#include "engine/platform/file_io.h"

namespace engine {
namespace {

// An SDL stream that appends whatever it is given to a string.
size_t AppendToString(SDL_RWops* stream, const void* data, size_t size, size_t count) {
    auto* out = static_cast<std::string*>(stream->hidden.unknown.data1);
    // Keeps size x count from wrapping. Returning 0 items tells SDL that the write failed.
    if (size != 0 && count > SIZE_MAX / size) return 0;
    out->append(static_cast<const char*>(data), size * count);
    return count;
}

Sint64 StringSize(SDL_RWops* stream) {
    return static_cast<Sint64>(static_cast<std::string*>(stream->hidden.unknown.data1)->size());
}

// The encoder only writes forward; asking where it is is all the seeking it needs.
Sint64 StringSeek(SDL_RWops* stream, Sint64 offset, int whence) {
    // Writes only append, so the current position is always the end.
    const Sint64 end = StringSize(stream);
    if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return end;
    SDL_SetError("a PNG being encoded cannot seek");
    return -1;
}

size_t ReadNothing(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}

int CloseStream(SDL_RWops* stream) {
    // Frees the stream alone; the string belongs to SavePngFile.
    SDL_FreeRW(stream);
    return 0;
}

}  // namespace

bool SavePngFile(SDL_Surface* surface, const std::string& path, std::string* error) {
    std::string png;
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) {
        if (error) *error = std::string("cannot encode a PNG: ") + SDL_GetError();
        return false;
    }
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->size = StringSize;
    stream->seek = StringSeek;
    stream->read = ReadNothing;
    stream->write = AppendToString;
    stream->close = CloseStream;
    stream->hidden.unknown.data1 = &png;
    // With freedst set SDL_image closes the stream through CloseStream, so it is not touched again
    // here.
    if (IMG_SavePNG_RW(surface, stream, /*freedst=*/1) != 0) {
        if (error) *error = "cannot encode " + path + " as a PNG: " + SDL_GetError();
        return false;
    }
    // A separate string, because `error` may be null.
    std::string why;
    if (WriteFileAtomically(path, png, &why)) return true;
    if (error) *error = "cannot write the screenshot: " + why;
    return false;
}

}  // namespace engine
