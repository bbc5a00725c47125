/*
 * Checks the two places where game sound can go: a backend that only records what it was asked to
 * play, and one that plays through SDL_mixer and hands everything to a recording fallback when it
 * cannot open. The recording tests need no device and read back names, clamped volumes and counts.
 * The SDL tests go through a fixture that sets SDL_AUDIODRIVER before the backend is made, since
 * SDL reads it when audio starts. They keep each backend in an inner scope, so its destructor has
 * run before they check that SDL audio is shut down.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/mixer_library.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/audio/sdl_mixer_backend.h"
#include "engine/audio/synth.h"
#include "engine/core/log.h"

namespace {

using engine::AudioClip;
using engine::NullAudioBackend;
using engine::SdlMixerBackend;

// Built by appending: GCC 12 misreads `"c" + std::to_string(i)` under -O2 as an overlap.
std::string Numbered(const char* prefix, int64_t number) {
    std::string name = prefix;
    name += std::to_string(number);
    return name;
}

// A clip with a name and no samples. The recording tests compare names and volumes, so this is
// enough for them; the SDL backend makes no chunk from one.
AudioClip Named(std::string name) {
    AudioClip clip;
    clip.name = std::move(name);
    return clip;
}

TEST(AudioNullBackend, RecordsPlaysWithClampedVolumes) {
    struct Case {
        float asked;
        float played;
    };
    // Volumes are held to 0..1: 2 and infinity play at 1, -1 at 0. NaN fails every ordered
    // comparison, so a plain min and max could let it through; it must come out as 0.
    const Case cases[] = {{0.5f, 0.5f},
                          {0, 0},
                          {1, 1},
                          {2, 1},
                          {-1, 0},
                          {std::numeric_limits<float>::quiet_NaN(), 0},
                          {std::numeric_limits<float>::infinity(), 1}};
    NullAudioBackend backend;
    for (size_t i = 0; i < std::size(cases); ++i)
        backend.Play(Named(Numbered("clip", int64_t(i))), cases[i].asked);

    auto plays = backend.RecentPlays();
    ASSERT_EQ(plays.size(), std::size(cases));
    for (size_t i = 0; i < plays.size(); ++i) {
        EXPECT_EQ(plays[i].clip, Numbered("clip", int64_t(i)));
        EXPECT_EQ(plays[i].volume, cases[i].played) << "asked " << cases[i].asked;
    }
    EXPECT_EQ(backend.playCount(), int64_t(std::size(cases)));
    EXPECT_EQ(backend.LastPlay().clip, "clip6");
}

TEST(AudioNullBackend, KeepsCountingButRemembersOnlyTheLatestPlays) {
    NullAudioBackend backend;
    EXPECT_EQ(backend.LastPlay().clip, "");
    for (int i = 0; i < 10000; ++i) backend.Play(Named(Numbered("c", i)), 1);
    EXPECT_EQ(backend.playCount(), 10000);
    auto plays = backend.RecentPlays();
    ASSERT_EQ(plays.size(), size_t(NullAudioBackend::kHistory));
    // The clips run from c0 to c9999, so the oldest one kept is 10000 minus the history size; were
    // that 100, it would be c9900.
    EXPECT_EQ(plays.front().clip, Numbered("c", 10000 - NullAudioBackend::kHistory));
    EXPECT_EQ(plays.back().clip, "c9999");
    EXPECT_EQ(backend.LastPlay().clip, "c9999");
}

TEST(AudioNullBackend, TracksTheMusic) {
    NullAudioBackend backend;
    EXPECT_FALSE(backend.music().playing);
    backend.PlayMusic(Named("night"), 0.7f);
    EXPECT_TRUE(backend.music().playing);
    EXPECT_EQ(backend.music().clip, "night");
    EXPECT_FLOAT_EQ(backend.music().volume, 0.7f);
    backend.SetMusicVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(backend.music().volume, 0);
    backend.SetMusicVolume(3);
    EXPECT_EQ(backend.music().volume, 1);
    backend.StopMusic();
    EXPECT_FALSE(backend.music().playing);
    backend.PlayMusic(Named("night"), 0.2f);
    backend.StopAll();
    EXPECT_FALSE(backend.music().playing);
    // Each PlayMusic counts as a start, while the volume changes between them do not.
    EXPECT_EQ(backend.music().starts, 2);
    EXPECT_EQ(backend.stopAllCount(), 1);
    EXPECT_EQ(backend.playCount(), 0);  // music is not an effect
}

// Points SDL at an audio driver for one test and puts the old choice back.
class AudioSdlMixerBackend : public ::testing::Test {
  protected:
    // GTEST_SKIP returns from this method only, so a test must look at IsSkipped() afterwards and
    // return itself.
    void UseDriver(const char* driver) {
        if (SDL_WasInit(SDL_INIT_AUDIO)) GTEST_SKIP() << "SDL audio is already running here";
        // The driver the test found is what it leaves, however often it changes it.
        if (!saved_) {
            // An unset variable leaves previous_ empty, and TearDown then unsets it again; saved_
            // is what tells that case from not having looked yet.
            if (const char* old = std::getenv("SDL_AUDIODRIVER")) previous_ = old;
            saved_ = true;
        }
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    void TearDown() override {
        if (previous_)
            setenv("SDL_AUDIODRIVER", previous_->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }

  private:
    bool saved_ = false;
    std::optional<std::string> previous_;
};

TEST_F(AudioSdlMixerBackend, PlaysThroughTheDummyDeviceAndCachesEachClipOnce) {
    UseDriver("dummy");
    if (IsSkipped()) return;
    auto blip = engine::Synthesize("length 0.05\ntone sine 880", "blip");
    auto night = engine::Synthesize("loop\nlength 0.5\nnotes A3", "night");
    ASSERT_TRUE(blip.ok() && night.ok());
    {
        SdlMixerBackend backend;
        ASSERT_TRUE(backend.open());
        for (int i = 0; i < 40; ++i) backend.Play(blip.clip, 0.5f);  // more than the channels
        backend.Play(Named("empty"), 1);
        backend.PlayMusic(night.clip, 0.8f);
        backend.SetMusicVolume(std::numeric_limits<float>::quiet_NaN());
        backend.PlayMusic(night.clip, 0.4f);
        // Blip and night, one chunk each: the 40 plays share one, the second PlayMusic finds the
        // first one's, and the clip without samples adds none.
        EXPECT_EQ(backend.cachedChunks(), 2u);

        AudioClip copy = blip.clip;  // another clip: its own chunk
        backend.Play(copy, 1);
        EXPECT_EQ(backend.cachedChunks(), 3u);

        // Playing a clip again must not cut the play still sounding (ten seconds long).
        backend.StopAll();
        AudioClip hum;
        hum.name = "hum";
        // 441000 samples at 44100 a second are ten seconds; zeros are silent, yet the channel
        // still counts as busy.
        hum.samples.assign(441000, 0);
        backend.Play(hum, 1);
        backend.Play(hum, 1);
        std::string error;
        // Asks the mixer itself: Playing(-1) counts the busy channels, and after StopAll only the
        // two hums can be among them.
        const std::optional<engine::MixerLibrary> mixer = engine::OpenMixerLibrary(error);
        ASSERT_TRUE(mixer) << error;
        EXPECT_EQ(mixer->Playing(-1), 2);
        backend.StopMusic();
        backend.StopAll();
        EXPECT_EQ(backend.fallback().playCount(), 0);
    }
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
}

// Without a sound device, or without SDL_mixer itself (opened as the backend is made, not
// linked), the game plays on silently and says so once, naming what it lacked.
TEST_F(AudioSdlMixerBackend, WithoutADeviceOrTheLibraryWarnsAndRecordsLikeTheNullBackend) {
    // The third case names a real library that loads but lacks the mixer's functions, so opening
    // fails at the lookup instead of the load.
    const struct {
        const char* what;
        const char* driver;
        const char* library;
        const char* said;
    } cases[] = {
        {"no device", "no_such_driver", engine::kMixerLibraryName, "no sound device"},
        {"no library", "dummy", "libno_such_mixer.so.0", "cannot load libno_such_mixer.so.0"},
        {"not SDL_mixer", "dummy", "libSDL2-2.0.so.0", "libSDL2-2.0.so.0 has no Mix_OpenAudio"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UseDriver(c.driver);
        if (IsSkipped()) return;
        std::vector<std::string> warnings;
        auto previousSink = engine::SetLogSink([&](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::kWarning) warnings.emplace_back(line);
        });
        {
            SdlMixerBackend backend(c.library);
            EXPECT_FALSE(backend.open());
            backend.Play(Named("jump"), 4);
            backend.PlayMusic(Named("night"), 0.3f);
            EXPECT_EQ(backend.fallback().LastPlay().clip, "jump");
            EXPECT_EQ(backend.fallback().LastPlay().volume, 1);
            EXPECT_TRUE(backend.fallback().music().playing);
            backend.StopAll();
            EXPECT_FALSE(backend.fallback().music().playing);
        }
        // The sink writes into this round's warnings, so it is taken out before they go, and
        // before an ASSERT can leave the test early.
        engine::SetLogSink(std::move(previousSink));
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(c.said), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find("playing silently"), std::string::npos) << warnings[0];
        // The next round's UseDriver skips if SDL audio is still running.
        EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
    }
}

}  // namespace
