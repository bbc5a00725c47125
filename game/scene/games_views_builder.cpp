#include "game/scene/games_views_builder.h"

#include <string>

#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/scene/ui_kit.h"
#include "game/services/games_views.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Scene;
using ui::kCentre;
using ui::kTop;
using ui::kTopLeft;

// Over the options screen (75), the exit dialog (80), which the Back key does not open while
// a view is open, and the banner strip (90), as the service's own views cover the app;
// under an advertisement card (100).
constexpr int kViewsOrder = 92;
constexpr engine::Color kVeil{0.02f, 0.02f, 0.08f, 0.985f};
constexpr engine::Color kRowColor{1, 1, 1, 0.9f};
constexpr engine::Vec2 kLeft{0, 0.5f};
constexpr engine::Vec2 kRight{1, 0.5f};

// Thirteen rows fill the 1920 reference pixels from under the title to the bottom edge; the
// type stays at 36 reference pixels or more, 12 screen pixels on a 360-wide window.
constexpr float kListTop = 300;
constexpr float kAchievementStep = 124;
constexpr float kAchievementHeight = 116;
constexpr float kRowWidth = 1020;
constexpr float kScoreStep = 150;
constexpr float kScoreHeight = 130;

struct Frame {
    GameObject& screen;
    engine::Label& title;
    engine::Label& note;
};

Frame ViewFrame(Scene& scene, const std::string& name, GamesViews& views, const char* title) {
    GameObject& screen = ui::Screen(scene, name, false, kViewsOrder);
    // The veil takes the pointer, so the options screen under it cannot be pressed.
    ui::Picture(scene, name + "Veil", screen, {kCentre, {}, {1080, 3000}}, "", kVeil);
    GamesViews* owner = &views;
    ui::Control(
        scene, name + "Back", screen, {kTopLeft, {110, 110}, {140, 140}}, "ui_button_round",
        [owner] { owner->Back(); }, {}, "icon_back");
    auto& heading = ui::Text(scene, name + "Title", screen, {kTop, {0, 110}, {700, 120}}, title, 84,
                             ui::kGoldColor, true);
    auto& note = ui::Text(scene, name + "Note", screen, {kTop, {0, 232}, {980, 110}}, "", 42,
                          ui::kTextColor);
    return {screen, heading, note};
}

engine::Label& LeftText(Scene& scene, const std::string& name, GameObject& row, float x, float y,
                        float width, float height, float size, bool bold) {
    auto& label = ui::Text(scene, name, row, {kLeft, {x + width / 2, y}, {width, height}}, "", size,
                           ui::kTextColor, bold);
    label.alignment = engine::TextAlign::kLeft;
    return label;
}

void BuildAchievements(Scene& scene, GamesViews& views) {
    Frame frame = ViewFrame(scene, "AchievementsView", views, "Achievements");
    views.achievementsView = &frame.screen;
    views.achievementsTitle = &frame.title;
    views.achievementsNote = &frame.note;
    for (size_t i = 0; i < kAchievementCount; ++i) {
        const std::string name = "Achievement" + std::to_string(i + 1);
        const float y =
            kListTop + static_cast<float>(i) * kAchievementStep + kAchievementHeight / 2;
        GameObject& row =
            ui::Picture(scene, name, frame.screen, {kTop, {0, y}, {kRowWidth, kAchievementHeight}},
                        "ui_panel", kRowColor)
                .gameObject();
        views.rows[i] = &row;
        views.icons[i] =
            &ui::Picture(scene, name + "Icon", row, {kLeft, {65, 0}, {84, 84}}, "icon_trophy");
        views.names[i] = &LeftText(scene, name + "Name", row, 125, -24, 500, 60, 48, true);
        views.descriptions[i] =
            &LeftText(scene, name + "Description", row, 125, 28, 860, 50, 38, false);
        // The date alone says it is unlocked: a word more does not fit a narrow phone.
        auto& state =
            ui::Text(scene, name + "State", row, {kRight, {-225, -24}, {410, 60}}, "", 36);
        state.alignment = engine::TextAlign::kRight;
        views.states[i] = &state;
    }
}

void BuildLeaderboard(Scene& scene, GamesViews& views) {
    Frame frame = ViewFrame(scene, "LeaderboardView", views, "Best Scores");
    views.leaderboardView = &frame.screen;
    views.leaderboardTitle = &frame.title;
    views.leaderboardNote = &frame.note;
    for (size_t i = 0; i < GamesViews::kScoreRows; ++i) {
        const std::string name = "Score" + std::to_string(i + 1);
        const float y = kListTop + 40 + static_cast<float>(i) * kScoreStep + kScoreHeight / 2;
        GameObject& row =
            ui::Picture(scene, name, frame.screen, {kTop, {0, y}, {kRowWidth, kScoreHeight}},
                        "ui_panel", kRowColor)
                .gameObject();
        views.scoreRows[i] = &row;
        views.scores[i] = &LeftText(scene, name + "Value", row, 50, 0, 520, 110, 64, true);
        views.scores[i]->color = ui::kGoldColor;
        auto& date = ui::Text(scene, name + "Date", row, {kRight, {-230, 0}, {420, 90}}, "", 44);
        date.alignment = engine::TextAlign::kRight;
        views.scoreDates[i] = &date;
    }
}

}  // namespace

void BuildGamesViews(Scene& scene) {
    auto& views = scene.Create("GamesViews").AddComponent<GamesViews>();
    BuildAchievements(scene, views);
    BuildLeaderboard(scene, views);
}

}  // namespace game
