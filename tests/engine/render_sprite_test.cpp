/*
 * Checks how SVG text gets its size: first the world size read from the root tag, at 100 drawing
 * units to a world unit, then the rewriting of that tag to an exact pixel size. The first part
 * runs from a table that pairs markup with the expected size and whether a warning is due,
 * swapping the log sink for the length of each case. The second compares whole output strings, so
 * even the spaces left by removed attributes count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "engine/render/svg_size.h"

namespace {

using engine::LogLevel;

// Collects warnings while alive and puts the previous sink back.
class LogCapture {
  public:
    LogCapture() {
        // The sink captures this, so the object must stay at its address while installed.
        // SetLogSink returns the sink it replaces, which the destructor needs.
        previous_ = engine::SetLogSink([this](LogLevel level, std::string_view message) {
            if (level != LogLevel::kInfo) lines.emplace_back(message);
        });
    }
    ~LogCapture() { engine::SetLogSink(previous_); }
    std::vector<std::string> lines;

  private:
    engine::LogSink previous_;
};

struct SizeCase {
    // Becomes part of the test name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* label;
    std::string svg;
    float width;
    float height;
    // Tells a size that was read as 1 by 1 from the 1 by 1 fallback, which comes with a warning.
    bool warns;
};

class RenderMakeSprite : public testing::TestWithParam<SizeCase> {};

TEST_P(RenderMakeSprite, ReadsTheDrawingSizeInWorldUnits) {
    const SizeCase& c = GetParam();
    LogCapture log;
    engine::SpriteRef sprite = engine::MakeSprite("box", c.svg);
    // Even unusable markup must give a sprite; a null one would make the lines below crash, hence
    // the ASSERT.
    ASSERT_TRUE(sprite);
    EXPECT_FLOAT_EQ(sprite->size.x, c.width);
    EXPECT_FLOAT_EQ(sprite->size.y, c.height);
    EXPECT_EQ(sprite->name, "box");
    EXPECT_EQ(sprite->svg, c.svg);
    EXPECT_EQ(!log.lines.empty(), c.warns) << (log.lines.empty() ? "" : log.lines.front());
}

// A viewBox with four numbers and a positive extent wins, and its offset is ignored. Otherwise
// plain or px width and height are used, so the -5 by 10 viewBox gives way to 40 by 20 and yields
// 0.4 by 0.2. Percentages give no size.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderMakeSprite,
    testing::Values(
        SizeCase{"viewBox", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 120 28"/>)",
                 1.2f, 0.28f, false},
        SizeCase{"commas_and_offset", R"(<svg viewBox="-10,-5, 200 ,50"></svg>)", 2.0f, 0.5f,
                 false},
        SizeCase{"single_quotes_newlines", "<svg\n  viewBox='0 0 64 32'\n></svg>", 0.64f, 0.32f,
                 false},
        SizeCase{"viewBox_wins_over_size", R"(<svg width="500" height="500" viewBox="0 0 50 25"/>)",
                 0.5f, 0.25f, false},
        SizeCase{"width_height_px", R"(<svg width="250px" height="100"/>)", 2.5f, 1.0f, false},
        SizeCase{"stroke_width_is_not_width", R"(<svg stroke-width="9" width="30" height="40"/>)",
                 0.3f, 0.4f, false},
        SizeCase{"child_viewBox_ignored",
                 R"(<svg width="100" height="100"><svg viewBox="0 0 10 10"/></svg>)", 1.0f, 1.0f,
                 false},
        SizeCase{"xml_prolog_and_svgfoo",
                 R"(<?xml version="1.0"?><svgfoo viewBox="0 0 9 9"/><svg viewBox="0 0 300 100"/>)",
                 3.0f, 1.0f, false},
        SizeCase{"no_size", R"(<svg xmlns="http://www.w3.org/2000/svg"><rect/></svg>)", 1, 1, true},
        SizeCase{"percent_size", R"(<svg width="100%" height="100%"/>)", 1, 1, true},
        SizeCase{"zero_viewBox", R"(<svg viewBox="0 0 0 10"/>)", 1, 1, true},
        SizeCase{"negative_viewBox_falls_back_to_size",
                 R"(<svg viewBox="0 0 -5 10" width="40" height="20"/>)", 0.4f, 0.2f, false},
        SizeCase{"truncated_viewBox", R"(<svg viewBox="0 0 120"/>)", 1, 1, true},
        SizeCase{"not_svg", "hello", 1, 1, true}, SizeCase{"empty", "", 1, 1, true}),
    [](const testing::TestParamInfo<SizeCase>& p) { return std::string(p.param.label); });

TEST(RenderSvgAtPixelSize, SetsThePixelSizeAndStretchesToIt) {
    struct Case {
        const char* svg;
        const char* expected;
    };
    // Old width, height and preserveAspectRatio attributes are dropped, since a repeated attribute
    // would make the tag invalid XML.
    const Case cases[] = {
        {R"(<svg viewBox="0 0 120 28"><rect stroke-width="2"/></svg>)",
         R"(<svg width="64" height="17" preserveAspectRatio="none" viewBox="0 0 120 28">)"
         R"(<rect stroke-width="2"/></svg>)"},
        {R"(<?xml version="1.0"?><svg width='300' viewBox="0 0 10 10" height='9' )"
         R"(preserveAspectRatio="xMidYMid"/>)",
         R"(<?xml version="1.0"?><svg width="64" height="17" preserveAspectRatio="none"  )"
         R"(viewBox="0 0 10 10"  />)"},
        // Sized only by width/height: that size becomes its coordinate system.
        {R"(<svg width="250px" height="100"><g/></svg>)",
         R"(<svg width="64" height="17" preserveAspectRatio="none" viewBox="0 0 250 100"  ><g/></svg>)"},
        // Nothing to size by: left alone.
        {"<svg><g/></svg>", "<svg><g/></svg>"},
    };
    // 64 by 17 does not have the proportions of 120 by 28, so without preserveAspectRatio="none"
    // the drawing would leave part of the raster empty.
    for (const Case& c : cases) EXPECT_EQ(engine::SvgAtPixelSize(c.svg, 64, 17), c.expected);
}

}  // namespace
