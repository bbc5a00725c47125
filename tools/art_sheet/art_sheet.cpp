// Contact sheets and mock screens of every drawing, one per cape, so the art can be judged as
// a player would see it. Built with the game as lumivale_art_sheet (see assets/README.md); run
// with SDL_VIDEODRIVER=offscreen, it writes PNGs into the folder given as the first argument
// (a folder of its own under the system's temporary one without).
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/scene/art_catalog.h"

namespace {

// Screen pixels per SVG unit on a 540 px wide screen showing 5.02 world units.
constexpr float kMockScale = 540.0f / 502.0f;

// The 100 by 100 default is what a drawing gets when its viewBox is absent or cannot be read.
struct Size {
    float w = 100;
    float h = 100;
};

// Reads the size an SVG declares, in its own units, by text search instead of an XML parse. The
// first two viewBox numbers are read only to reach the last two: "0 0 60 100" gives 60 by 100.
Size ViewBoxSize(const std::string& svg) {
    Size size;
    const size_t at = svg.find("viewBox=\"");
    if (at != std::string::npos) {
        float x = 0, y = 0;
        // The 9 skips the characters of viewBox=" so parsing starts at the first number. The
        // format accepts only white space between numbers; at a comma sscanf stops early and the
        // remaining defaults stay.
        std::sscanf(svg.c_str() + at + 9, "%f %f %f %f", &x, &y, &size.w, &size.h);
    }
    return size;
}

// Turns SVG text into an RGBA surface that the caller must free, or null on failure. Callers
// should go by the surface's own w and h, since the loader keeps the aspect ratio and may return
// less than the requested box.
SDL_Surface* Raster(const std::string& svg, int w, int h) {
    // The stream points into svg without copying it, so the string must outlive the load. The
    // loader leaves the stream open, hence the close below.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    if (surface == nullptr) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    // Blend mode makes later blits mix by alpha; without it the transparent parts would overwrite
    // what is already on the canvas.
    if (rgba != nullptr) SDL_SetSurfaceBlendMode(rgba, SDL_BLENDMODE_BLEND);
    return rgba;
}

// Fills the canvas with an opaque colour, so blended sprites have a solid backdrop. The caller
// owns the result.
SDL_Surface* NewCanvas(int w, int h, Uint8 r, Uint8 g, Uint8 b) {
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(canvas, nullptr, SDL_MapRGBA(canvas->format, r, g, b, 255));
    return canvas;
}

// Draws a one-pixel border just outside the box, so a sprite blitted into the box does not cover
// it. A box at (24, 24) of 100 by 50 gets its top line at y 23 and its bottom line at y 74.
void Frame(SDL_Surface* canvas, const SDL_Rect& box) {
    const Uint32 colour = SDL_MapRGBA(canvas->format, 60, 70, 110, 255);
    const SDL_Rect edges[] = {{box.x - 1, box.y - 1, box.w + 2, 1},
                              {box.x - 1, box.y + box.h, box.w + 2, 1},
                              {box.x - 1, box.y, 1, box.h},
                              {box.x + box.w, box.y, 1, box.h}};
    for (const SDL_Rect& edge : edges) SDL_FillRect(canvas, &edge, colour);
}

// Draws a drawing with its pivot (the box centre) at (cx, cy) in canvas pixels.
void Place(SDL_Surface* canvas, const std::string& name, int cape, float cx, float cy,
           float scale = 1.0f) {
    const std::string svg = game::ArtSvg(name, cape);
    const Size size = ViewBoxSize(svg);
    // Adding 0.5 rounds to the nearest pixel: 100 units * 1.0757 is 107.57, giving 108. The floor
    // of 1 keeps tiny scales from asking for a zero-sized raster.
    const int w = std::max(1, static_cast<int>(size.w * kMockScale * scale + 0.5f));
    const int h = std::max(1, static_cast<int>(size.h * kMockScale * scale + 0.5f));
    SDL_Surface* sprite = Raster(svg, w, h);
    // A drawing that cannot be rasterised is simply left out, so the rest of the mock still
    // appears.
    if (sprite == nullptr) return;
    // Centres on the surface's real size, not on w and h, so the pivot holds if the raster came
    // back smaller. Parts outside the canvas are clipped by the blit.
    SDL_Rect dst = {static_cast<int>(cx - sprite->w / 2.0f),
                    static_cast<int>(cy - sprite->h / 2.0f), sprite->w, sprite->h};
    SDL_BlitSurface(sprite, nullptr, canvas, &dst);
    SDL_FreeSurface(sprite);
}

// Places a drawing whose bottom edge rests on the line y = bottom.
void Stand(SDL_Surface* canvas, const std::string& name, int cape, float cx, float bottom,
           float scale = 1.0f) {
    // The edge is that of the viewBox, so empty space inside the drawing counts. For 100 units at
    // bottom 700, the centre goes to about 700 - 53.8 = 646.2.
    const Size size = ViewBoxSize(game::ArtSvg(name, cape));
    Place(canvas, name, cape, cx, bottom - size.h * kMockScale * scale / 2.0f, scale);
}

// Places a platform-like drawing whose walkable top edge is the line y = top.
void Ledge(SDL_Surface* canvas, const std::string& name, int cape, float cx, float top) {
    // The mirror of Stand: half the height is added, so the box hangs below the line. There is no
    // scale parameter, so ledges appear at plain mock scale.
    const Size size = ViewBoxSize(game::ArtSvg(name, cape));
    Place(canvas, name, cape, cx, top + size.h * kMockScale / 2.0f);
}

void Pickup(SDL_Surface* canvas, float x, float y) {
    Place(canvas, "star_glow", -1, x, y);
    Place(canvas, "star", -1, x, y);
}

// Composes one 540 by 960 scene back to front; each call paints over the earlier ones, so the
// order of calls is the depth order. The indices used need at least 3 mountains, 4 plants, 10
// platforms and 3 character frames. The caller owns the surface.
SDL_Surface* MockScreen(int cape) {
    SDL_Surface* screen = NewCanvas(540, 960, 0, 0, 0);
    const std::vector<std::string> platforms = game::PlatformSet();
    const std::vector<std::string> mountains = game::MountainSet();
    const std::vector<std::string> plants = game::VegetationSet();
    const float s = kMockScale;
    Place(screen, "sky", cape, 270, 480);
    Place(screen, "star_field", -1, 270, 480);
    Place(screen, "planet", cape, 405, 175, 1.3f);
    Place(screen, "shooting_star", -1, 150, 110);
    Stand(screen, mountains[0], cape, 270, 700);
    Stand(screen, mountains[1], cape, 270, 790);
    Stand(screen, mountains[2], cape, 270, 900);
    const float ledgeTop = 800;
    Ledge(screen, "otaku_platform", cape, 170, ledgeTop);
    // The 2 or 3 extra pixels here and below sink the foot into the ledge, so the drawings overlap
    // the platform instead of merely touching it.
    Stand(screen, "tree", cape, 130, ledgeTop + 2);
    // Goes 300 units up from the tree's foot and 90 back down, so the centre is 802 - 210 *
    // 1.0757, about y 576. The numbers are fixed here, not read from the tree's viewBox.
    Place(screen, "leaves", cape, 130, ledgeTop + 2 - 300 * s + 90 * s);
    Stand(screen, plants[0], cape, 230, ledgeTop + 3);
    Stand(screen, plants[1], cape, 265, ledgeTop + 3);
    Stand(screen, plants[3], cape, 40, ledgeTop + 3);
    Stand(screen, plants[2], cape, 300, ledgeTop + 3);
    // Each entry is an index into the platform set, the centre x, and the y of the walkable top.
    const struct {
        int index;
        float x, y;
    } layout[] = {{1, 400, 700}, {0, 110, 565}, {3, 390, 460}, {5, 150, 350},
                  {4, 420, 250}, {8, 120, 140}, {9, 440, 60},  {2, 300, 905}};
    for (const auto& p : layout) Ledge(screen, platforms[p.index], cape, p.x, p.y);
    // 565 and 700 repeat the tops of platforms 0 and 1 in the layout above, so moving either
    // platform means changing these lines too. The same goes for the character standing at y 700.
    Stand(screen, plants[2], cape, 75, 565 + 2);
    Stand(screen, plants[1], cape, 440, 700 + 2);
    Place(screen, "journey_floor", -1, 380, 700);
    Stand(screen, game::CharacterFrames()[0], cape, 380, 700);
    Stand(screen, game::CharacterFrames()[2], cape, 170, 320);
    Pickup(screen, 260, 600);
    Pickup(screen, 300, 520);
    Pickup(screen, 210, 420);
    Place(screen, "thunder_orb", -1, 330, 300);
    Place(screen, "sparkle", -1, 230, 300);
    Place(screen, "sparkle", -1, 470, 520, 0.7f);
    Place(screen, "halo", -1, 330, 300, 1.6f);
    Place(screen, "snowflake", -1, 90, 300);
    Place(screen, "snowflake", -1, 180, 250, 0.7f);
    Place(screen, "dust", -1, 360, 690);
    Place(screen, "dust", -1, 400, 695, 0.7f);
    // The centre lands near y 1123, below the 960-pixel canvas, so only what reaches above the
    // bottom edge can be seen.
    Place(screen, "shadow", -1, 270, 880 + 226 * s);
    return screen;
}

// Half the 1080x1920 reference canvas, so UI sprites are drawn at 0.5 of their size.
SDL_Surface* MockMenu() {
    SDL_Surface* screen = NewCanvas(540, 960, 0, 0, 0);
    Place(screen, "sky", 0, 270, 480);
    Place(screen, "star_field", -1, 270, 480);
    // Cancels the kMockScale factor inside Place, leaving exactly half a pixel per unit: a piece
    // 100 units wide becomes 50 pixels.
    const float u = 0.5f / kMockScale;
    Place(screen, "ui_title", -1, 270, 150, u);
    Place(screen, "ui_panel", -1, 270, 580, u);
    Place(screen, "ui_button", -1, 270, 420, u);
    Place(screen, "ui_button_pressed", -1, 270, 510, u);
    Place(screen, "ui_button_disabled", -1, 270, 600, u);
    Place(screen, "ui_slider_track", -1, 270, 690, u);
    // The fill is cut, not stretched, so its rounded ends keep their shape.
    SDL_Surface* fill = Raster(game::ArtSvg("ui_slider_fill"), 300, 20);
    if (fill != nullptr) {
        // Keeps the left 60 percent: 300 * 6 / 10 is 180 pixels. It starts at x 120 and ends at x
        // 300, which is where the knob is centred, so the three values must change together.
        SDL_Rect part = {0, 0, fill->w * 6 / 10, fill->h};
        SDL_Rect dst = {270 - 150, 690 - 10, part.w, part.h};
        SDL_BlitSurface(fill, &part, screen, &dst);
        SDL_FreeSurface(fill);
    }
    Place(screen, "ui_slider_knob", -1, 270 - 150 + 180, 690, u);
    const char* icons[] = {"icon_music", "icon_effects", "icon_language", "icon_shop"};
    for (int i = 0; i < 4; ++i) {
        Place(screen, "ui_button_round", -1, 135 + i * 90.0f, 790, u);
        Place(screen, icons[i], -1, 135 + i * 90.0f, 790, u);
    }
    Place(screen, "ui_button_round", -1, 60, 50, u * 0.8f);
    Place(screen, "icon_pause", -1, 60, 50, u * 0.8f);
    Place(screen, "icon_orb_2", -1, 480, 50, u);
    return screen;
}

// A drawing's base name, and whether it differs between capes and so belongs on each cape's sheet.
struct Entry {
    std::string name;
    bool themed = false;
};

// Lists the SVG files directly inside the sprites folder, without descending into subfolders. The
// sets merge variants of one drawing and return the names sorted. A missing folder makes the
// iterator throw.
std::vector<Entry> Drawings(const std::string& dir) {
    std::set<std::string> names;
    std::set<std::string> themed;
    for (const auto& file : std::filesystem::directory_iterator(dir + "/sprites")) {
        if (file.path().extension() != ".svg") continue;
        std::string stem = file.path().stem().string();
        const size_t at = stem.find('@');
        std::ifstream in(file.path());
        std::stringstream text;
        text << in.rdbuf();
        if (at != std::string::npos) {
            stem.resize(at);
            themed.insert(stem);
        }
        if (text.str().find("{{") != std::string::npos) themed.insert(stem);
        names.insert(stem);
    }
    std::vector<Entry> entries;
    for (const std::string& name : names) entries.push_back({name, themed.count(name) > 0});
    return entries;
}

// Packs the drawings in rows at twice their size (big UI pieces are shrunk to fit a cell).
SDL_Surface* Sheet(const std::vector<Entry>& entries, bool themed, int cape) {
    constexpr int kWidth = 2400, kGap = 24, kMaxSide = 560;
    std::vector<SDL_Surface*> sprites;
    for (const Entry& entry : entries) {
        if (entry.themed != themed) continue;
        const std::string svg = game::ArtSvg(entry.name, cape);
        const Size size = ViewBoxSize(svg);
        // The longer side decides: 60 by 100 is drawn at 2, while a piece 1000 units wide gets
        // 0.56 and ends 560 pixels wide.
        const float scale = std::min(2.0f, kMaxSide / std::max(size.w, size.h));
        SDL_Surface* sprite =
            Raster(svg, static_cast<int>(size.w * scale), static_cast<int>(size.h * scale));
        if (sprite != nullptr) sprites.push_back(sprite);
    }
    // Positions are worked out before anything is drawn, because the sheet's height is known only
    // after the last row. Boxes and sprites share their indices.
    std::vector<SDL_Rect> boxes;
    int x = kGap, y = kGap, rowHeight = 0;
    for (SDL_Surface* sprite : sprites) {
        // Wraps when the sprite and its right margin would not fit. With 560-pixel sprites, x runs
        // 24, 608, 1192, 1776, and the fifth starts a new row. The row's tallest sprite sets the
        // step down.
        if (x + sprite->w + kGap > kWidth) {
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        boxes.push_back({x, y, sprite->w, sprite->h});
        x += sprite->w + kGap;
        rowHeight = std::max(rowHeight, sprite->h);
    }
    // The last row never reached the wrap above, so its height is added here. With no sprites this
    // still gives a blank sheet 48 pixels high.
    SDL_Surface* sheet = NewCanvas(kWidth, y + rowHeight + kGap, 14, 18, 38);
    for (size_t i = 0; i < sprites.size(); ++i) {
        // The frame comes first because the blit may write a clipped rectangle back into boxes[i].
        Frame(sheet, boxes[i]);
        SDL_BlitSurface(sprites[i], nullptr, sheet, &boxes[i]);
        SDL_FreeSurface(sprites[i]);
    }
    return sheet;
}

// Every animation frame of every cape at 3x: rows are capes, columns are frames.
SDL_Surface* FrameGrid() {
    // A frame is rasterised to 180 by 300 and each cell is 200 by 320, leaving 10 pixels around
    // it. The row for cape 1 therefore has its sprites at y 330.
    constexpr int kCell = 200, kScale = 3;
    const std::vector<std::string> frames = game::CharacterFrames();
    SDL_Surface* grid = NewCanvas(static_cast<int>(frames.size()) * kCell,
                                  game::kCapeCount * (100 * kScale + 20), 14, 18, 38);
    for (int cape = 0; cape < game::kCapeCount; ++cape) {
        for (size_t i = 0; i < frames.size(); ++i) {
            SDL_Surface* sprite = Raster(game::ArtSvg(frames[i], cape), 60 * kScale, 100 * kScale);
            // A failed frame leaves its cell empty, so the other columns stay aligned.
            if (sprite == nullptr) continue;
            SDL_Rect box = {static_cast<int>(i) * kCell + 10, cape * (100 * kScale + 20) + 10,
                            sprite->w, sprite->h};
            Frame(grid, box);
            SDL_BlitSurface(sprite, nullptr, grid, &box);
            SDL_FreeSurface(sprite);
        }
    }
    return grid;
}

// One drawing blown up, for judging details: art_sheet OUT NAME CAPE SCALE.
SDL_Surface* Zoom(const std::string& name, int cape, float scale) {
    const std::string svg = game::ArtSvg(name, cape);
    const Size size = ViewBoxSize(svg);
    SDL_Surface* sprite =
        Raster(svg, static_cast<int>(size.w * scale), static_cast<int>(size.h * scale));
    // A small magenta square stands for a drawing that failed, so Save still receives a surface to
    // write.
    if (sprite == nullptr) return NewCanvas(8, 8, 255, 0, 255);
    SDL_Surface* canvas = NewCanvas(sprite->w + 40, sprite->h + 40, 14, 18, 38);
    SDL_Rect box = {20, 20, sprite->w, sprite->h};
    Frame(canvas, box);
    SDL_BlitSurface(sprite, nullptr, canvas, &box);
    SDL_FreeSurface(sprite);
    return canvas;
}

// Takes ownership of the surface and frees it whether or not the write worked. A failure is only
// reported on stderr, and the run carries on.
void Save(SDL_Surface* surface, const std::string& path) {
    if (IMG_SavePNG(surface, path.c_str()) != 0) {
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), IMG_GetError());
    } else {
        std::printf("%s\n", path.c_str());
    }
    SDL_FreeSurface(surface);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string out =
        argc > 1 ? std::string(argv[1])
                 : (std::filesystem::temp_directory_path() / "lumivale_art").string();
    std::filesystem::create_directories(out);
    // No subsystem is requested, since all the work is done on surfaces in memory.
    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    // Zoom mode needs all four arguments; with fewer, those after the folder are ignored and the
    // full set is made.
    if (argc > 4) {
        const int cape = std::atoi(argv[3]);
        Save(Zoom(argv[2], cape, static_cast<float>(std::atof(argv[4]))),
             out + "/zoom_" + argv[2] + "_" + std::to_string(cape) + ".png");
        SDL_Quit();
        return 0;
    }
    // The folder is scanned once and the list is shared: themed drawings are rendered for each
    // cape, the others a single time with cape -1.
    const std::vector<Entry> entries = Drawings(game::AssetDir());
    for (int cape = 0; cape < game::kCapeCount; ++cape) {
        const std::string name(game::CapeName(cape));
        Save(Sheet(entries, true, cape), out + "/sheet_" + name + ".png");
        Save(MockScreen(cape), out + "/mock_" + name + ".png");
    }
    Save(Sheet(entries, false, -1), out + "/sheet_unthemed.png");
    Save(MockMenu(), out + "/mock_menu.png");
    Save(FrameGrid(), out + "/frames.png");
    SDL_Quit();
    return 0;
}
