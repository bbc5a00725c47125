/*
 * Walks the player through the tutorial panels with coroutines. A step typically hides the panel
 * before it, writes its own text, shows itself, waits a set time and then reveals the control that
 * goes on. StartAfterTuto chooses between the orb panels and the run screen. Two flags carry the
 * progress: tutorial, cleared by SkipTutorial or EndTutorial, and kennenTutorial, cleared by the
 * second orb panel or by skipping the orb panels; ResetTutorial can raise both again.
 */
#include <string>
#include <string_view>

#include "engine/core/scene.h"
#include "engine/input/key_map.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/localisation/traductions.h"
#include "game/player/player_controller.h"
#include "game/player/player_tuning.h"
#include "game/player/run_screens.h"
#include "game/player/tutorial_key_cap.h"
#include "game/world/shadow.h"

// The two tutorials: jump, tilt and the perfect jump before the first run, capes and star
// offers on its final death screen, and the thunder orbs once the kennen cape is worn.
namespace game {
namespace {

// Where a panel keeps its parts: the text it is given, and the control that goes on.
constexpr int kTextChild = 1;
constexpr int kContinueChild = 3;
// Every panel's skip comes after the children above.
constexpr int kSkipChild = 4;
// The fourth panel's text and picture wait for its step; the fifth goes on from child 2.
constexpr int kFourthPictureChild = 2;
constexpr int kFifthContinueChild = 2;
// What the fifth panel brings to the front of the final death screen.
constexpr int kFinalDeathFrontChild = 2;

// A null panel or a null child is passed over, so the routines can call this without checking what
// the scene holds.
void ShowChild(const ObjectRef& panel, int index, bool shown) {
    if (!panel) return;
    if (engine::GameObject* child = panel->transform().GetChild(index)) child->SetActive(shown);
}

// A scene without a text table keeps the text the panel was built with.
void WriteText(const ObjectRef& panel, const Traductions* trad, std::string Traductions::*text) {
    if (!panel || !trad) return;
    if (engine::GameObject* child = panel->transform().GetChild(kTextChild))
        if (auto* label = child->GetComponent<engine::Label>()) label->text = trad->*text;
}

// Each {name} of the text stands for the word of that key.
std::string WithKeys(std::string text, const engine::Scene& scene) {
    struct Slot {
        std::string_view mark;
        engine::KeyAction action;
    };
    static constexpr Slot kSlots[] = {{"{jump}", engine::KeyAction::kJump},
                                      {"{left}", engine::KeyAction::kLeft},
                                      {"{right}", engine::KeyAction::kRight}};
    // The text came in by value, so the table keeps its marks and the next showing can name a
    // newly chosen key.
    for (const Slot& slot : kSlots)
        for (size_t at = text.find(slot.mark); at != std::string::npos;
             at = text.find(slot.mark, at)) {
            const std::string word = KeyWord(scene, static_cast<int>(slot.action));
            text.replace(at, slot.mark.size(), word);
            // The search goes on after the inserted word, not inside it: with "{jump}" at 0
            // replaced by "Space", it resumes at 5.
            at += word.size();
        }
    return text;
}

// The keycaps name the player's keys of the moment; written as the panel shows, so its first
// frame already names the key chosen in the options.
void NameTheKeys(engine::Scene& scene) {
    for (engine::Component* c : scene.ComponentsOfType(typeid(TutorialKeyCap)))
        static_cast<TutorialKeyCap*>(c)->Refresh();
}

}  // namespace

// The keys' text is used only in the editor, with a text table whose entry for it is filled;
// otherwise the device text is written as it stands, with no {name} replaced. The test for trad
// comes before it is dereferenced.
void PlayerController::WriteTutorialText(const ObjectRef& panel,
                                         std::string Traductions::*deviceText,
                                         std::string Traductions::*keysText) {
    if (!InEditor() || !trad || (trad->*keysText).empty()) {
        WriteText(panel, trad, deviceText);
        return;
    }
    if (!panel) return;
    if (engine::GameObject* child = panel->transform().GetChild(kTextChild))
        if (auto* label = child->GetComponent<engine::Label>())
            label->text = WithKeys(trad->*keysText, scene());
}

void PlayerController::Tutorial() {
    StartRoutine(FirstTuto());
    // Shown from here on, its parts still hidden, so the final death screen has it ready.
    SetShown(fourthTutorialCanvas, true);
}

void PlayerController::SecondTutorial() {
    StartRoutine(SecondTuto());
}

void PlayerController::ThirdTutorial() {
    StartRoutine(ThirdTuto());
}

void PlayerController::KennenTutorial() {
    StartRoutine(KennenTuto());
}

void PlayerController::KennenTutorial2() {
    StartRoutine(KennenTuto2());
}

void PlayerController::FourthTutorial() {
    StartRoutine(FourthTuto());
}

void PlayerController::FifthTutorial() {
    StartRoutine(FifthTuto());
}

void PlayerController::SixthTutorial() {
    StartRoutine(SixthTuto());
}

engine::Routine PlayerController::FirstTuto() {
    WriteTutorialText(firstTutorialCanvas, &Traductions::tuto1, &Traductions::tuto1Teclado);
    NameTheKeys(scene());
    SetShown(firstTutorialCanvas, true);
    co_await engine::WaitSeconds{tuning::kFirstTutorialsWait};
    ShowChild(firstTutorialCanvas, kContinueChild, true);
    co_await engine::NextFrame{};
}

// The first panel goes before the second is shown, so the two never stand over each other. The
// wait starts once the panel is up, which gives its text the full reading time.
engine::Routine PlayerController::SecondTuto() {
    SetShown(firstTutorialCanvas, false);
    WriteTutorialText(secondTutorialCanvas, &Traductions::tuto2, &Traductions::tuto2Teclado);
    SetShown(secondTutorialCanvas, true);
    co_await engine::WaitSeconds{tuning::kFirstTutorialsWait};
    ShowChild(secondTutorialCanvas, kContinueChild, true);
    co_await engine::NextFrame{};
}

engine::Routine PlayerController::ThirdTuto() {
    SetShown(secondTutorialCanvas, false);
    WriteTutorialText(thirdTutorialCanvas, &Traductions::tuto3, &Traductions::tuto3Teclado);
    NameTheKeys(scene());
    SetShown(thirdTutorialCanvas, true);
    co_await engine::WaitSeconds{tuning::kFirstTutorialsWait};
    ShowChild(thirdTutorialCanvas, kContinueChild, true);
    co_await engine::NextFrame{};
}

// Only the parts are revealed here: the canvas itself was shown by Tutorial(), and without that
// call they would stay hidden with it.
engine::Routine PlayerController::FourthTuto() {
    WriteText(fourthTutorialCanvas, trad, &Traductions::tuto4);
    // The button stays off through the fifth and sixth panels; EndTutorial or SkipTutorial must
    // run to give it back.
    if (screens) screens->SetDoubleStarsEnabled(false);
    ShowChild(fourthTutorialCanvas, kTextChild, true);
    ShowChild(fourthTutorialCanvas, kFourthPictureChild, true);
    ShowChild(fourthTutorialCanvas, kSkipChild, true);
    co_await engine::WaitSeconds{tuning::kLaterTutorialsWait};
    ShowChild(fourthTutorialCanvas, kContinueChild, true);
    co_await engine::NextFrame{};
}

engine::Routine PlayerController::FifthTuto() {
    SetShown(fourthTutorialCanvas, false);
    WriteText(fifthTutorialCanvas, trad, &Traductions::tuto5);
    SetShown(fifthTutorialCanvas, true);
    if (ObjectRef finalDeath = screens ? screens->FinalDeathScreen() : ObjectRef()) {
        engine::Transform& screen = finalDeath->transform();
        // The last sibling index puts this child in front of the others. Of six children, number 2
        // moves to 5 and the ones after it slide down by one, so index 2 then names a different
        // child.
        if (engine::GameObject* front = screen.GetChild(kFinalDeathFrontChild))
            front->transform().SetSiblingIndex(screen.childCount() - 1);
    }
    co_await engine::WaitSeconds{tuning::kLaterTutorialsWait};
    ShowChild(fifthTutorialCanvas, kFifthContinueChild, true);
    co_await engine::NextFrame{};
}

engine::Routine PlayerController::SixthTuto() {
    SetShown(fifthTutorialCanvas, false);
    WriteText(sixthTutorialCanvas, trad, &Traductions::tuto6);
    SetShown(sixthTutorialCanvas, true);
    co_await engine::WaitSeconds{tuning::kLaterTutorialsWait};
    ShowChild(sixthTutorialCanvas, kContinueChild, true);
    co_await engine::NextFrame{};
}

engine::Routine PlayerController::KennenTuto() {
    SetShown(kennenOrbTuto, true);
    WriteText(kennenTuto1, trad, &Traductions::kennenTuto1);
    SetShown(kennenTuto1, true);
    co_await engine::WaitSeconds{tuning::kLaterTutorialsWait};
    ShowChild(kennenTuto1, kContinueChild, true);
    co_await engine::NextFrame{};
}

engine::Routine PlayerController::KennenTuto2() {
    WriteText(kennenTuto2, trad, &Traductions::kennenTuto2);
    SetShown(kennenTuto1, false);
    SetShown(kennenTuto2, true);
    co_await engine::WaitSeconds{tuning::kLaterTutorialsWait};
    ShowChild(kennenTuto2, kContinueChild, true);
    // Dropped only once the continue control is out. From then on StartAfterTuto takes its second
    // branch; with the flag still up it would start the orb panels over again.
    kennenTutorial = false;
    co_await engine::NextFrame{};
}

// Serves two moments. With the kennen cape worn and its flag up, it leads from the third panel to
// the orb panels; after KennenTuto2 has cleared the flag, or without the cape, it clears the
// panels away and opens the run screen.
void PlayerController::StartAfterTuto() {
    if (Wears(Cape::kennen) && kennenTutorial) {
        SetShown(thirdTutorialCanvas, false);
        StartRoutine(KennenTuto());
        return;
    }
    SetShown(kennenTuto2, false);
    SetShown(thirdTutorialCanvas, false);
    ShowRunScreen();
}

void PlayerController::ShowRunScreen() {
    if (screens) screens->ShowRunCounters();
    SetShown(starsText, true);
    if (shadow) shadow->shadowSpeed = 0;
}

void PlayerController::SkipTutorial() {
    auto shown = [](const ObjectRef& panel) { return panel && panel->activeSelf(); };
    // Both answers must be taken before the loop below hides the panels. The fourth, fifth and
    // sixth panels count for neither, so a skip on the final death screen does not bring up the
    // run counters.
    const bool orbs = shown(kennenTuto1) || shown(kennenTuto2);
    const bool beforeRun = orbs || shown(firstTutorialCanvas) || shown(secondTutorialCanvas) ||
                           shown(thirdTutorialCanvas);
    // No routine is stopped here: one still waiting will later turn on a continue control inside a
    // panel that is already hidden.
    for (const ObjectRef* panel :
         {&firstTutorialCanvas, &secondTutorialCanvas, &thirdTutorialCanvas, &fourthTutorialCanvas,
          &fifthTutorialCanvas, &sixthTutorialCanvas, &kennenTuto1, &kennenTuto2})
        SetShown(*panel, false);
    // Skipping the orb panels leaves tutorial as it was, and skipping another panel leaves
    // kennenTutorial as it was.
    if (orbs) {
        kennenTutorial = false;
    } else {
        // Undoes what FourthTuto did to the button; when the skip comes before a run, it is simply
        // set on.
        if (screens) screens->SetDoubleStarsEnabled(true);
        tutorial = false;
    }
    if (beforeRun) ShowRunScreen();
}

// The ordinary way out after the sixth panel, restoring the same button and flag as a skip does.
void PlayerController::EndTutorial() {
    SetShown(sixthTutorialCanvas, false);
    if (screens) screens->SetDoubleStarsEnabled(true);
    tutorial = false;
}

void PlayerController::ResetTutorial(bool reset) {
    tutorial = reset;
    // Without the cape bought, the orb panels' flag keeps its value whichever way reset goes.
    if (capeBought[Cape::kennen]) kennenTutorial = reset;
    if (screens) screens->ShowTutorialConfirm();
}

}  // namespace game
