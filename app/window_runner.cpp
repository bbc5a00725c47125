/*
 * Plays the game in a desktop window, from starting SDL to the exit code. Each pass of the loop
 * drains the SDL events, advances the game by the time since the last pass, draws, and sleeps for
 * what is left of the frame. The loop ends when the game asks to quit, the autoplayer has finished
 * or the --frames limit is reached. SDL, the window, the game and then the tilt feeder and the bot
 * are set up in that order, each needing the ones before it.
 */
#include "app/window_runner.h"

#include <SDL.h>

#include <iostream>
#include <memory>
#include <utility>

#include "app/autoplayer.h"
#include "app/bot_choice.h"
#include "app/game_app.h"
#include "app/window_events.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/render/render_system.h"
#include "engine/render/sdl_render_backend.h"
#include "game/replay/replay_desk.h"

namespace app {
namespace {

constexpr int kWindowWidth = 540;
constexpr int kWindowHeight = 960;
// Integer division makes this 16, so the delay alone holds the loop to about 62 frames a second.
constexpr Uint32 kFrameMilliseconds = 1000 / 60;

struct SdlVideo {
    bool ok = false;
    SdlVideo() { ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) == 0; }
    // Runs on every return from RunWindow, since its SdlVideo is the first local there and so the
    // last destroyed.
    ~SdlVideo() { SDL_Quit(); }
};

}  // namespace

int RunWindow(const Options& options, std::optional<game::RunRecording> replay) {
    SdlVideo video;
    if (!video.ok) {
        std::cerr << "lumivale: cannot start SDL video: " << SDL_GetError() << "\n";
        return 1;
    }
    int width = options.screenGiven ? options.screenWidth : kWindowWidth;
    int height = options.screenGiven ? options.screenHeight : kWindowHeight;
    SDL_Window* window =
        SDL_CreateWindow("Lumivale", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::cerr << "lumivale: cannot open a window: " << SDL_GetError() << "\n";
        return 1;
    }
    int code = 0;
    {
        // The inner block exists so that, once the loop ends, the game is gone before the window
        // it draws in is destroyed.
        GameApp game(options, std::move(replay));
        std::string error;
        if (!game.AttachWindow(window, /*software=*/false, error)) {
            std::cerr << "lumivale: " << error << "\n";
            SDL_DestroyWindow(window);
            return 1;
        }
        if (engine::SdlRenderBackend* backend = SdlBackend(game)) backend->SetColumn(kColumnShape);
        engine::Input& input = game.scene().System<engine::Input>();
        // The accelerometer and the autoplayer are read inside each frame, first thing.
        engine::SdlSensorTilt tilt;
        if (tilt.available()) input.AddFeeder(tilt);
        std::unique_ptr<Autoplayer> bot;
        if (options.bot) {
            bot = MakeAutoplayer(options, game.scene(), options.runs);
            bot->Play(true);
        }
        bool fullscreen = false;
        bool backgrounded = false;
        Uint64 last = SDL_GetTicks64();
        // Counts drawn passes, and only when --frames was given; the undrawn frames of a replay's
        // opening are left out. A limit of 3 ends after the third picture, and a limit of 0 still
        // draws one.
        long long frames = 0;
        while (!game.quitRequested()) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                if (event.type == SDL_QUIT) game.RequestQuit();
                // Holding F11 down sends repeats, which would otherwise flip the window back and
                // forth. The repeats go on to the game like other keys.
                if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 &&
                    !event.key.repeat) {
                    fullscreen = !fullscreen;
                    SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                    continue;
                }
                if (event.type == SDL_WINDOWEVENT &&
                    HandleWindowEvent(event.window, game, input, backgrounded))
                    continue;
                int ww = 0, wh = 0;
                SDL_GetWindowSize(window, &ww, &wh);
                IntoColumn(event, game, ww);
                game.HandleEvent(event, ww, wh);
            }
            // Leaves before another frame is played, so a session that ends this way does not
            // reach the --screenshot step below.
            if (bot && bot->finished()) break;
            Uint64 now = SDL_GetTicks64();
            float frameTime = static_cast<float>(now - last) / 1000.0f;
            last = now;
            game.Frame(frameTime);
            // A replay's opening is played through without being drawn: the picture starts at
            // the run's first jump. It is a few hundred frames at most.
            for (auto& runs = game.scene().System<game::ReplayDesk>();
                 runs.InOpening() && !game.quitRequested();)
                game.Frame(frameTime);
            game.Render();
            // --frames ends a windowed session too, after writing --screenshot if asked.
            if (options.frames >= 0 && ++frames >= options.frames) {
                if (!options.screenshot.empty() && !game.Screenshot(options.screenshot, error)) {
                    std::cerr << "lumivale: " << error << "\n";
                    code = 1;
                }
                break;
            }
            // Measured from the start of the frame, drawing included: 5 ms of work leaves a delay
            // of 11 ms, and 16 ms or more leaves none.
            Uint64 spent = SDL_GetTicks64() - now;
            if (spent < kFrameMilliseconds)
                SDL_Delay(static_cast<Uint32>(kFrameMilliseconds - spent));
        }
        // The tilt feeder is a local declared after the game and is destroyed first, so the input
        // must not keep hold of it.
        input.RemoveFeeder(tilt);
    }
    SDL_DestroyWindow(window);
    return code;
}

}  // namespace app
