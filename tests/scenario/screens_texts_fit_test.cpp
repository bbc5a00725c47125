// The texts the shops, the replay's band and the sign-in question added, in each language
// and on a narrow, a middling and a tall screen: each stays inside its box.
#include <SDL_ttf.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/carousel.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_element.h"
#include "engine/ui/ui_system.h"
#include "game/localisation/languages.h"
#include "game/menus/ad_mob_script.h"
#include "game/shop/shop_sprites.h"
#include "tests/scenario/scenario_fixture.h"

namespace scenario {
namespace {

// Whether the label's text, laid out as the label lays it out, stays in its rectangle;
// empty when it does, else what overflows.
std::string Overflow(engine::UiSystem& ui, const engine::Label& label, const std::string& lead) {
    const engine::PixelRect box = label.GetComponent<engine::UiElement>()->ScreenRect();
    // The font size is in canvas units, so it is scaled to screen pixels and rounded to a whole
    // size: 33 at a scale of 0.5 gives 16.5, hence 17. Both the text and the box are then in the
    // same pixels.
    const int pixels = static_cast<int>(std::lround(label.fontSize * ui.canvas().scale));
    TTF_Font* font = ui.fonts().Get(pixels, label.bold, label.display);
    if (!font) return "no font";
    const std::string text = lead + label.text;
    int w = 0;
    int h = 0;
    // A wrapped text's height depends on where its lines break, so it is rendered at the box's
    // width and the surface is measured. Text on one line can be measured without rendering.
    if (label.wrap) {
        SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
            font, text.c_str(), {255, 255, 255, 255}, static_cast<Uint32>(box.w));
        if (!surface) return "cannot render";
        w = surface->w;
        h = surface->h;
        // The surface belongs to the caller and is freed once its size has been read.
        SDL_FreeSurface(surface);
    } else if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) {
        return "cannot measure";
    }
    // One pixel of slack each way absorbs rounding: a box 100 wide accepts a text of 101 and
    // rejects one of 102.
    if (static_cast<float>(w) <= box.w + 1 && static_cast<float>(h) <= box.h + 1) return {};
    return "\"" + text + "\" is " + std::to_string(w) + " x " + std::to_string(h) + " in " +
           std::to_string(static_cast<int>(box.w)) + " x " +
           std::to_string(static_cast<int>(box.h));
}

struct Screen {
    int width, height;
};

TEST(ScreensTextsFit, EveryNewTextFitsItsBoxInEachLanguageAndSize) {
    const Screen screens[] = {{360, 1000}, {540, 960}, {1080, 1920}};
    for (const Screen& screen : screens)
        for (const game::Language& language : game::kLanguages) {
            SCOPED_TRACE(std::string(language.code) + " " + std::to_string(screen.width) + "x" +
                         std::to_string(screen.height));
            // Declared before the game so that it is destroyed after it, at the end of each pass.
            DataDir dir;
            app::Options options = Game::MakeOptions(1, dir.path());
            options.screenWidth = screen.width;
            options.screenHeight = screen.height;
            Game g(options);
            g.Frame();
            g.menu().ChangeLanguage(std::string(language.code));
            // Only the language: its message panel would stand over the start screen.
            if (engine::GameObject* message = g.Find("ChangeLanguage")) message->SetActive(false);
            // Seven digits, to give the money labels a wide number to hold.
            g.player().money = 1234567;
            g.Frames(2);
            auto& ui = g.scene().System<engine::UiSystem>();
            // The two bytes are the UTF-8 form of the inverted question mark. It is measured as a
            // lead in front of the label's own text.
            const std::string mark = language.opensQuestions ? "\xC2\xBF" : "";
            // Misfits are gathered instead of ending the test, so one failure lists them together
            // for this language and screen.
            std::vector<std::string> overflows;
            auto check = [&](const char* name, const std::string& lead = {}) {
                engine::GameObject* object = g.Find(name);
                auto* label = object ? object->GetComponent<engine::Label>() : nullptr;
                if (!label) {
                    // A renamed or absent label counts as a failure; otherwise its check would
                    // silently drop out.
                    overflows.push_back(std::string(name) + ": missing");
                    return;
                }
                if (std::string why = Overflow(ui, *label, lead); !why.empty())
                    overflows.push_back(std::string(name) + ": " + why);
            };
            check("StartMoney");
            check("LogInGoogle", mark);

            ASSERT_TRUE(g.Press("Shop"));
            ASSERT_TRUE(g.FramesUntil([&] { return g.Shown("OwnedMark"); }, 600));
            check("OwnedText");  // "Equipped": nimbus is worn
            check("ShopMoney");
            // Journey is owned but not worn, which is what turns the same label from one wording
            // to the other.
            g.player().capeBought[game::Cape::journey] = true;
            // Carousel items count from 1, so item 2 is journey, the cape with index 1. The move
            // is made without a tween, leaving no animation to wait for.
            g.scene().FindObjectOfType<engine::Carousel>()->GoToItem(2, false);
            // Clearing this makes the shop show the centred cape afresh in the frames that follow.
            g.scene().FindObjectOfType<game::ShopSprites>()->aux = false;
            g.Frames(2);
            check("OwnedText");  // "Owned"
            ASSERT_TRUE(g.Press("ShopBack"));
            // The star shop's button can be pressed only once the start screen is back, so the way
            // down is waited out, for at most 600 frames.
            ASSERT_TRUE(g.FramesUntil([&] { return g.Pressable("MoneyShop"); }, 600));

            ASSERT_TRUE(g.Press("MoneyShop"));
            ASSERT_TRUE(g.FramesUntil([&] { return g.Shown("StarsShop"); }, 600));
            check("StarsShopTitle");
            check("FreeStarsCaption");
            check("FreeStarsAmount");
            check("StarsShopMoney");
            auto* offer = g.scene().FindObjectOfType<game::ActiveAddButton>();
            offer->ShowReward(50);
            check("FreeStarsText");
            // The stars of this hour taken, at the longest wait.
            auto* ads = g.scene().FindObjectOfType<game::AdMobScript>();
            ads->timeAd = 12;
            ads->dayAd = 1;
            // The new values need a frame to reach the caption before it is measured.
            g.Frame();
            check("NextFreeStars");

            engine::GameObject* band = g.Find("ReplayScreen");
            ASSERT_NE(band, nullptr);
            // The band is switched on directly, so its labels can be measured without playing a
            // replay.
            band->SetActive(true);
            g.Frame();
            check("ReplayVerdict");
            check("ReplaySkipCaption");
            // The band's longest words: the verdicts at the end of a long replay.
            auto* banner = g.Find("ReplayVerdict")->GetComponent<engine::Label>();
            for (const char* verdict : {"Replay matches: 12345m, 1234 stars",
                                        "Replay went its own way at frame 1234567"}) {
                // Written straight into the label and measured with no frame in between, so the
                // game has no chance to replace the words first.
                banner->text = verdict;
                check("ReplayVerdict");
            }
            // Comparing with an empty list, not just testing for emptiness, makes a failure print
            // each label with its text, size and box.
            EXPECT_EQ(overflows, std::vector<std::string>{});
        }
}

}  // namespace
}  // namespace scenario
