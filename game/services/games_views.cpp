/*
 * Brings the screen in line with the view the games service has open. Update compares the two each
 * frame and, on a change, switches the two view objects and fills the one that opened from the
 * player's profile, the catalogue and the scene's table of texts. Closing goes through the
 * service: Back only asks it to close, and the objects are hidden when Update next sees the
 * change. References to labels, images and objects may be unset, and those are skipped.
 */
#include "game/services/games_views.h"

#include <string>

#include "engine/core/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/services/games_service.h"

namespace game {
namespace {

constexpr engine::Color kUnlockedColor{1.0f, 0.86f, 0.45f, 1};
constexpr engine::Color kLockedColor{1, 1, 1, 0.55f};

void SetText(const LabelRef& label, const std::string& text) {
    if (label) label->text = text;
}

// Acts only on a difference, so an object already in the wanted state gets no SetActive call.
void Show(const ObjectRef& object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

// Read once a view opens; a scene without the table shows the texts it was built with.
const std::string* Text(const Traductions* trad, std::string Traductions::*field) {
    return trad ? &(trad->*field) : nullptr;
}

}  // namespace

void GamesViews::Back() {
    scene().System<GamesService>().CloseView();
}

void GamesViews::Update() {
    const GamesView open = scene().System<GamesService>().openView();
    // Filling happens only on a change, so an unlock, a new score or a sign-in while a view stays
    // open appears when it is next opened.
    if (open == shown) return;
    shown = open;
    Show(achievementsView, open == GamesView::kAchievements);
    Show(leaderboardView, open == GamesView::kLeaderboard);
    if (open == GamesView::kAchievements) FillAchievements();
    if (open == GamesView::kLeaderboard) FillLeaderboard();
}

void GamesViews::FillAchievements() {
    const GamesService& games = scene().System<GamesService>();
    const Traductions* trad = scene().FindObjectOfType<Traductions>();
    if (const std::string* title = Text(trad, &Traductions::tituloLogros))
        SetText(achievementsTitle, *title);
    const bool signedIn = games.IsAuthenticated();
    unlockedShown = 0;
    for (size_t i = 0; i < kAchievementCount; ++i) {
        Show(rows[i], signedIn);
        // The row was just hidden, so its old texts can stay; they are written again before a
        // signed-in player sees them.
        if (!signedIn) continue;
        const AchievementEntry& entry = kAchievementCatalog[i];
        const GamesProfile::Unlock* unlock = games.profile().Find(entry.id);
        if (unlock) ++unlockedShown;
        if (trad) {
            SetText(names[i], trad->*entry.name);
            SetText(descriptions[i], trad->*entry.description);
            // An unlocked achievement shows its date in place of the word for locked.
            SetText(states[i], unlock ? unlock->date : trad->logroBloqueado);
        }
        // The colours need no texts, so they are set even when the scene has no table.
        if (states[i]) states[i]->color = unlock ? kUnlockedColor : kLockedColor;
        if (icons[i]) icons[i]->color = {1, 1, 1, unlock ? 1.0f : kLockedAlpha};
    }
    if (!signedIn) {
        if (const std::string* text = Text(trad, &Traductions::sinSesionLogros))
            SetText(achievementsNote, *text);
        return;
    }
    // With four unlocked this ends in "4 / 13"; the leading word and colon appear only when there
    // is a table.
    SetText(achievementsNote, (trad ? trad->logroDesbloqueado + ": " : std::string()) +
                                  std::to_string(unlockedShown) + " / " +
                                  std::to_string(kAchievementCount));
}

void GamesViews::FillLeaderboard() {
    const GamesService& games = scene().System<GamesService>();
    const Traductions* trad = scene().FindObjectOfType<Traductions>();
    if (const std::string* title = Text(trad, &Traductions::tituloClasificacion))
        SetText(leaderboardTitle, *title);
    const bool signedIn = games.IsAuthenticated();
    scoresShown = 0;
    if (signedIn)
        for (const GamesProfile::Score& score : games.profile().scores) {
            // The profile holds the scores of its leaderboards in one list, best first. Skipping
            // the others keeps that order, so the first match is place 1.
            if (score.leaderboard != GPGSIds::leaderboard_leaderboards) continue;
            if (static_cast<size_t>(scoresShown) >= kScoreRows) break;
            // The old count is the row and the new one the place: the first score goes to row 0
            // and reads "1.".
            const size_t row = static_cast<size_t>(scoresShown++);
            SetText(scores[row], std::to_string(row + 1) + ".  " + std::to_string(score.score));
            SetText(scoreDates[row], score.date);
        }
    // Runs over all rows, so those left from a longer list are hidden: with three scores, rows 0
    // to 2 show and 3 to 9 do not.
    for (size_t row = 0; row < kScoreRows; ++row)
        Show(scoreRows[row], row < static_cast<size_t>(scoresShown));
    // Being signed out is tested first, because the count is 0 then as well.
    std::string Traductions::*note = !signedIn          ? &Traductions::sinSesionClasificacion
                                     : scoresShown == 0 ? &Traductions::sinPuntuaciones
                                                        : nullptr;
    // With scores to show, the note is emptied so that one from an earlier opening does not
    // linger.
    if (!note)
        SetText(leaderboardNote, "");
    else if (const std::string* text = Text(trad, note))
        SetText(leaderboardNote, *text);
}

}  // namespace game
