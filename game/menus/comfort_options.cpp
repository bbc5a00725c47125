/*
 * Drives the options panel for key bindings, reduced motion and high contrast, and carries those
 * choices into the scene. Awake loads the saved choices and Start applies them; each toggle then
 * changes, saves and applies its setting and ends in RefreshTexts, which rebuilds the panel's
 * texts from the current state. Rebinding spans several frames: CaptureKey begins it and Update
 * polls through FinishCapture, with `capturing` holding the awaited action, or -1. While high
 * contrast is on, Update also rims new platforms and fits the plates behind the HUD's texts and
 * icons.
 */
#include "game/menus/comfort_options.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/render/animator.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/font_library.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_element.h"
#include "engine/ui/ui_system.h"
#include "game/common/access_preferences.h"
#include "game/common/comfort.h"
#include "game/common/comfort_tuning.h"
#include "game/common/draw_layers.h"
#include "game/localisation/traductions.h"
#include "game/world/contrast_rim.h"

namespace game {
namespace {

using engine::KeyAction;
using engine::KeyMap;

void SetText(const LabelRef& label, std::string_view text) {
    if (label && label->text != text) label->text = std::string(text);
}

// The caption a player reads for an action, in the current language.
std::string_view ActionCaption(const Traductions* texts, int action) {
    if (!texts) return engine::KeyActionName(static_cast<KeyAction>(action));
    // Indexed by the action's number, so the order here has to follow KeyAction.
    const std::array<const LabelRef*, engine::kKeyActionCount> captions{
        &texts->saltar, &texts->izquierda, &texts->derecha, &texts->pausa};
    const LabelRef& label = *captions[static_cast<size_t>(action)];
    return label ? std::string_view(label->text)
                 : engine::KeyActionName(static_cast<KeyAction>(action));
}

// The code point that starts at `text[i]`, moving `i` past it; a broken sequence reads as
// its first byte.
char32_t NextCodePoint(std::string_view text, size_t& i) {
    // The lead byte gives the count of bytes that follow and, masked, the top bits. For C3 A9,
    // extra is 1, C3 & 1F leaves 3, and (3 << 6) | 29 gives E9, the letter é. The caller must keep
    // `i` inside the text.
    const auto lead = static_cast<unsigned char>(text[i++]);
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t point = extra ? lead & (0x3F >> extra) : lead;
    for (int k = 0; k < extra && i < text.size(); ++k, ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        // `i` stays on the byte that didn't fit, so the next call starts a new character there.
        if ((next & 0xC0) != 0x80) return lead;
        point = (point << 6) | (next & 0x3F);
    }
    return point;
}

// One line of text in the font at `size` reference pixels, by its glyphs' advances: the
// font keeps what it has looked up, so a score's digits cost no allocation once seen.
engine::Vec2 MeasureLine(engine::FontLibrary* fonts, std::string_view text, float size, bool bold) {
    TTF_Font* font = fonts ? fonts->Get(static_cast<int>(std::lround(size)), bold) : nullptr;
    if (!font) {
        // Without a font nothing is drawn to back; a guess keeps the plate the text's shape.
        return {0.6f * size * static_cast<float>(text.size()), 1.2f * size};
    }
    int width = 0;
    char32_t previous = 0;
    for (size_t i = 0; i < text.size();) {
        const char32_t point = NextCodePoint(text, i);
        int advance = 0;
        if (TTF_GlyphMetrics32(font, point, nullptr, nullptr, nullptr, nullptr, &advance) == 0)
            width += advance;
        if (previous) width += TTF_GetFontKerningSizeGlyphs32(font, previous, point);
        previous = point;
    }
    // The font's height rather than the glyphs' own, so the plate doesn't change height as the
    // digits do.
    return {static_cast<float>(width), static_cast<float>(TTF_FontHeight(font))};
}

bool SameRect(const engine::Vec2& a, const engine::Vec2& b) {
    return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f;
}

}  // namespace

engine::Vec2 PlateSize(const ImageRef& plate) {
    const auto* box = plate ? plate->GetComponent<engine::UiElement>() : nullptr;
    return box ? box->size() : engine::Vec2{};
}

void ComfortOptions::Awake() {
    // Once per app run: a scene reload keeps what the player set (and says nothing twice
    // about a broken entry).
    auto& input = scene().System<engine::Input>();
    // The key map's mark stands for both settings, so the comfort choices are loaded only together
    // with the keys.
    if (input.keyMapSet()) return;
    engine::PreferenceStore& preferences = scene().System<engine::Platform>().preferences();
    input.SetKeyMap(LoadKeyMap(preferences));
    scene().System<ComfortSettings>().current = LoadComfort(preferences);
}

void ComfortOptions::Start() {
    // Needed after every scene load, even when Awake returned early: the settings outlive the
    // scene, its animators and plates don't.
    ApplyComfort();
}

void ComfortOptions::Open() {
    if (!panel) return;
    note = Note::kNone;
    panel->SetActive(true);
    RefreshTexts();
}

void ComfortOptions::Close() {
    if (capturing >= 0) {
        // Otherwise Input would go on waiting for a key with no panel to receive it.
        scene().System<engine::Input>().EndKeyCapture();
        capturing = -1;
    }
    if (panel) panel->SetActive(false);
}

void ComfortOptions::CaptureKey(int action) {
    if (action < 0 || action >= engine::kKeyActionCount) return;
    // Set before RefreshTexts, which shows this action's row as "..." and the prompt for a key.
    capturing = action;
    note = Note::kNone;
    scene().System<engine::Input>().BeginKeyCapture();
    RefreshTexts();
}

void ComfortOptions::ResetKeys() {
    auto& input = scene().System<engine::Input>();
    // A pending capture is dropped first, so a key pressed later can't be bound over the defaults.
    if (capturing >= 0) input.EndKeyCapture();
    capturing = -1;
    input.SetKeyMap(KeyMap::Defaults());
    SaveKeyMap(scene().System<engine::Platform>().preferences(), input.keyMap());
    note = Note::kNone;
    RefreshTexts();
}

void ComfortOptions::ToggleReducedMotion() {
    Comfort& comfort = scene().System<ComfortSettings>().current;
    // `comfort` refers to the shared settings, so ApplyComfort, which reads them again, already
    // sees the new value.
    comfort.reducedMotion = !comfort.reducedMotion;
    SaveComfort(scene().System<engine::Platform>().preferences(), comfort);
    ApplyComfort();
    RefreshTexts();
}

void ComfortOptions::ToggleHighContrast() {
    Comfort& comfort = scene().System<ComfortSettings>().current;
    comfort.highContrast = !comfort.highContrast;
    SaveComfort(scene().System<engine::Platform>().preferences(), comfort);
    ApplyComfort();
    RefreshTexts();
}

void ComfortOptions::Update() {
    if (capturing >= 0) FinishCapture();
    if (ComfortOf(scene()).highContrast) {
        RimPlatforms();
        FitPlates();
    }
}

void ComfortOptions::FinishCapture() {
    auto& input = scene().System<engine::Input>();
    const engine::Input::Capture state = input.capture();
    if (state == engine::Input::Capture::kWaiting) return;
    // Copied out because `capturing` has to be -1 by the time RefreshTexts runs, or the row would
    // still read as waiting.
    const int action = capturing;
    capturing = -1;
    note = Note::kNone;
    if (state == engine::Input::Capture::kTaken) {
        KeyMap map = input.keyMap();
        // Bind works on a copy and reports another action that the new binding affected, if any;
        // RefreshTexts names it in the prompt.
        const std::optional<KeyAction> loser =
            map.Bind(static_cast<KeyAction>(action), input.capturedKey());
        note = loser ? Note::kCleared : Note::kNone;
        clearedAction = loser ? static_cast<int>(*loser) : -1;
        input.SetKeyMap(map);
        SaveKeyMap(scene().System<engine::Platform>().preferences(), map);
    }
    // Only now, after capturedKey has been read, and for a cancelled capture too.
    input.EndKeyCapture();
    RefreshTexts();
}

void ComfortOptions::ApplyComfort() {
    // The glow curves of the thunder jump and the journey boost pulse the character's whole
    // brightness, as do the leaves' shimmer: the flashes a player asking for calm means.
    const bool glow = !ComfortOf(scene()).reducedMotion;
    for (engine::Component* c : scene().ComponentsOfType(typeid(engine::Animator)))
        static_cast<engine::Animator*>(c)->glowEnabled = glow;
    // Only the image's enabled flag follows the setting; whether the plate's object is active is
    // decided by FitPlates from its text and icon.
    for (const ImageRef& plate : hudPlates)
        if (plate) plate->enabled = ComfortOf(scene()).highContrast;
}

void ComfortOptions::RimPlatforms() {
    if (!rimSprite) return;
    // A platform gets its rim the first frame it is seen; platforms come a few a second,
    // and a rim goes with its platform.
    const std::vector<engine::GameObject*>& platforms = scene().FindAllWithTag("Terrain");
    for (size_t i = 0; i < platforms.size(); ++i) {
        engine::GameObject& platform = *platforms[i];
        // The rim is drawn for the column's platforms; the wide starting ledges are plain
        // to see and shaped otherwise.
        const auto* rock = platform.GetComponent<engine::SpriteRenderer>();
        if (!rock || !rock->sprite || std::fabs(rock->sprite->size.x - rimSprite->size.x) > 0.01f ||
            std::fabs(rock->sprite->size.y - rimSprite->size.y) > 0.01f)
            continue;
        // The ContrastRim component marks a platform as done; without it a further rim would be
        // added every frame.
        if (platform.GetComponentInChildren<ContrastRim>()) continue;
        engine::GameObject& rim = scene().Create("Contrast Rim", &platform);
        auto& look = rim.AddComponent<engine::SpriteRenderer>(rimSprite);
        look.color = tuning::kContrastRim;
        look.sortingOrder = layer::kPlatform + 1;
        rim.AddComponent<ContrastRim>();
    }
}

engine::Vec2 ComfortOptions::TextSize(size_t plate) {
    const engine::Label& text = *plateTexts[plate];
    // The text alone is the key, which assumes a plate's label keeps its font size and weight. The
    // caller makes sure the label exists.
    if (text.text == measuredText[plate]) return measuredSize[plate];
    auto* ui = scene().FindSystem<engine::UiSystem>();
    measuredText[plate] = text.text;
    measuredSize[plate] =
        MeasureLine(ui ? &ui->fonts() : nullptr, text.text, text.fontSize, text.bold);
    return measuredSize[plate];
}

void ComfortOptions::FitPlates() {
    // The three lists run in parallel: entry `i` of each belongs to the same plate, and the icon
    // may be absent.
    for (size_t i = 0; i < hudPlates.size(); ++i) {
        if (!hudPlates[i] || !plateTexts[i]) continue;
        engine::GameObject& plate = hudPlates[i]->gameObject();
        auto* box = plate.GetComponent<engine::UiElement>();
        const auto* area = plateTexts[i]->GetComponent<engine::UiElement>();
        const auto* icon =
            plateIcons[i] ? plateIcons[i]->GetComponent<engine::UiElement>() : nullptr;
        const bool textShown = plateTexts[i]->gameObject().activeInHierarchy();
        const bool iconShown = icon && plateIcons[i]->activeInHierarchy();
        if (plate.activeSelf() != (textShown || iconShown)) plate.SetActive(textShown || iconShown);
        if (!box || !area || !(textShown || iconShown)) continue;

        // Everything in reference pixels of the canvas, then into the plate's parent.
        float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
        // Grows the bounds to take in a rectangle. A text at 100,10 of 80 by 30 and an icon at
        // 60,5 of 32 by 32 give left 60, top 5, right 180, bottom 40.
        auto cover = [&](float x, float y, float w, float h) {
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x + w);
            bottom = std::max(bottom, y + h);
        };
        if (textShown && !plateTexts[i]->text.empty()) {
            const engine::UiElement::Layout layout = area->ReferenceLayout();
            const engine::PixelRect& r = layout.rect;
            // Text is drawn at its own size whatever the element's scale; a wider text wraps.
            engine::Vec2 size = TextSize(i);
            // A text measured at 240 in an element 200 wide counts as 200, since it wraps there.
            size = {std::min(size.x, r.w), std::min(size.y, r.h)};
            float x = r.x;
            // In an element at x 100 and 200 wide, an 80 wide text starts at 100, 160 or 220 for
            // left, centre and right.
            if (plateTexts[i]->alignment == engine::TextAlign::kCenter) x += (r.w - size.x) / 2;
            if (plateTexts[i]->alignment == engine::TextAlign::kRight) x += r.w - size.x;
            cover(x, r.y + (r.h - size.y) / 2, size.x, size.y);
        }
        if (iconShown) {
            const engine::PixelRect r = icon->ReferenceLayout().rect;
            cover(r.x, r.y, r.w, r.h);
        }
        // With an empty text and no icon nothing was covered, the bounds are still infinite, and
        // the plate keeps its last place.
        if (!(right > left)) continue;
        const engine::Vec2 pad = tuning::kContrastPlatePadding;
        const engine::UiElement* parent = box->parentElement();
        const engine::UiElement::Layout frame =
            parent ? parent->ReferenceLayout()
                   : engine::UiElement::Layout{
                         {0, 0, engine::CanvasOf(*this).size.x, engine::CanvasOf(*this).size.y},
                         {1, 1}};
        // Undoes the parent's offset and scale. With left 60, right 180, a padding of 8 and a
        // parent at x 20 scaled by 2, x is (60 - 8 - 20) / 2 = 16 and the width (180 - 60 + 16) /
        // 2 = 68.
        const engine::Vec2 position{(left - pad.x - frame.rect.x) / frame.scale.x,
                                    (top - pad.y - frame.rect.y) / frame.scale.y};
        const engine::Vec2 size{(right - left + 2 * pad.x) / frame.scale.x,
                                (bottom - top + 2 * pad.y) / frame.scale.y};
        // Only a real change moves it: the interface lays itself out again for one.
        if (!SameRect(box->position(), position)) box->SetPosition(position);
        if (!SameRect(box->size(), size)) box->SetSize(size);
    }
}

void ComfortOptions::RefreshTexts() {
    const auto* texts = scene().FindObjectOfType<Traductions>();
    const KeyMap& map = scene().System<engine::Input>().keyMap();
    for (KeyAction action : engine::kKeyActions) {
        const auto index = static_cast<size_t>(action);
        // `capturing` is -1 when nothing is awaited, which matches no index, so every row then
        // shows its key.
        SetText(keyLabels[index], static_cast<int>(index) == capturing
                                      ? std::string_view("...")
                                      : KeyMap::KeyName(map.key(action)));
    }
    auto onOff = [texts](bool on) -> std::string_view {
        if (!texts) return on ? "On" : "Off";
        return on ? texts->activado : texts->desactivado;
    };
    SetText(reducedMotionValue, onOff(ComfortOf(scene()).reducedMotion));
    SetText(highContrastValue, onOff(ComfortOf(scene()).highContrast));
    std::string message;
    // Waiting for a key outranks the note of the last binding; with neither, the empty message
    // clears the prompt.
    if (capturing >= 0)
        message = texts ? texts->pulsaTecla : "Press a key (Escape cancels)";
    else if (note == Note::kCleared)
        message = (texts ? texts->teclaCambiada : std::string("Swapped with: ")) +
                  std::string(ActionCaption(texts, clearedAction));
    SetText(prompt, message);
}

}  // namespace game
