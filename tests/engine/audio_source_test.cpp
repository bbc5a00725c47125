/*
 * Checks how sources in a scene drive the audio backend, read back through the recording one. A
 * source that does not loop plays once as an effect; a looping one becomes the single music track,
 * and the latest to start owns it. Play and Stop reach the backend at once, while later changes to
 * volume or mute arrive with the next frame, so those tests tick the scene before looking. A muted
 * looping source remembers that it was asked to play and starts when it can be heard.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/standard_systems.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::AudioSystem;
using engine::GameObject;
using engine::NullAudioBackend;
using engine::Scene;

// Each call makes a clip of its own, 441 samples of a constant 100, which last a hundredth of a
// second at 44100 a second.
std::shared_ptr<const AudioClip> Clip(std::string name) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->samples.assign(441, 100);
    return clip;
}

// A scene with its audio going to the null backend, where the test can read it.
class AudioSourceTest : public ::testing::Test {
  protected:
    // Looked up on each call, so it also follows a SetBackend; with a backend of another type the
    // cast throws std::bad_cast.
    NullAudioBackend& backend() {
        return dynamic_cast<NullAudioBackend&>(scene.System<AudioSystem>().backend());
    }
    AudioSource& Source(std::string clipName, bool loop = false) {
        auto& source = scene.Create("speaker").AddComponent<AudioSource>();
        source.clip = Clip(std::move(clipName));
        source.loop = loop;
        return source;
    }
    void Frame() { scene.Tick(1.0f / 60); }

    Scene scene{engine::AddStandardSystems};
};

TEST_F(AudioSourceTest, OneShotPlaysAtItsVolumeUnlessMutedOrSilent) {
    struct Case {
        float volume;
        bool mute;
        bool plays;
        float heard;
    };
    // NaN counts as silence, like zero and below, and the source then makes no play at all, not
    // one at volume 0; 1.7 is heard at 1.
    const Case cases[] = {{0.6f, false, true, 0.6f},
                          {0.6f, true, false, 0},
                          {0, false, false, 0},
                          {-0.5f, false, false, 0},
                          {std::numeric_limits<float>::quiet_NaN(), false, false, 0},
                          {1.7f, false, true, 1}};
    for (const Case& c : cases) {
        AudioSource& source = Source("jump");
        source.volume = c.volume;
        source.mute = c.mute;
        const int64_t before = backend().playCount();
        source.Play();
        ASSERT_EQ(backend().playCount() - before, c.plays ? 1 : 0) << c.volume << " " << c.mute;
        if (c.plays) {
            EXPECT_EQ(backend().LastPlay().clip, "jump");
            EXPECT_FLOAT_EQ(backend().LastPlay().volume, c.heard);
        }
    }
    EXPECT_FALSE(backend().music().playing);
}

TEST_F(AudioSourceTest, LoopingSourceIsMusicAndFollowsItsVolumeAndMute) {
    AudioSource& music = Source("night", true);
    music.volume = 0.8f;
    music.Play();
    EXPECT_TRUE(backend().music().playing);
    EXPECT_EQ(backend().music().clip, "night");
    EXPECT_FLOAT_EQ(backend().music().volume, 0.8f);
    EXPECT_EQ(backend().playCount(), 0);

    music.volume = 0.2f;  // the pause menu lowers it
    Frame();
    EXPECT_FLOAT_EQ(backend().music().volume, 0.2f);
    music.mute = true;
    Frame();
    EXPECT_EQ(backend().music().volume, 0);
    EXPECT_TRUE(backend().music().playing);  // muted, not stopped: it keeps its place
    music.mute = false;
    Frame();
    EXPECT_FLOAT_EQ(backend().music().volume, 0.2f);
    music.volume = -0.04f;  // a fade that overshoots
    Frame();
    EXPECT_EQ(backend().music().volume, 0);
    // Still the first start: going through mute and volume 0 did not restart the track.
    EXPECT_EQ(backend().music().starts, 1);

    music.Stop();
    EXPECT_FALSE(backend().music().playing);
    // Stop also ends the wish to play, so a louder volume must not bring the track back on the
    // next frame.
    music.volume = 1;
    Frame();
    EXPECT_FALSE(backend().music().playing);
}

TEST_F(AudioSourceTest, MutedMusicWaitsUntilItCanBeHeard) {
    AudioSource& music = Source("night", true);
    music.mute = true;
    music.Play();
    // The wish to play outlasts this silent frame; the track starts on the first frame after the
    // source is audible, at the volume it has by then.
    Frame();
    EXPECT_FALSE(backend().music().playing);
    music.mute = false;
    music.volume = 0.5f;
    Frame();
    EXPECT_TRUE(backend().music().playing);
    EXPECT_FLOAT_EQ(backend().music().volume, 0.5f);
    EXPECT_EQ(backend().music().starts, 1);

    music.mute = true;
    music.Play();  // a muted restart does not leave the old track sounding
    EXPECT_FALSE(backend().music().playing);
}

TEST_F(AudioSourceTest, VolumeSetThroughReflectionReachesTheMusic) {
    // The driver's `set` command writes fields through this visitor.
    struct Setter : engine::FieldVisitor {
        std::vector<std::string> names;
        void Field(std::string_view name, bool& value) override {
            names.emplace_back(name);
            if (name == "mute") value = false;
        }
        void Field(std::string_view name, float& value) override {
            names.emplace_back(name);
            if (name == "volume") value = 0.25f;
        }
        // Fields of these kinds would pass unrecorded, so the names checked below cover the bool
        // and float ones only.
        void Field(std::string_view, int&) override {}
        void Field(std::string_view, int64_t&) override {}
        void Field(std::string_view, std::string&) override {}
        void ReadOnly(std::string_view, double) override {}
        void ReadOnly(std::string_view, std::string_view) override {}
    } setter;
    AudioSource& music = Source("night", true);
    music.mute = true;
    music.Play();
    // One pass sets volume to 0.25 and lifts the mute, which the next frame picks up together: the
    // waiting track starts at 0.25.
    music.Reflect(setter);
    EXPECT_EQ(setter.names, (std::vector<std::string>{"volume", "mute"}));
    Frame();
    EXPECT_TRUE(backend().music().playing);
    EXPECT_FLOAT_EQ(backend().music().volume, 0.25f);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsTheMusicWhenTheSceneLoads) {
    // The builder sets playOnAwake after AddComponent has returned, so the source can act on it
    // only later in Load, not as it is added.
    scene.Register(0, [](Scene& s) {
        auto& music = s.Create("camera").AddComponent<AudioSource>();
        music.clip = Clip("night");
        music.loop = true;
        music.volume = 0.6f;
        music.playOnAwake = true;
        // playOnAwake is left at its default here, so this one stays quiet and the play count
        // stays 0.
        s.Create("quiet").AddComponent<AudioSource>().clip = Clip("jump");
    });
    scene.Load(0);
    EXPECT_TRUE(backend().music().playing);
    EXPECT_FLOAT_EQ(backend().music().volume, 0.6f);
    EXPECT_EQ(backend().playCount(), 0);
}

TEST_F(AudioSourceTest, AnotherLoopTakesTheMusicOver) {
    AudioSource& first = Source("night", true);
    AudioSource& second = Source("storm", true);
    first.Play();
    second.volume = 0.4f;
    second.Play();
    EXPECT_EQ(backend().music().clip, "storm");
    first.Stop();  // no longer the music: its Stop leaves the new track alone
    EXPECT_TRUE(backend().music().playing);

    AudioSource& third = Source("rain", true);
    third.volume = 0.7f;
    third.Play();
    second.volume = 0.1f;  // nor do its volume changes reach the new track
    Frame();
    EXPECT_EQ(backend().music().clip, "rain");
    EXPECT_FLOAT_EQ(backend().music().volume, 0.7f);
    EXPECT_EQ(backend().music().starts, 3);
}

TEST_F(AudioSourceTest, RemovingTheMusicObjectStopsTheMusic) {
    AudioSource& music = Source("night", true);
    music.Play();
    scene.Remove(music.gameObject());
    Frame();
    EXPECT_FALSE(backend().music().playing);
}

TEST_F(AudioSourceTest, CopyKeepsTheSettingsButNotTheWishToPlay) {
    AudioSource& music = Source("night", true);
    music.mute = true;
    music.Play();  // waits, muted
    GameObject& copyObject = scene.Instantiate(music.gameObject(), {});
    auto& copy = *copyObject.GetComponent<AudioSource>();
    // The copy shares the clip itself: two shared pointers are equal when they point to the same
    // object.
    EXPECT_EQ(copy.clip, music.clip);
    EXPECT_TRUE(copy.loop);
    copy.mute = false;
    Frame();
    EXPECT_FALSE(backend().music().playing);  // nobody asked the copy to play
    // The original has been waiting all along and starts now, so copying did not take its wish
    // away.
    music.mute = false;
    Frame();
    EXPECT_TRUE(backend().music().playing);
}

TEST_F(AudioSourceTest, NoClipIsAWarningNotACrash) {
    std::vector<std::string> warnings;
    auto previous = engine::SetLogSink([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::kWarning) warnings.emplace_back(line);
    });
    auto& source = scene.Create("empty").AddComponent<AudioSource>();
    source.Play();
    // The old sink goes back before the checks, as a failed ASSERT returns early and the lambda
    // refers to a local vector.
    engine::SetLogSink(std::move(previous));
    EXPECT_EQ(backend().playCount(), 0);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("empty"), std::string::npos);
}

TEST_F(AudioSourceTest, NewBackendTakesTheMusicAlong) {
    AudioSource& music = Source("night", true);
    music.volume = 0.3f;
    music.Play();
    auto& audio = scene.System<AudioSystem>();
    audio.SetBackend(std::make_unique<NullAudioBackend>());
    // No Play and no frame in between: SetBackend itself starts the track on the new backend, at
    // the source's volume.
    EXPECT_TRUE(backend().music().playing);
    EXPECT_EQ(backend().music().clip, "night");
    EXPECT_FLOAT_EQ(backend().music().volume, 0.3f);
    audio.SetBackend(nullptr);  // back to a fresh null backend
    EXPECT_TRUE(backend().music().playing);
}

}  // namespace
