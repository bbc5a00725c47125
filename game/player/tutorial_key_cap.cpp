#include "game/player/tutorial_key_cap.h"

#include <algorithm>
#include <string_view>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/input/key_map.h"
#include "engine/ui/label.h"
#include "game/localisation/traductions.h"

namespace game {
namespace {

// A bold glyph of the interface's font is about two thirds of its size wide (measured on
// the longest captions of the game); a name is drawn smaller when its longest word would not
// fit the cap, since a word broken in two reads as two keys.
constexpr float kGlyphWidth = 0.68f;
constexpr float kFilled = 0.85f;

size_t LongestWord(std::string_view text) {
    size_t longest = 0;
    size_t run = 0;
    for (char c : text) {
        // A byte that continues a UTF-8 sequence is part of the glyph before it.
        if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;
        run = c == ' ' ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    return longest;
}

}  // namespace

std::string KeyWord(const engine::Scene& scene, int action) {
    if (action < 0 || action >= engine::kKeyActionCount) return "-";
    const auto wanted = static_cast<engine::KeyAction>(action);
    const int key = scene.System<engine::Input>().keyMap().key(wanted);
    const engine::KeyMap defaults = engine::KeyMap::Defaults();
    const Traductions* texts = scene.FindObjectOfType<Traductions>();
    auto word = [&](const std::string& text, const char* otherwise) {
        return texts && !text.empty() ? text : std::string(otherwise);
    };
    if (key == engine::KeyMap::kNoKey) {
        if (wanted == engine::KeyAction::kJump)
            return word(texts ? texts->teclaIntro : "", "Enter");
        if (wanted == engine::KeyAction::kLeft) return "A";
        if (wanted == engine::KeyAction::kRight) return "D";
        return "-";
    }
    if (key == defaults.key(engine::KeyAction::kLeft)) return "\u2190";
    if (key == defaults.key(engine::KeyAction::kRight)) return "\u2192";
    if (key == defaults.key(engine::KeyAction::kJump))
        return word(texts ? texts->teclaEspacio : "", "Space");
    return std::string(engine::KeyMap::KeyName(key));
}

void TutorialKeyCap::Start() {
    Refresh();
}

void TutorialKeyCap::Refresh() {
    if (!word || action < 0 || action >= engine::kKeyActionCount) return;
    const std::string name = KeyWord(scene(), action);
    if (word->text == name) return;
    word->text = name;
    const auto glyphs = static_cast<float>(std::max<size_t>(LongestWord(name), 1));
    word->fontSize = std::min(fontSize, width * kFilled / (kGlyphWidth * glyphs));
}

}  // namespace game
