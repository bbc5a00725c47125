/*
 * Runs the game inside a browser page, one Step per call from the page's main loop. Step waits for
 * the storage, then creates the window and the game through Start; a failed start is reported to
 * the page and not tried again. After that a step applies the window's events and the queued back
 * gesture and motion, advances the game by one or more frames and draws once. The optional
 * autoplayer works on the game's scene, so it is created after the game and dropped before it.
 */
#include "app/web/browser_loop.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <iostream>

#include "app/autoplayer.h"
#include "app/game_app.h"
#include "app/web/page_events.h"
#include "app/window_events.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/render/sdl_render_backend.h"

namespace app {
namespace {

// A frame that took longer (the tab was in the background, the phone was busy) counts as
// this long, so the character never jumps through platforms after a pause.
constexpr float kLongestFrameSeconds = 0.1f;

// The page's size in CSS pixels: the canvas fills it, and SDL follows its resizing.
int PageWidth() {
    // The number after || is used when the page reports no width or a width of 0.
    return EM_ASM_INT({ return window.innerWidth || 540; });
}
int PageHeight() {
    return EM_ASM_INT({ return window.innerHeight || 960; });
}

void TellPage(const std::string& message) {
    std::cerr << "lumivale: " << message << "\n";
    TellPageFailed(message.c_str());
}

}  // namespace

BrowserLoop::BrowserLoop(const Options& options, int framesPerStep)
    : options_(options), framesPerStep_(std::max(1, framesPerStep)) {}

BrowserLoop::~BrowserLoop() {
    // The order matters: the bot was given the game's scene, and the game is attached to the
    // window. Left to the members' own destruction, both would outlive the window destroyed here.
    bot_.reset();
    game_.reset();
    if (window_) SDL_DestroyWindow(window_);
}

bool BrowserLoop::Start() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        TellPage(std::string("cannot start SDL video: ") + SDL_GetError());
        return false;
    }
    window_ =
        SDL_CreateWindow("Lumivale", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, PageWidth(),
                         PageHeight(), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        TellPage(std::string("cannot open the canvas: ") + SDL_GetError());
        return false;
    }
    game_ = std::make_unique<GameApp>(options_);
    std::string error;
    if (!game_->AttachWindow(window_, /*software=*/false, error)) {
        TellPage(error);
        // A null game_ is what started() and Dump() go by, so a game without a window must not
        // stay behind.
        game_.reset();
        return false;
    }
    if (engine::SdlRenderBackend* backend = SdlBackend(*game_)) backend->SetColumn(kColumnShape);
    // The autoplayer keeps simulated time like the headless driver, so a seed plays the
    // same run here as there.
    if (options_.bot) {
        bot_ = std::make_unique<Autoplayer>(game_->scene(), options_.seed, options_.runs,
                                            game_->frameTime());
        bot_->Play(true);
    }
    if (soundWanted_) StartSound();
    // The clock starts after loading, so the first frame is not charged with the time Start took.
    lastMilliseconds_ = emscripten_get_now();
    TellPageStarted();
    return true;
}

void BrowserLoop::QueueMotion(float x, float y, float z) {
    motion_ = engine::Vec3{x, y, z};
}

void BrowserLoop::StartSound() {
    // A touch that comes before the game exists is remembered here, and Start calls this again
    // once the window is attached.
    soundWanted_ = true;
    if (!game_ || soundStarted_) return;
    soundStarted_ = true;
    game_->StartSound();
}

void BrowserLoop::HandleEvents() {
    engine::Input& input = game_->scene().System<engine::Input>();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_WINDOWEVENT) {
            // A hidden page is a minimised window.
            if (event.window.event == SDL_WINDOWEVENT_HIDDEN)
                event.window.event = SDL_WINDOWEVENT_MINIMIZED;
            if (event.window.event == SDL_WINDOWEVENT_SHOWN)
                event.window.event = SDL_WINDOWEVENT_RESTORED;
            if (HandleWindowEvent(event.window, *game_, input, backgrounded_)) continue;
        }
        // Read anew for each event because IntoColumn overwrites ww with the column's width.
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        IntoColumn(event, *game_, ww);
        game_->HandleEvent(event, ww, wh);
    }
    if (backQueued_) {
        backQueued_ = false;
        input.Back();
    }
    if (motion_) {
        // Only the newest reading since the last frame is left, as QueueMotion overwrites the one
        // before.
        const float reading[3] = {motion_->x, motion_->y, motion_->z};
        input.SetAcceleration(engine::SdlSensorTilt::ToTilt(reading));
        motion_.reset();
    }
}

float BrowserLoop::NextFrameTime() {
    const double now = emscripten_get_now();
    // 16 ms gives 0.016 s, a pause of 3 s is cut to 0.1 s, and a negative difference becomes 0.
    const float seconds = static_cast<float>((now - lastMilliseconds_) / 1000.0);
    lastMilliseconds_ = now;
    return std::clamp(seconds, 0.0f, kLongestFrameSeconds);
}

void BrowserLoop::Step() {
    if (!storageReady_ || failed_) return;
    if (!game_ && !Start()) {
        failed_ = true;
        return;
    }
    if (game_->quitRequested()) return;
    HandleEvents();
    const float realFrame = NextFrameTime();
    // Without a bot there is one game frame per display frame, whatever framesPerStep_ says.
    const int steps = bot_ ? framesPerStep_ : 1;
    for (int i = 0; i < steps && !game_->quitRequested(); ++i) {
        if (bot_ && bot_->finished()) {
            bot_.reset();
            break;
        }
        // Tests the option, not bot_: after the autoplayer has finished and been dropped, the game
        // keeps its simulated frame time.
        game_->Frame(options_.bot ? game_->frameTime() : realFrame);
        ++frames_;
    }
    game_->Render();
    // Later steps return at the quit check above, so the page is not told again on each display
    // frame.
    if (game_->quitRequested()) TellPageQuit();
}

std::string BrowserLoop::Dump() {
    return game_ ? game_->Dump().dump() : std::string("null");
}

}  // namespace app
