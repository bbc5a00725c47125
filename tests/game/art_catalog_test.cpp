/*
 * Checks how a drawing name and a cape index become finished SVG text, in three settings: the
 * shipped assets, a palette table held in a string, and a temporary asset folder with staged
 * faults. The shipped tests pair each name with its expected size, fetch the text, search it for
 * leftovers, then rasterise it and count visible pixels. Error lines are caught by replacing the
 * log sink for the life of a local object, so that object must exist before the calls whose
 * messages are checked.
 */
#include "game/scene/art_catalog.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace {

namespace fs = std::filesystem;

// Stays 0 x 0 when nothing could be read, which matches none of the expected sizes and so fails
// the comparison.
struct Size {
    int w = 0;
    int h = 0;
};

// Collects error lines for the duration of a test.
class ErrorLog {
  public:
    // SetLogSink hands back the sink it replaces, which is kept for the destructor. The new sink
    // holds this object's address, so the object must stay where it was built until then.
    ErrorLog()
        : previous_(engine::SetLogSink([this](engine::LogLevel level, std::string_view message) {
              // Other levels are dropped. The message is only a view, so its text is copied into a
              // string of its own.
              if (level == engine::LogLevel::kError) errors.emplace_back(message);
          })) {}
    ~ErrorLog() { engine::SetLogSink(previous_); }
    // Declared before previous_, so the vector already exists when the sink that fills it is
    // installed.
    std::vector<std::string> errors;

  private:
    engine::LogSink previous_;
};

// The size written in the drawing (viewBox "0 0 W H"), or 0x0 when it has none.
Size ViewBox(const std::string& svg) {
    Size size;
    const size_t at = svg.find("viewBox=\"0 0 ");
    // 13 is the length of the searched text, so the scan starts at the width: viewBox="0 0 540
    // 960" gives 540 and 960. Only whole numbers are read, and only from the first viewBox found.
    if (at != std::string::npos) std::sscanf(svg.c_str() + at + 13, "%d %d", &size.w, &size.h);
    return size;
}

// Rasterises at the drawing's own size and counts clearly visible pixels.
struct Raster {
    Size size;
    int opaque = 0;
};

Raster Rasterise(const std::string& svg) {
    Raster result;
    // The reader does not copy the bytes, so the string has to outlive it. Loading does not close
    // the reader either, hence the separate close below.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* loaded = IMG_LoadSVG_RW(rw);
    SDL_RWclose(rw);
    // A drawing that fails to load returns 0 x 0 with no visible pixels, so the caller's
    // comparisons fail rather than the test crashing.
    if (loaded == nullptr) return result;
    // RGBA32 means the bytes lie in the order R, G, B, A on any machine, which is why the loop can
    // read alpha as the byte at x * 4 + 3.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) return result;
    result.size = {rgba->w, rgba->h};
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, not by width * 4, because a surface may pad its rows.
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        // Alpha of 128 or more counts as visible, so a drawing made only of faint pixels at 127 or
        // below counts as empty.
        for (int x = 0; x < rgba->w; ++x) result.opaque += row[x * 4 + 3] >= 128 ? 1 : 0;
    }
    SDL_FreeSurface(rgba);
    return result;
}

struct Expected {
    std::string name;
    Size size;
};

std::vector<Expected> ThemedDrawings() {
    std::vector<Expected> all = {{"tree", {200, 300}},
                                 {"leaves", {220, 180}},
                                 {"otaku_platform", {300, 60}},
                                 {"planet", {100, 100}},
                                 {"sky", {540, 960}}};
    // The names in these sets come from the game, so a new member is tested without a change here.
    // It must have the size of its set, such as 120 x 28 for a platform.
    for (const std::string& name : game::PlatformSet()) all.push_back({name, {120, 28}});
    for (const std::string& name : game::MountainSet()) all.push_back({name, {540, 260}});
    for (const std::string& name : game::VegetationSet()) all.push_back({name, {40, 40}});
    for (const std::string& name : game::CharacterFrames()) all.push_back({name, {60, 100}});
    return all;
}

std::vector<Expected> UnthemedDrawings() {
    std::vector<Expected> all = {{"star", {35, 35}},
                                 {"star_glow", {70, 70}},
                                 {"thunder_orb", {40, 40}},
                                 {"shooting_star", {120, 20}},
                                 {"star_field", {540, 960}},
                                 {"shadow", {700, 600}},
                                 {"snowflake", {16, 16}},
                                 {"sparkle", {16, 16}},
                                 {"dust", {10, 10}},
                                 {"halo", {60, 60}},
                                 {"journey_floor", {60, 14}},
                                 {"ui_panel", {900, 1200}},
                                 {"ui_button", {560, 150}},
                                 {"ui_button_pressed", {560, 150}},
                                 {"ui_button_disabled", {560, 150}},
                                 {"ui_button_round", {160, 160}},
                                 {"ui_slider_track", {600, 40}},
                                 {"ui_slider_fill", {600, 40}},
                                 {"ui_slider_knob", {80, 80}},
                                 {"ui_title", {800, 400}}};
    for (const char* icon :
         {"pause",    "play",        "star",  "music", "effects", "back", "shop",     "options",
          "trophy",   "leaderboard", "video", "close", "next",    "prev", "language", "social_a",
          "social_b", "social_c",    "orb_0", "orb_1", "orb_2",   "orb_3"}) {
        // The list holds bare names: "pause" is looked up as "icon_pause", at 96 x 96 like the
        // other icons.
        all.push_back({std::string("icon_") + icon, {96, 96}});
    }
    return all;
}

// These are expectations, not assertions, so one run reports everything wrong with a drawing; the
// label tells which drawing, and for themed ones which cape, it was.
void ExpectDrawable(const std::string& svg, const Expected& expected, const std::string& label) {
    SCOPED_TRACE(label);
    EXPECT_EQ(svg.find("{{"), std::string::npos);
    // The catalogue paints a missing colour in #ff00ff, so shipped art must not use that value
    // itself or it would be taken for a fault.
    EXPECT_EQ(svg.find("#ff00ff"), std::string::npos) << "fallback colour in the drawing";
    const Size box = ViewBox(svg);
    EXPECT_EQ(box.w, expected.size.w);
    EXPECT_EQ(box.h, expected.size.h);
    const Raster raster = Rasterise(svg);
    EXPECT_EQ(raster.size.w, expected.size.w) << "width attribute differs from the viewBox";
    EXPECT_EQ(raster.size.h, expected.size.h) << "height attribute differs from the viewBox";
    EXPECT_GT(raster.opaque, 0) << "nothing visible";
}

TEST(ArtCatalogShipped, EveryThemedDrawingThemesAndRastersForEveryCape) {
    // One log spans all drawings and capes, so a single error from any of them fails the check
    // after the loops.
    ErrorLog log;
    for (const Expected& drawing : ThemedDrawings()) {
        for (int cape = 0; cape < game::kCapeCount; ++cape) {
            ExpectDrawable(game::ArtSvg(drawing.name, cape), drawing,
                           drawing.name + "@" + std::string(game::CapeName(cape)));
        }
    }
    EXPECT_TRUE(log.errors.empty()) << (log.errors.empty() ? "" : log.errors.front());
}

TEST(ArtCatalogShipped, EveryUnthemedDrawingRasters) {
    ErrorLog log;
    for (const Expected& drawing : UnthemedDrawings()) {
        ExpectDrawable(game::ArtSvg(drawing.name), drawing, drawing.name);
    }
    EXPECT_TRUE(log.errors.empty()) << (log.errors.empty() ? "" : log.errors.front());
}

// An override whose cape or base name is misspelt would silently never be drawn.
TEST(ArtCatalogShipped, EveryCapeOverrideNamesARealCapeAndDrawing) {
    const fs::path sprites = fs::path(game::AssetDir()) / "sprites";
    int overrides = 0;
    for (const auto& file : fs::directory_iterator(sprites)) {
        const std::string stem = file.path().stem().string();
        const size_t at = stem.find('@');
        if (at == std::string::npos) continue;
        ++overrides;
        const std::string cape = stem.substr(at + 1);
        bool known = false;
        for (int i = 0; i < game::kCapeCount; ++i) known = known || game::CapeName(i) == cape;
        EXPECT_TRUE(known) << stem << ": no cape named " << cape;
        EXPECT_TRUE(fs::exists(sprites / (stem.substr(0, at) + ".svg")))
            << stem << " overrides a drawing that does not exist";
    }
    // Without this the test would pass having checked nothing if no file name held an @.
    EXPECT_GT(overrides, 0);
}

// One table serves every cape: each takes its own entry's colours, and a cape the table
// lacks (or holds as no object) is said and drawn in the loud colour, never in another
// cape's colours.
TEST(ArtCatalogPalette, EachCapeTakesItsOwnEntryOfOneTable) {
    // Four kinds of entry in one table: nimbus has a number where a colour belongs, journey lacks
    // the key, kennen is a string instead of an object, and hollow is absent. The first two lose
    // one colour, the last two lose both.
    const std::string table = R"({"nimbus": {"main": "#112233", "edge": 7},
                                  "journey": {"main": "#445566"},
                                  "kennen": "#778899"})";
    const std::string drawing = R"(<rect fill="{{main}}"/><rect fill="{{edge}}"/>)";
    const struct {
        const char* cape;
        const char* expected;
        const char* logged;  // a piece of the one error line
    } cases[] = {
        {"nimbus", R"(<rect fill="#112233"/><rect fill="#ff00ff"/>)",
         "no palette colour for: edge"},
        {"journey", R"(<rect fill="#445566"/><rect fill="#ff00ff"/>)",
         "no palette colour for: edge"},
        {"kennen", R"(<rect fill="#ff00ff"/><rect fill="#ff00ff"/>)", "no cape \"kennen\""},
        {"hollow", R"(<rect fill="#ff00ff"/><rect fill="#ff00ff"/>)", "no cape \"hollow\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cape);
        // The index is looked up by name, so the cases do not depend on the order of the capes. It
        // stays -1 for an unknown name, and the assertion then stops the test before the index is
        // used.
        int cape = -1;
        for (int i = 0; i < game::kCapeCount; ++i)
            if (game::CapeName(i) == c.cape) cape = i;
        ASSERT_GE(cape, 0);
        ErrorLog log;
        // The whole text is compared, so anything changed outside the tokens fails too.
        EXPECT_EQ(game::ThemeDrawing(drawing, table, cape), c.expected);
        bool found = false;
        for (const std::string& line : log.errors)
            found = found || line.find(c.logged) != std::string::npos;
        EXPECT_TRUE(found) << "no error mentioning " << c.logged;
    }
}

// Catalogue behaviour on a throwaway asset folder, so broken inputs can be staged.
class ArtCatalogFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        static int counter = 0;
        // The process id keeps parallel runs apart, and the counter keeps the tests of one process
        // apart.
        dir_ = fs::temp_directory_path() /
               ("lumivale_art_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        fs::create_directories(dir_ / "sprites");
        fs::create_directories(dir_ / "palettes");
        ::setenv("LUMIVALE_ASSETS", dir_.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("LUMIVALE_ASSETS");
        fs::remove_all(dir_);
    }
    // The folder in the relative path must exist already; SetUp makes sprites and palettes. The
    // stream is a temporary, so the file is closed and complete before the next statement reads
    // it.
    void Write(const std::string& relative, const std::string& text) {
        std::ofstream(dir_ / relative) << text;
    }
    fs::path dir_;
};

TEST_F(ArtCatalogFiles, AssetDirFollowsTheEnvironment) {
    EXPECT_EQ(game::AssetDir(), dir_);
}

TEST_F(ArtCatalogFiles, ThemesTokensAndPrefersTheCapeOverride) {
    Write("palettes/capes.json",
          R"({"nimbus": {"main": "#112233"}, "kennen": {"main": "#445566"}})");
    Write("sprites/blob.svg", R"(<svg><rect fill="{{main}}"/><rect fill="{{ main }}"/></svg>)");
    Write("sprites/blob@kennen.svg", R"(<svg><circle fill="{{main}}"/></svg>)");
    ErrorLog log;
    // Index 0 takes the colours of nimbus and has no override here, so it gets the plain drawing;
    // index 4 below is kennen, whose override replaces the whole drawing.
    const std::string nimbus = game::ArtSvg("blob", 0);
    EXPECT_NE(nimbus.find(R"(<rect fill="#112233"/>)"), std::string::npos) << nimbus;
    EXPECT_EQ(game::ArtSvg("blob", 4), R"(<svg><circle fill="#445566"/></svg>)");
    // The token with spaces is not a key: it must still be replaced, loudly.
    EXPECT_NE(nimbus.find(R"(<rect fill="#ff00ff"/>)"), std::string::npos) << nimbus;
    EXPECT_EQ(nimbus.find("{{"), std::string::npos);
    // Only the token with spaces is at fault, so the kennen drawing must add no line of its own.
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("blob@nimbus has no palette colour for:  main "),
              std::string::npos)
        << log.errors[0];
}

// The plain drawing is read once for every cape without its own: each still gets its own
// colours, at every place a key appears.
TEST_F(ArtCatalogFiles, OnePlainDrawingServesEveryCapeInItsOwnColours) {
    Write("palettes/capes.json", R"({"nimbus": {"main": "#111111", "edge": "#222222"},
                                     "journey": {"main": "#333333", "edge": "#444444"},
                                     "kirby": {"main": "#555555", "edge": "#666666"}})");
    // The main key stands at two places with edge between them, so replacing only the first match
    // would show.
    Write("sprites/ring.svg", R"(<a fill="{{main}}"/><b fill="{{edge}}"/><c fill="{{main}}"/>)");
    const std::string expected[] = {
        R"(<a fill="#111111"/><b fill="#222222"/><c fill="#111111"/>)",
        R"(<a fill="#333333"/><b fill="#444444"/><c fill="#333333"/>)",
        R"(<a fill="#555555"/><b fill="#666666"/><c fill="#555555"/>)",
    };
    ErrorLog log;
    // The expected texts are in index order: 0 is nimbus, 1 is journey and 2 is kirby.
    for (int cape = 0; cape < 3; ++cape) EXPECT_EQ(game::ArtSvg("ring", cape), expected[cape]);
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(ArtCatalogFiles, BadInputYieldsAVisibleFallbackAndAnError) {
    // The table is broken for the whole test, so even a valid cape such as 1 can only get the
    // fallback colour.
    Write("palettes/capes.json", "{ not json");
    Write("sprites/themed.svg", R"(<svg><rect fill="{{main}}"/></svg>)");
    // This token opens but never closes. The result must still hold no opening braces, so the tail
    // cannot simply be left as it was.
    Write("sprites/broken.svg", R"(<svg><rect fill="{{main"/></svg>)");
    const struct {
        const char* drawing;
        int cape;
        const char* expected;  // a piece of the result
        const char* logged;    // a piece of the error line
    } cases[] = {
        {"nowhere", 2, "<rect width=\"100\" height=\"100\" fill=\"#ff00ff\"/>", "nowhere"},
        {"themed", 1, "fill=\"#ff00ff\"", "not a JSON object"},
        {"themed", -1, "fill=\"#ff00ff\"", "themed (unthemed)"},
        {"broken", 3, "#ff00ff", "unterminated"},
        {"themed", 9, "fill=\"#ff00ff\"", "out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.drawing) + " cape " + std::to_string(c.cape));
        // A fresh log for each case, so a message from an earlier case cannot satisfy a later one.
        ErrorLog log;
        const std::string svg = game::ArtSvg(c.drawing, c.cape);
        EXPECT_NE(svg.find(c.expected), std::string::npos) << svg;
        // Whatever the fault, no raw token may reach the renderer.
        EXPECT_EQ(svg.find("{{"), std::string::npos);
        bool found = false;
        for (const std::string& line : log.errors)
            found = found || line.find(c.logged) != std::string::npos;
        EXPECT_TRUE(found) << "no error mentioning \"" << c.logged << "\"";
    }
}

TEST_F(ArtCatalogFiles, FallbackRastersAsAMagentaSquare) {
    ErrorLog log;
    const Raster raster = Rasterise(game::ArtSvg("missing_for_raster"));
    EXPECT_EQ(raster.size.w, 100);
    EXPECT_EQ(raster.size.h, 100);
    // The placeholder must cover its whole area: all 10,000 pixels count as visible, not just
    // some.
    EXPECT_EQ(raster.opaque, 100 * 100);
}

// Assets are regular files of a bounded size. A drawing or palette that is a FIFO (which hung
// the start), a link to /dev/zero (which ran out of memory) or far too large is refused in
// one line naming it, and the drawing is the loud placeholder.
TEST_F(ArtCatalogFiles, AnAssetThatIsNoBoundedFileIsRefusedInOneLine) {
    const struct {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*make)(const fs::path&);
        const char* said;
    } kinds[] = {
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "not a regular file"},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         "not a regular file"},
        {"300 MB",
         [](const fs::path& p) {
             // The file has to exist before it can be resized. Growing it to 300 << 20, or
             // 314,572,800 bytes, gives it the size without the test writing that much data.
             std::ofstream(p) << "<svg/>";
             fs::resize_file(p, 300u << 20);
         },
         "larger than the limit"},
    };
    int serial = 0;
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        // Each kind gets a name of its own, odd0 to odd2, so no case can be answered by what was
        // found for another.
        const std::string drawing = "odd" + std::to_string(serial++);
        kind.make(dir_ / "sprites" / (drawing + ".svg"));
        ErrorLog log;
        // This folder has no palette table, so the drawing is asked for unthemed, with -1, and the
        // one expected line is about the drawing itself.
        const std::string svg = game::ArtSvg(drawing, -1);
        EXPECT_NE(svg.find("fill=\"#ff00ff\""), std::string::npos) << svg;
        // An assertion, because the lines below read the first entry and an empty log has none.
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_NE(log.errors[0].find(drawing + ".svg"), std::string::npos) << log.errors[0];
        EXPECT_NE(log.errors[0].find(kind.said), std::string::npos) << log.errors[0];
    }
}

// A broken palette table was read again, and said again, for every themed drawing (162
// identical lines at a start); it is said once, and each drawing takes the loud colour.
TEST_F(ArtCatalogFiles, ABrokenPaletteIsSaidOnceForAllItsDrawings) {
    fs::create_symlink("/dev/zero", dir_ / "palettes" / "capes.json");
    // Placed outside the loops, unlike the log of a single case, so it counts lines over every
    // cape and drawing together.
    ErrorLog log;
    for (int cape = 0; cape < game::kCapeCount; ++cape)
        for (int d = 0; d < 5; ++d) {
            const std::string drawing = "themed" + std::to_string(d);
            // Written again with the same text for each cape; only the cape asked for changes
            // between rounds.
            Write("sprites/" + drawing + ".svg", R"(<svg><rect fill="{{main}}"/></svg>)");
            // The drawing itself is sound, so its shape is kept and only the colour falls back,
            // not the whole picture to the placeholder square.
            EXPECT_EQ(game::ArtSvg(drawing, cape), R"(<svg><rect fill="#ff00ff"/></svg>)");
        }
    // Five drawings for each cape all needed the table, yet exactly one line may come of it.
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("capes.json"), std::string::npos) << log.errors[0];
}

}  // namespace
