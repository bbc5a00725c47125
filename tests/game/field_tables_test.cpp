// Walks every game component's field table: each reference follows a template copy, and
// each saved field reaches the save record and comes back.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "engine/core/field_table.h"
#include "engine/core/scene.h"
#include "game/localisation/linea_score_trad.h"
#include "game/localisation/traductions.h"
#include "game/menus/ad_mob_script.h"
#include "game/menus/comfort_options.h"
#include "game/menus/menu_manager.h"
#include "game/persistence/game_data.h"
#include "game/persistence/generic_save.h"
#include "game/player/camera_controller.h"
#include "game/player/feedback_best.h"
#include "game/player/feedback_jump.h"
#include "game/player/feedback_shake.h"
#include "game/player/feedback_swallow.h"
#include "game/player/player_controller.h"
#include "game/player/tutorial_key_cap.h"
#include "game/scene/best_score_label.h"
#include "game/scene/comfort_look.h"
#include "game/scene/label_mirror.h"
#include "game/scene/scenes.h"
#include "game/services/ad_screens.h"
#include "game/services/games_views.h"
#include "game/services/play_games_script.h"
#include "game/shop/shop_button_next.h"
#include "game/shop/shop_sprites.h"
#include "game/world/broken_platform.h"
#include "game/world/contrast_rim.h"
#include "game/world/mobile_platform.h"
#include "game/world/parallax.h"
#include "game/world/planets.h"
#include "game/world/shadow.h"
#include "game/world/shooting_star.h"
#include "game/world/sprite_selector.h"
#include "game/world/star.h"
#include "game/world/star_generator.h"
#include "game/world/start_fade.h"
#include "game/world/terrain_generator.h"
#include "game/world/vegetation_generation.h"

namespace game {
namespace {

using Tabled = std::tuple<PlayerController, MenuManager, Shadow, CameraController, GenericSave,
                          TerrainGenerator, Star, ShootingStar, Planets, Parallax, MobilePlatform,
                          BrokenPlatform, LabelMirror, ShopSprites, ShopButtonNext, StarGenerator,
                          LineaScoreTrad, SpriteSelector, AdMobScript, ActiveAddButton, AdScreens,
                          PlayGamesScript, VegetationGeneration, StartFade, JumpFeedback,
                          CameraShake, DeathSwallow, BestScoreMark, GamesViews, BestScoreLabel,
                          ComfortLook, ContrastRim, TutorialKeyCap, ComfortOptions>;

// Points a reference at something inside the template tree: a child object, or a child
// carrying the component the reference names.
struct AimInside {
    engine::GameObject& tree;
    // Numbers the children, so that each gets a name of its own: "part 0", "part 1" and so on.
    int made = 0;

    engine::GameObject& NewChild() {
        return tree.scene().Create("part " + std::to_string(made++), &tree);
    }
    // A plain object reference needs no component, so a bare child will do.
    void Aim(engine::ObjectRef& ref) { ref = &NewChild(); }
    template <class T>
    void Aim(engine::Ref<T>& ref) {
        // The reference is to the component, not to its object; InsideOf goes back through
        // gameObject() to find the child.
        ref = &NewChild().AddComponent<T>();
    }
    template <class T, size_t N>
    void Aim(std::array<T, N>& refs) {
        // Each element gets its own child, through whichever overload fits the element's type.
        for (T& ref : refs) Aim(ref);
    }
    template <class T>
    void Aim(std::vector<T>& refs) {
        // A list that holds nothing would have nothing to follow the copy, so it is given two
        // entries before they are aimed.
        refs.resize(2);
        for (T& ref : refs) Aim(ref);
    }
};

// True when every reference in the field points into `tree` (and at nothing else).
struct InsideOf {
    const engine::GameObject& tree;
    bool Check(const engine::GameObject* object) const {
        // Only a direct child of the tree counts, which is where AimInside puts its targets. A
        // null reference fails too, so a reference lost in the copy is caught as well as one left
        // on the template.
        return object && object->transform().parent() == &tree;
    }
    bool Check(const engine::ObjectRef& ref) const { return Check(ref.get()); }
    template <class T>
    bool Check(const engine::Ref<T>& ref) const {
        // The reference is tested before it is followed, so an empty one gives false instead of
        // being dereferenced.
        return ref && Check(&ref->gameObject());
    }
    // Limits this overload to things that can be iterated, such as the arrays and vectors that
    // AimInside fills; single references go to the overloads above.
    template <class Many>
    requires requires(const Many& m) { m.begin(); }
    bool Check(const Many& refs) const {
        for (const auto& ref : refs)
            if (!Check(ref)) return false;
        // An empty list passes, as there is no reference in it to be wrong.
        return true;
    }
};

// Aims each reference of a template's component at a child of the template, copies the template,
// and looks at the same table rows in the copy. A row passes when it points at a child of the
// copy; a reference copied as it stood would still have the prototype as its target's parent.
template <class C>
void EveryReferenceFollowsACopy() {
    SCOPED_TRACE(typeid(C).name());
    engine::Scene scene{AddSystems};
    engine::GameObject& prototype = scene.CreateTemplate("prototype");
    C& original = prototype.AddComponent<C>();
    AimInside aim{prototype};
    // This has to come before Instantiate, because the children made here must be part of the tree
    // that is copied.
    engine::ForEachReferenceRow(original, [&](std::string_view, auto& ref) { aim.Aim(ref); });

    engine::GameObject& copy = scene.Instantiate(prototype, {});
    C& copied = *copy.GetComponent<C>();
    engine::ForEachReferenceRow(copied, [&](std::string_view name, auto& ref) {
        EXPECT_TRUE(InsideOf{copy}.Check(ref)) << name << " still points into the template";
    });
}

TEST(FieldTables, EveryReferenceOfEveryTableFollowsATemplateCopy) {
    // The components passed in serve only to name their types; the comma fold runs the check once
    // for each, in the tuple's order. Tabled{} makes one of each, so a component added to the list
    // must be default-constructible.
    std::apply([](auto... component) { (EveryReferenceFollowsACopy<decltype(component)>(), ...); },
               Tabled{});
}

// Distinct values for every field of the record, so that a key read into the wrong field
// shows.
GameData Distinctive() {
    GameData data;
    data.money = 41;
    // Too large for 32 bits, so a score narrowed on its way through the record would come back
    // changed.
    data.maxScore = 1234567890123;
    data.lastScore = 17.5f;
    data.timeAd = 9;
    data.dayAd = 24;
    data.googleActive = true;
    data.hideGoogleScreen = true;
    data.musicVolume = 0.3f;
    data.sfxVolume = 0.6f;
    data.idioma = "Deutsch";
    // The capes worn and the capes bought have none in common, so exchanging the two groups would
    // show.
    data.worn[game::Cape::kirby] = data.worn[game::Cape::kennen] = true;
    data.bought[game::Cape::journey] = data.bought[game::Cape::link] =
        data.bought[game::Cape::hollow] = true;
    data.kennenTutorial = true;
    return data;
}

// Gathers the keys a component saves by visiting a fresh one and noting the names while leaving
// the values alone. Every kind of field is overridden, read-only ones included, so the type of a
// field cannot keep its key out of the set.
template <class C>
std::set<std::string> SavedKeys() {
    struct Keys : engine::FieldVisitor {
        std::set<std::string> keys;
        void Field(std::string_view key, bool&) override { keys.emplace(key); }
        void Field(std::string_view key, int&) override { keys.emplace(key); }
        void Field(std::string_view key, int64_t&) override { keys.emplace(key); }
        void Field(std::string_view key, float&) override { keys.emplace(key); }
        void Field(std::string_view key, std::string&) override { keys.emplace(key); }
        void ReadOnly(std::string_view key, double) override { keys.emplace(key); }
        void ReadOnly(std::string_view key, std::string_view) override { keys.emplace(key); }
    } visitor;
    C component;
    component.VisitSaved(visitor);
    return visitor.keys;
}

TEST(FieldTables, EverySavedFieldRoundTripsThroughTheRecordUnderItsKey) {
    PlayerController player;
    MenuManager menu;
    AdMobScript ads;
    GameData loaded = Distinctive();
    // The same VisitSaved calls serve both ways; the exchange's direction decides whether the
    // component's fields are filled from the record or written to it.
    GameDataExchange from(loaded, Exchange::kFromRecord);
    player.VisitSaved(from);
    menu.VisitSaved(from);
    ads.VisitSaved(from);
    EXPECT_EQ(ads.timeAd, 9);
    EXPECT_EQ(ads.dayAd, 24);
    EXPECT_EQ(player.money, 41);
    EXPECT_EQ(player.idioma, "Deutsch");
    // Nimbus is not bought in the record, so this also fails if every cape were simply marked as
    // bought.
    EXPECT_TRUE(player.capeWorn[game::Cape::kennen] && player.capeBought[game::Cape::hollow] &&
                !player.capeBought[game::Cape::nimbus]);
    EXPECT_TRUE(menu.hideGoogleScreen);

    // Starts from a default record, so a value can only match the loaded one below if a component
    // carried it here or it equals the default.
    GameData saved;
    GameDataExchange into(saved, Exchange::kIntoRecord);
    player.VisitSaved(into);
    menu.VisitSaved(into);
    ads.VisitSaved(into);
    EXPECT_TRUE(from.faults.empty());
    EXPECT_TRUE(into.faults.empty());

    // What the tables do not keep comes from elsewhere: the sliders.
    saved.musicVolume = loaded.musicVolume;
    saved.sfxVolume = loaded.sfxVolume;
    // Comparing the whole JSON text covers each field it holds at once, without a list of them
    // here.
    EXPECT_EQ(GameDataToJson(saved), GameDataToJson(loaded));

    // Each key of the file is kept by exactly one table, or by one of those others.
    std::set<std::string> kept = {"musicVolume", "sfxVolume"};
    size_t tableKeys = 0;
    std::apply(
        [&](auto... component) {
            // The pack expands to one key set for each component, and the loop then adds them up.
            for (const std::set<std::string>& keys : {SavedKeys<decltype(component)>()...}) {
                tableKeys += keys.size();
                kept.insert(keys.begin(), keys.end());
            }
        },
        Tabled{});
    // A key saved by two tables adds two to tableKeys but only one to kept, so the sums part. The
    // 2 stands for the two volume keys that kept began with.
    EXPECT_EQ(tableKeys + 2, kept.size()) << "a key is saved by two tables";
    std::set<std::string> file;
    for (std::string_view key : GameDataKeys()) file.emplace(key);
    // Equality works both ways: it fails for a key of the file that nobody keeps and for a kept
    // key that the file does not have.
    EXPECT_EQ(kept, file);
}

TEST(FieldTables, ASaveKeyTheRecordDoesNotHaveIsAFaultNotASilentLoss) {
    GameData data;
    GameDataExchange into(data, Exchange::kIntoRecord);
    int money = 5;
    float wrongKind = 1;
    into.Field("coins", money);
    // The key exists but holds another type. It must be refused, not converted, or money would
    // become 1.
    into.Field("money", wrongKind);
    EXPECT_EQ(into.faults, (std::vector<std::string>{"coins", "money"}));
    // Neither refused write may leave a trace: 5 under the wrong name and 1 of the wrong kind both
    // stay out.
    EXPECT_EQ(data.money, 0);
}

}  // namespace
}  // namespace game
