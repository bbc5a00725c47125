#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/offscreen_window.h"
#include "engine/core/scene.h"
#include "engine/render/sdl_render_backend.h"
#include "engine/standard_systems.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_element.h"
#include "engine/ui/ui_system.h"

namespace {

using engine::GameObject;
using engine::Label;
using engine::UiElement;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
// Reference pixels; the 540 x 960 screen draws the canvas at half size.
constexpr float kFontSize = 72;

// Columns of ink in the first line of text drawn on the screen, as runs.
struct InkRun {
    int left;
    int right;  // inclusive
    int width() const { return right - left + 1; }
};

class UiLabelLead : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(video.Open(kWidth, kHeight, error)) << error;
        backend = engine::SdlRenderBackend::Create(video.window(), true, &error);
        ASSERT_TRUE(backend) << error;
        if (!ui.fonts().available()) GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    void TearDown() override {
        if (backend) ui.ReleaseTextures(*backend);
    }

    // A question label with its opening mark as its first child, as the screens build it.
    Label& Question(const std::string& text, const std::string& markText, float width,
                    engine::TextAlign align, bool markShown) {
        GameObject& o = scene.Create("question");
        o.AddComponent<UiElement>().SetSize({width, 600});
        Label& label = o.AddComponent<Label>();
        label.text = text;
        label.fontSize = kFontSize;
        label.bold = true;
        label.wrap = true;
        label.alignment = align;
        GameObject& markObject = scene.Create("mark", &o);
        markObject.AddComponent<UiElement>().SetSize({80, 140});
        Label& mark = markObject.AddComponent<Label>();
        mark.text = markText;
        mark.fontSize = kFontSize;
        mark.bold = true;
        mark.leadsParent = true;
        markObject.SetActive(markShown);
        return label;
    }

    std::vector<Uint32> Draw() {
        backend->BeginFrame({0, 0, 0, 1});
        ui.Draw(*backend);
        std::vector<Uint32> pixels(static_cast<size_t>(kWidth) * kHeight);
        SDL_RenderReadPixels(backend->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             kWidth * 4);
        return pixels;
    }

    // The ink of the topmost line, split where a gap is at least `gap` pixels wide.
    // Letters of a word stand closer than a space. The band is a line's ascent high from the
    // topmost ink: a mark's own gaps (the dot of "¿" above its hook) do not end the line.
    std::vector<InkRun> FirstLine(const std::vector<Uint32>& pixels, int gap) {
        auto inked = [&](int x, int y) { return (pixels[y * kWidth + x] & 0xff) > 96; };
        auto rowInked = [&](int y) {
            for (int x = 0; x < kWidth; ++x)
                if (inked(x, y)) return true;
            return false;
        };
        int top = 0;
        while (top < kHeight && !rowInked(top)) ++top;
        const int bottom = std::min(kHeight, top + TTF_FontAscent(Font()));
        std::vector<InkRun> runs;
        int blank = gap;
        for (int x = 0; x < kWidth; ++x) {
            bool any = false;
            for (int y = top; y < bottom && !any; ++y) any = inked(x, y);
            if (!any) {
                ++blank;
                continue;
            }
            if (blank >= gap || runs.empty())
                runs.push_back({x, x});
            else
                runs.back().right = x;
            blank = 0;
        }
        return runs;
    }

    TTF_Font* Font() { return ui.fonts().Get(static_cast<int>(kFontSize / 2), true); }
    int Advance(const std::string& text) {
        int w = 0, h = 0;
        if (TTF_Font* font = Font()) TTF_SizeUTF8(font, text.c_str(), &w, &h);
        return w;
    }

    app::OffscreenWindow video;
    std::unique_ptr<engine::SdlRenderBackend> backend;
    engine::Scene scene{engine::AddStandardSystems};
    engine::UiSystem& ui = scene.System<engine::UiSystem>();
};

// The mark stands right before the first word, on its line, however the question is
// aligned or how narrow its box makes it wrap; hidden, it is nowhere.
TEST_F(UiLabelLead, AnOpeningMarkSitsRightBeforeTheFirstWordAlsoWhenTheTextWraps) {
    struct Case {
        const char* text;
        const char* mark;
        float width;
        engine::TextAlign align;
        const char* firstWord;
    } cases[] = {
        {"Seguro que quieres salir?", "\xC2\xBF", 1000, engine::TextAlign::kCenter, "Seguro"},
        {"Seguro que quieres salir?", "\xC2\xBF", 420, engine::TextAlign::kCenter, "Seguro"},
        {"Continuar?", "\xC2\xBF", 560, engine::TextAlign::kCenter, "Continuar?"},
        {"Comprar esta capa?", "\xC2\xBF", 500, engine::TextAlign::kLeft, "Comprar"},
        {"Iniciar sesión en Google Play?", "\xC2\xBF", 860, engine::TextAlign::kRight, "Iniciar"},
        {"Empezar una partida nueva!", "\xC2\xA1", 600, engine::TextAlign::kCenter, "Empezar"},
    };
    const int space = Advance(" ");
    ASSERT_GT(space, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mark) + c.text + " in " + std::to_string(int(c.width)));
        const int word = Advance(c.firstWord);
        const int mark = Advance(c.mark);
        Label& question = Question(c.text, c.mark, c.width, c.align, true);
        GameObject& markObject = *question.transform().children().front();
        std::vector<InkRun> joined = FirstLine(Draw(), space);
        ASSERT_FALSE(joined.empty());
        // Ink is a little narrower than the advance; the mark's own ink is half its advance
        // at the least.
        EXPECT_GT(joined.front().width(), word - space / 2 + mark / 2)
            << "the first word stands without its mark";
        EXPECT_LT(joined.front().width(), word + mark + space / 2)
            << "the mark is set apart from the first word";
        EXPECT_EQ(question.drawnText(), std::string(c.mark) + c.text);

        markObject.SetActive(false);
        std::vector<InkRun> bare = FirstLine(Draw(), space);
        ASSERT_FALSE(bare.empty());
        EXPECT_LT(bare.front().width(), word + 2) << "the hidden mark still shows";
        EXPECT_EQ(question.drawnText(), c.text);
        question.gameObject().SetActive(false);
    }
}

}  // namespace
