#include "game/scene/tutorial_builder.h"

#include <functional>
#include <string>

#include "engine/core/scene.h"
#include "engine/input/key_map.h"
#include "engine/platform/platform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_element.h"
#include "game/localisation/traductions.h"
#include "game/menus/menu_manager.h"
#include "game/player/player_controller.h"
#include "game/player/tutorial_key_cap.h"
#include "game/scene/art_sprites.h"
#include "game/scene/label_mirror.h"
#include "game/scene/scene_parts.h"
#include "game/scene/ui_kit.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Scene;
using ui::kBottom;
using ui::kCentre;
using ui::kTop;
using ui::Place;

constexpr engine::Color kKeyText{0.1f, 0.12f, 0.3f, 1};
// The skip is a quiet control beside the continue one: a smaller caption.
constexpr float kSkipFontSize = 34;

// Over the run screen (10) and the final death screen (60), under the black fade's veil
// of a death (50 is below, so panels read over it).
constexpr int kTutorialOrder = 65;

// How a panel is laid out: its card, its text, its picture, its continue control and its
// skip.
struct Layout {
    Place card, text, picture, next, skip;
    float fontSize;
};

// Before the run: a card over the upper half, clear of the character below it; the skip in
// its lower right corner, beside the continue control.
// clang-format off
constexpr Layout kRunLayout{{kTop, {0, 480}, {980, 720}},
                            {kTop, {0, 265}, {900, 280}},
                            {kTop, {0, 540}, {860, 260}},
                            {kTop, {-90, 750}, {460, 140}},
                            {kTop, {300, 755}, {280, 100}},
                            56};
// clang-format on
// On the final death screen: a strip at the bottom, clear of its buttons.
// clang-format off
constexpr Layout kDeathLayout{{kBottom, {0, -180}, {1020, 340}},
                              {kBottom, {-110, -255}, {760, 190}},
                              {kBottom, {380, -250}, {200, 160}},
                              {kBottom, {-110, -85}, {440, 110}},
                              {kBottom, {330, -85}, {300, 90}},
                              46};
// clang-format on

struct Panel {
    GameObject* root = nullptr;
    GameObject* picture = nullptr;
    engine::Button* next = nullptr;
    engine::Button* skip = nullptr;
};

// A keyboard key or a touch spot: a round cap with a sign or a short word on it.
GameObject& Cap(Scene& scene, const std::string& name, GameObject& parent, const Place& place,
                std::string_view icon, std::string word = {}) {
    GameObject& cap = ui::Picture(scene, name, parent, place, "ui_button_round").gameObject();
    float side = std::min(place.size.x, place.size.y);
    if (!icon.empty())
        ui::Picture(scene, name + "Sign", cap, {kCentre, {}, {side * 0.6f, side * 0.6f}}, icon);
    if (!word.empty())
        ui::Text(scene, name + "Word", cap, {kCentre, {}, place.size}, std::move(word), side * 0.3f,
                 kKeyText, true);
    return cap;
}

// A keycap for the jump: it names the key the player has jump on when its panel shows.
GameObject& JumpCap(Scene& scene, const std::string& name, GameObject& parent, const Place& place) {
    GameObject& cap = Cap(scene, name, parent, place, {}, "Space");
    auto& key = cap.AddComponent<TutorialKeyCap>();
    key.word = cap.GetComponentInChildren<engine::Label>();
    key.action = static_cast<int>(engine::KeyAction::kJump);
    key.fontSize = key.word->fontSize;
    key.width = place.size.x;
    return cap;
}

struct Builder {
    Scene& scene;
    PlayerController& player;
    Traductions* texts;
    bool desktop;

    // Children in the order the tutorial expects: 0 the card, 1 the text, then the picture
    // and the continue control (child 3, or child 2 when `nextSecond`).
    Panel Make(const std::string& name, GameObject* parent, const Layout& layout,
               std::function<void()> onNext, bool nextSecond = false) {
        Panel panel;
        GameObject& root = parent ? ui::Element(scene, name, *parent, {kCentre, {}, {1080, 1920}})
                                  : ui::Screen(scene, name, false, kTutorialOrder);
        if (parent) {
            auto* element = root.GetComponent<engine::UiElement>();
            element->SetFillParent(true);
            element->raycastTarget = false;
            root.SetActive(false);
        }
        panel.root = &root;
        ui::Picture(scene, "Card", root, layout.card, "ui_panel");
        ui::Text(scene, name + "Text", root, layout.text, "", layout.fontSize, ui::kTextColor,
                 true);
        auto picture = [&] {
            panel.picture = &ui::Element(scene, name + "Picture", root, layout.picture);
        };
        auto next = [&] {
            panel.next = &ui::Control(scene, name + "Continue", root, layout.next, "ui_button",
                                      std::move(onNext), "Continue");
            panel.next->gameObject().SetActive(false);
        };
        if (nextSecond) {
            next();
            picture();
        } else {
            picture();
            next();
        }
        // Last, after the children the tutorial counts on; shown from the panel's first
        // frame, for a player who knows the game already.
        PlayerController* p = &player;
        panel.skip = &ui::Control(
            scene, name + "Skip", root, layout.skip, "ui_button", [p] { p->SkipTutorial(); },
            "Skip");
        if (engine::Label* caption = Caption(panel.skip)) caption->fontSize = kSkipFontSize;
        return panel;
    }

    static engine::Label* Caption(engine::Button* control) {
        return control->gameObject().GetComponentInChildren<engine::Label>();
    }

    engine::Label* NextCaption(const Panel& panel) { return Caption(panel.next); }

    // `target` shows `source`'s text, kept from an object that is always active, so a
    // caption shows in the player's language from its first frame on screen.
    static void Mirror(GameObject& keeper, engine::Label* source, engine::Label* target) {
        if (!target) return;
        auto& mirror = keeper.AddComponent<LabelMirror>();
        mirror.source = source;
        mirror.target = target;
    }
    // The continue captions beyond the table's five repeat the first one's text; every skip
    // repeats the first panel's.
    void MirrorCaption(GameObject& keeper, const Panel& panel, const Panel& first) {
        Mirror(keeper, NextCaption(first), NextCaption(panel));
    }
    void MirrorSkip(GameObject& keeper, const Panel& panel, const Panel& first) {
        Mirror(keeper, Caption(first.skip), Caption(panel.skip));
    }

    void Character(GameObject& at, const std::string& name, const Place& place,
                   std::string_view drawing = "character_idle", int cape = 0) {
        auto& look = ui::Picture(scene, name, at, place, {});
        look.sprite = ArtSprite(drawing, cape);
        look.preserveAspect = true;
    }

    // Tap (or Space) and the character leaves its platform.
    void TapPicture(GameObject& at) {
        ui::Picture(scene, "Ledge", at, {kCentre, {-170, 90}, {240, 56}}, {}).sprite =
            ArtSprite("platform_0", 0);
        Character(at, "Jumper", {kCentre, {-170, -10}, {90, 150}}, "character_jump");
        ui::Picture(scene, "Up", at, {kCentre, {-40, -40}, {90, 90}}, "icon_next")
            .gameObject()
            .GetComponent<engine::UiElement>()
            ->raycastTarget = false;
        if (desktop)
            JumpCap(scene, "SpaceKey", at, {kCentre, {200, 0}, {260, 150}});
        else
            Cap(scene, "TapSpot", at, {kCentre, {200, 0}, {170, 170}}, "halo");
    }

    // Tilt the phone (or hold the arrow keys) and the character runs that way.
    void TiltPicture(GameObject& at) {
        Character(at, "Runner", {kCentre, {0, 0}, {110, 180}});
        if (desktop) {
            Cap(scene, "LeftKey", at, {kCentre, {-230, 10}, {150, 150}}, "icon_prev");
            Cap(scene, "RightKey", at, {kCentre, {230, 10}, {150, 150}}, "icon_next");
        } else {
            ui::Picture(scene, "TiltLeft", at, {kCentre, {-200, 10}, {130, 130}}, "icon_prev");
            ui::Picture(scene, "TiltRight", at, {kCentre, {200, 10}, {130, 130}}, "icon_next");
        }
    }

    // Two taps inside half a second: the second lands while the first jump still rises.
    void PerfectPicture(GameObject& at) {
        const Place first{kCentre, {-260, 30}, {190, 130}};
        const Place second{kCentre, {260, 30}, {190, 130}};
        if (desktop) {
            JumpCap(scene, "FirstTap", at, first);
            JumpCap(scene, "SecondTap", at, second);
        } else {
            Cap(scene, "FirstTap", at, first, "halo");
            Cap(scene, "SecondTap", at, second, "halo");
        }
        ui::Text(scene, "Within", at, {kCentre, {0, 30}, {300, 100}}, "< 0.5 s", 56, ui::kGoldColor,
                 true);
        Character(at, "HighJumper", {kCentre, {0, -90}, {70, 110}}, "character_jump");
    }

    void StarsPicture(GameObject& at) {
        ui::Picture(scene, "Star", at, {kCentre, {-45, 0}, {90, 90}}, "icon_star");
        ui::Picture(scene, "Cape", at, {kCentre, {50, 0}, {90, 90}}, "icon_shop");
    }

    void DoublePicture(GameObject& at) {
        ui::Picture(scene, "Video", at, {kCentre, {-45, 0}, {90, 90}}, "icon_video");
        ui::Text(scene, "Double", at, {kCentre, {50, 0}, {100, 90}}, "x2", 60, ui::kGoldColor,
                 true);
    }

    void FreeStarsPicture(GameObject& at) {
        ui::Picture(scene, "Video", at, {kCentre, {-45, 0}, {90, 90}}, "icon_video");
        ui::Picture(scene, "Star", at, {kCentre, {50, 0}, {90, 90}}, "icon_star");
    }
};

}  // namespace

void BuildTutorials(Scene& scene, SceneParts& parts) {
    PlayerController& pc = *parts.playerController;
    MenuManager& menu = *parts.menuManager;
    Traductions* texts = scene.FindObjectOfType<Traductions>();
    Builder build{scene, pc, texts, scene.System<engine::Platform>().isEditor()};
    PlayerController* p = &pc;

    Panel first = build.Make("FirstTutorial", nullptr, kRunLayout, [p] { p->SecondTutorial(); });
    build.TapPicture(*first.picture);
    Panel second = build.Make("SecondTutorial", nullptr, kRunLayout, [p] { p->ThirdTutorial(); });
    build.TiltPicture(*second.picture);
    Panel third = build.Make("ThirdTutorial", nullptr, kRunLayout, [p] { p->StartAfterTuto(); });
    build.PerfectPicture(*third.picture);

    Panel orbs = build.Make("KennenTutorial1", nullptr, kRunLayout, [p] { p->KennenTutorial2(); });
    for (int i = 0; i < 3; ++i)
        ui::Picture(scene, "Orb" + std::to_string(i + 1), *orbs.picture,
                    {kCentre, {-250.0f + 120 * i, 20}, {100, 100}}, "thunder_orb")
            .preserveAspect = true;
    build.Character(*orbs.picture, "ThunderJumper", {kCentre, {200, -20}, {90, 150}},
                    "character_jump", /*kennen*/ 4);
    // The orb shown with the first thunder-orb panel; it goes when the panel does.
    GameObject& orb =
        ui::Picture(scene, "KennenOrbTuto", *orbs.root, {kTop, {0, 70}, {150, 150}}, "thunder_orb")
            .gameObject();
    orb.SetActive(false);
    Panel counter =
        build.Make("KennenTutorial2", nullptr, kRunLayout, [p] { p->StartAfterTuto(); });
    ui::Picture(scene, "Counter", *counter.picture, {kCentre, {0, 0}, {420, 140}}, "icon_orb_2")
        .preserveAspect = true;

    GameObject* death = menu.finalDeathMenu.get();
    Panel fourth = build.Make("FourthTutorial", death, kDeathLayout, [p] { p->FifthTutorial(); });
    build.StarsPicture(*fourth.picture);
    // Its text, picture and skip wait for its step; the panel itself shows from the run's
    // start.
    fourth.root->transform().GetChild(1)->SetActive(false);
    fourth.picture->SetActive(false);
    fourth.skip->gameObject().SetActive(false);
    Panel fifth = build.Make(
        "FifthTutorial", death, kDeathLayout, [p] { p->SixthTutorial(); }, /*nextSecond=*/true);
    build.DoublePicture(*fifth.picture);
    Panel sixth = build.Make("SixthTutorial", death, kDeathLayout, [p] { p->EndTutorial(); });
    build.FreeStarsPicture(*sixth.picture);

    pc.firstTutorialCanvas = first.root;
    pc.secondTutorialCanvas = second.root;
    pc.thirdTutorialCanvas = third.root;
    pc.fourthTutorialCanvas = fourth.root;
    pc.fifthTutorialCanvas = fifth.root;
    pc.sixthTutorialCanvas = sixth.root;
    pc.kennenTuto1 = orbs.root;
    pc.kennenTuto2 = counter.root;
    pc.kennenOrbTuto = &orb;

    if (texts) {
        texts->continuarTuto1 = build.NextCaption(first);
        texts->continuarTuto2 = build.NextCaption(second);
        texts->continuarTuto3 = build.NextCaption(third);
        texts->continuarTuto4 = build.NextCaption(fourth);
        texts->continuarTuto5 = build.NextCaption(fifth);
    }
    if (texts) texts->omitirTuto = Builder::Caption(first.skip);
    GameObject& captions = scene.Create("Tutorial Captions");
    for (const Panel* panel : {&second, &third, &orbs, &counter, &fourth, &fifth, &sixth})
        build.MirrorSkip(captions, *panel, first);
    build.MirrorCaption(captions, sixth, first);
    build.MirrorCaption(captions, orbs, first);
    build.MirrorCaption(captions, counter, first);
}

}  // namespace game
