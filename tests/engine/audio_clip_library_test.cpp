/*
 * Checks a library that turns sound recipes, read from text, into clips whose samples are made
 * only on demand. Adding a recipe parses it and keeps it by name, Get hands out a shared clip that
 * stays empty until it is rendered, and Render fills that clip once. The fixture catches the log
 * for each test, so that a bad recipe, a missing folder or an unknown name can be checked by its
 * message. The last test runs the library inside an AudioSystem and shows that the silent backend
 * leaves clips unrendered, while a sounding one gets them filled before it plays.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/clip_library.h"
#include "engine/audio/recipe.h"
#include "engine/audio/synth.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/standard_systems.h"

namespace {

namespace fs = std::filesystem;
using engine::ClipLibrary;

// Collects log lines instead of printing them.
class AudioClipLibrary : public ::testing::Test {
  protected:
    // Everything but info goes to problems_, so a test that expects it empty also fails on a
    // warning.
    void SetUp() override {
        previous_ = engine::SetLogSink([this](engine::LogLevel level, std::string_view line) {
            (level == engine::LogLevel::kInfo ? infos_ : problems_).emplace_back(line);
        });
    }
    void TearDown() override {
        // The sink holds this fixture's address, so the old one goes back before the fixture is
        // gone.
        engine::SetLogSink(std::move(previous_));
        if (!folder_.empty()) fs::remove_all(folder_);
    }

    // The process id and the test's name keep tests that run at once out of each other's folder;
    // TearDown removes the folder remembered here.
    fs::path TempFolder() {
        folder_ = fs::temp_directory_path() /
                  ("lumivale_sounds_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_);
        return folder_;
    }

    static void Write(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    std::vector<std::string> problems_;
    std::vector<std::string> infos_;

  private:
    engine::LogSink previous_;
    fs::path folder_;
};

TEST_F(AudioClipLibrary, EveryShippedRecipeRendersAudibleCleanAudio) {
    const fs::path folder = fs::path(LUMIVALE_ASSET_DIR) / "sounds";
    ASSERT_EQ(engine::DefaultSoundFolder(), folder);
    int recipes = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".txt") ++recipes;

    ClipLibrary library;
    EXPECT_EQ(library.LoadFolder(folder), recipes);
    EXPECT_EQ(problems_, std::vector<std::string>{});

    for (const char* name : {"jump", "perfect_jump", "thunder_jump", "boost_start", "boost_launch",
                             "rescue", "orb_pickup", "star_chime_1", "star_chime_2", "star_chime_3",
                             "platform_crack", "ui_click", "shadow_rumble", "music"})
        EXPECT_TRUE(library.Contains(name)) << name;
    // The feel of landings, perfect chains and deaths.
    for (const char* name : {"landing", "perfect_chain_1", "perfect_chain_5", "death"})
        EXPECT_TRUE(library.Contains(name)) << name;

    for (const std::string& name : library.Names()) {
        SCOPED_TRACE(name);
        std::ifstream file(folder / (name + ".txt"));
        std::string text((std::istreambuf_iterator<char>(file)), {});
        engine::ParsedRecipe parsed = engine::ParseRecipe(text);
        ASSERT_TRUE(parsed.ok());

        auto clip = library.Get(name);
        library.Render(*clip);
        const auto& samples = clip->samples;
        ASSERT_FALSE(samples.empty());
        int peak = 0, railed = 0;
        double sum = 0, squares = 0;
        for (int16_t s : samples) {
            peak = std::max(peak, std::abs(int(s)));
            // Counts samples at full scale, 32767 or beyond on either side, where a mix that is
            // too loud gets flattened.
            railed += std::abs(int(s)) >= 32767;
            sum += s;
            squares += double(s) * s;
        }
        const double n = double(samples.size());
        // In 16-bit steps: the peak must pass about 6553, the root mean square about 655, and the
        // mean must stay within about 327 of zero.
        EXPECT_GT(peak, 0.2 * 32767);
        EXPECT_EQ(railed, 0);
        EXPECT_GT(std::sqrt(squares / n), 0.02 * 32767);
        EXPECT_LT(std::fabs(sum / n), 0.01 * 32767);  // no offset
        // A one-shot that starts or ends far from zero clicks against the silence around it; a
        // loop's end runs into its own start instead.
        if (!parsed.recipe->loop) {
            EXPECT_LE(std::abs(samples.front()), 100);
            EXPECT_LE(std::abs(samples.back()), 100);
        }
    }

    auto music = library.Get("music");
    EXPECT_GE(music->Length(), 20);
    EXPECT_LE(music->Length(), 40);
}

TEST_F(AudioClipLibrary, BadRecipeIsLoggedWithItsFileAndLineAndTheRestLoad) {
    const fs::path folder = TempFolder();
    Write(folder / "good.txt", "length 0.1\ntone sine 440\n");
    // The gain is a word, not a number, on the second line, which the message must name.
    Write(folder / "bad.txt", "length 0.1\ntone sine 440 gain loud\n");
    // Neither counted as loaded nor reported as bad: a file with this extension is passed over.
    Write(folder / "readme.md", "not a recipe");

    ClipLibrary library;
    EXPECT_EQ(library.LoadFolder(folder), 1);
    EXPECT_EQ(library.Names(), std::vector<std::string>{"good"});
    ASSERT_EQ(problems_.size(), 1u);
    EXPECT_NE(problems_[0].find("bad.txt"), std::string::npos) << problems_[0];
    EXPECT_NE(problems_[0].find("line 2"), std::string::npos) << problems_[0];
}

TEST_F(AudioClipLibrary, MissingFolderIsLoggedNotFatal) {
    ClipLibrary library;
    EXPECT_EQ(library.LoadFolder("/nonexistent/lumivale/sounds"), 0);
    EXPECT_EQ(problems_.size(), 1u);
    EXPECT_EQ(library.size(), 0u);
}

TEST_F(AudioClipLibrary, UnknownNameGivesSilenceAndWarnsOnce) {
    ClipLibrary library;
    ASSERT_TRUE(library.AddRecipe("beep", "length 0.1\ntone sine 880"));
    // The silent clip is kept for the unknown name, so the second Get returns the same one without
    // a second warning; the name still does not count as contained.
    auto first = library.Get("boop");
    auto second = library.Get("boop");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->name, "boop");
    EXPECT_TRUE(first->samples.empty());
    EXPECT_EQ(first->Length(), 0);
    ASSERT_EQ(problems_.size(), 1u);
    EXPECT_NE(problems_[0].find("boop"), std::string::npos);
    EXPECT_FALSE(library.Contains("boop"));
    library.Render(*first);  // not one of its recipes: stays silent
    EXPECT_TRUE(first->samples.empty());
}

TEST_F(AudioClipLibrary, ReplacingAClipLeavesTheOldOneToItsHolders) {
    ClipLibrary library;
    ASSERT_TRUE(library.AddRecipe("beep", "length 0.1\ntone sine 880"));
    auto held = library.Get("beep");
    ASSERT_TRUE(library.AddRecipe("beep", "length 0.2\ntone sine 440"));
    library.Render(*held);
    // The old recipe is still the one rendered: 0.1 s at 44100 a second is 4410 samples, while the
    // new 0.2 s gives 8820.
    EXPECT_EQ(held->samples.size(), 4410u);
    EXPECT_FALSE(library.AddRecipe("beep", "length 0.2\ntone sine"));
    auto current = library.Get("beep");
    library.Render(*current);
    EXPECT_EQ(current->samples.size(), 8820u);  // a bad recipe replaces nothing
    // Once nobody holds the first clip, its recipe goes too.
    held.reset();
    ASSERT_TRUE(library.AddRecipe("boop", "length 0.1\ntone sine 220"));
    // Only boop is waiting: both beep clips are rendered, and the refused recipe added nothing.
    EXPECT_EQ(library.unrendered(), 1u);
}

TEST_F(AudioClipLibrary, ClipsGetTheirSamplesOnceAndOnlyWhenAsked) {
    const char* const recipe = "length 0.3\nnoise gain 0.2\ntone saw 330 gain 0.4";
    ClipLibrary library;
    ASSERT_TRUE(library.AddRecipe("hiss", recipe));
    auto clip = library.Get("hiss");
    EXPECT_TRUE(clip->samples.empty());
    EXPECT_EQ(clip->sampleRate, 44100);
    EXPECT_EQ(library.unrendered(), 1u);

    library.Render(*clip);
    // The recipe has noise in it, so this also needs the noise to come out the same on each
    // rendering.
    EXPECT_EQ(clip->samples, engine::Synthesize(recipe, "hiss").clip.samples);
    EXPECT_EQ(library.unrendered(), 0u);
    const int16_t* rendered = clip->samples.data();
    library.Render(*clip);  // once: the samples a backend may hold stay where they are
    EXPECT_EQ(clip->samples.data(), rendered);
    EXPECT_EQ(problems_, std::vector<std::string>{});
}

// Plays what it is given and remembers how many samples each clip had by then.
class RecordingBackend final : public engine::AudioBackend {
  public:
    explicit RecordingBackend(std::vector<std::pair<std::string, size_t>>& log) : log_(log) {}
    engine::VoiceId Play(const engine::AudioClip& clip, float) override {
        log_.emplace_back(clip.name, clip.samples.size());
        // The log has just grown, so ids start at 1 and rise with each entry, music included.
        return log_.size();
    }
    void Stop(engine::VoiceId) override {}
    void PlayMusic(const engine::AudioClip& clip, float) override {
        log_.emplace_back("music " + clip.name, clip.samples.size());
    }
    void SetMusicVolume(float) override {}
    void StopMusic() override {}
    void StopAll() override {}

  private:
    std::vector<std::pair<std::string, size_t>>& log_;
};

TEST_F(AudioClipLibrary, OnlyABackendThatMakesSoundHasClipsRendered) {
    engine::Scene scene{engine::AddStandardSystems};
    auto& audio = scene.System<engine::AudioSystem>();
    ASSERT_GT(audio.clips().LoadFolder(engine::DefaultSoundFolder()), 0);
    const size_t all = audio.clips().unrendered();
    // A headless start: the music and a few effects play into the silent backend.
    engine::AudioSource& music = scene.Create("camera").AddComponent<engine::AudioSource>();
    music.clip = audio.clips().Get("music");
    music.loop = true;
    music.Play();
    for (const char* name : {"jump", "ui_click", "jump"}) audio.Play(name);
    EXPECT_EQ(audio.clips().unrendered(), all);
    EXPECT_TRUE(music.clip->samples.empty());

    std::vector<std::pair<std::string, size_t>> heard;
    // The track is already playing, so the system hands it to the new backend at once; that makes
    // it the first entry, ahead of both jumps.
    audio.SetBackend(std::make_unique<RecordingBackend>(heard));
    for (const char* name : {"jump", "jump"}) audio.Play(name);
    // 32 * 60 / 72 is about 26.67 s, or 1176000 samples, and 0.22 s of jump is 9702; rounding
    // takes out the floating-point error.
    const size_t track = size_t(std::lround(32 * 60 / 72.0 * 44100));  // 32 beats at 72 a minute
    const size_t jump = size_t(std::lround(0.22 * 44100));
    EXPECT_EQ(heard, (std::vector<std::pair<std::string, size_t>>{
                         {"music music", track}, {"jump", jump}, {"jump", jump}}));
    // Music and jump, the second jump costing nothing; ui_click went only to the silent backend
    // and still waits.
    EXPECT_EQ(audio.clips().unrendered(), all - 2);
}

}  // namespace
