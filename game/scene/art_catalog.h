#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/common/cape.h"

namespace game {

// A cape's name in the cape table, which its drawings and palette go by. Anything out of
// range yields an empty name.
std::string_view CapeName(int cape);

// The SVG text of a drawing for a cape (cape -1: unthemed). Looks for
// <dir>/sprites/<drawing>@<capename>.svg first, then <dir>/sprites/<drawing>.svg, and replaces
// {{key}} tokens from the cape's palette. A missing file or palette key logs an error and yields
// a visible fallback (a magenta rectangle SVG / magenta colour), never a crash; so does a file
// that is too large or no regular file (a FIFO, a device), in one line naming it. Results are
// cached per asset folder, drawing and cape; the palette table is read once per folder.
std::string ArtSvg(std::string_view drawing, int cape = -1);

// How ArtSvg themes a drawing's text for a cape, from the palette table's text (the fuzzer
// feeds it whatever it likes).
std::string ThemeDrawing(std::string_view svg, std::string_view paletteTable, int cape);

// The folder holding sprites/ and palettes/ (see engine::AssetFolder); empty when there is
// none.
std::string AssetDir();

// Lists per cape, in the order the game expects.
std::vector<std::string> PlatformSet();      // normal 0..4 then ice 0..4
std::vector<std::string> MountainSet();      // far to near
std::vector<std::string> VegetationSet();    // the same names in every cape
std::vector<std::string> CharacterFrames();  // idle, idle2, jump, fall, anticipation

}  // namespace game
