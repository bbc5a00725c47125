/*
 * Renders short text recipes through Synthesize and judges the resulting samples by measurement,
 * not against stored audio. Small helpers turn seconds into sample indexes and reduce a window of
 * samples to its loudness, peak or pitch, and the tests compare those figures with what the recipe
 * asks for. A table of malformed recipes feeds one parameterized test, which checks the line and
 * the wording of each error. Tests share no state: each renders its own clips.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/synth.h"

namespace {

using engine::kSynthSampleRate;
using engine::Synthesize;

// A failed recipe is reported with EXPECT because the ASSERT macros can only be used in functions
// returning void, so the calling test carries on after the report.
std::vector<int16_t> Render(const std::string& recipe) {
    engine::SynthResult result = Synthesize(recipe, "test");
    EXPECT_TRUE(result.ok()) << result.error->ToString();
    return result.clip.samples;
}

// The cast drops the fraction: at 44100 samples a second, 0.005 s is 220.5 samples and gives index
// 220.
int At(double seconds) {
    return static_cast<int>(seconds * kSynthSampleRate);
}

// The window is half open and must lie inside the clip, since indexes are not checked. Squares are
// summed as doubles, because full-scale samples would soon overflow an int. A result of exactly 0
// means that each sample in the window is 0, which the silence checks rely on. An empty window
// also gives 0, through the divisor of at least 1.
double Rms(const std::vector<int16_t>& samples, double from, double to) {
    double sum = 0;
    int begin = At(from), end = At(to);
    for (int i = begin; i < end; ++i) sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / std::max(1, end - begin));
}

// Samples are widened to int first, so -32768 yields 32768, which an int16_t cannot hold. No
// samples give 0.
int Peak(const std::vector<int16_t>& samples) {
    int peak = 0;
    for (int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
    return peak;
}

// The pitch of a window, read from its sign changes: two per cycle.
double Frequency(const std::vector<int16_t>& samples, double from, double to) {
    // A 440 Hz tone crosses zero about 264 times in 0.3 s, and 264 / (2 * 0.3) is 440. Zero counts
    // as positive. One crossing more or less moves the answer by 1.7 Hz in that window but by 10
    // Hz in one of 0.05 s, so short windows need wider tolerances.
    int crossings = 0;
    for (int i = At(from) + 1; i < At(to); ++i)
        if ((samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
    return crossings / (2.0 * (to - from));
}

struct BadRecipe {
    const char* text;
    // Counted from 1; 0 marks an error that belongs to the recipe as a whole, such as a missing
    // length.
    int line;
    // A piece of text the message must contain, not the whole message.
    const char* mentions;
};

// The recipe on one line and in plain characters, so that test listings (and CTest's
// names made from them) stay readable.
void PrintTo(const BadRecipe& bad, std::ostream* out) {
    // strchr would also match the terminating zero, but the loop ends before testing it. The
    // unsigned cast keeps isalnum defined for characters above 127.
    for (const char* c = bad.text; *c; ++c) {
        if (*c == '\n')
            *out << " / ";
        else if (std::isalnum(static_cast<unsigned char>(*c)) || std::strchr(" .-*>+", *c))
            *out << *c;
        else
            *out << '_';
    }
}

class AudioSynthBadRecipe : public ::testing::TestWithParam<BadRecipe> {};

TEST_P(AudioSynthBadRecipe, IsRejectedNamingTheLine) {
    const BadRecipe& bad = GetParam();
    engine::SynthResult result = Synthesize(bad.text, "bad");
    // This must stop the test, as the lines below dereference the error.
    ASSERT_FALSE(result.ok()) << bad.text;
    EXPECT_EQ(result.error->line, bad.line) << result.error->ToString();
    EXPECT_NE(result.error->message.find(bad.mentions), std::string::npos) << result.error->message;
    EXPECT_TRUE(result.clip.samples.empty());
    if (bad.line > 0) {
        const std::string prefix = "line " + std::to_string(bad.line) + ": ";
        EXPECT_EQ(result.error->ToString().substr(0, prefix.size()), prefix);
    }
}

INSTANTIATE_TEST_SUITE_P(
    AudioRecipes, AudioSynthBadRecipe,
    ::testing::Values(
        BadRecipe{"", 0, "length"}, BadRecipe{"tone sine 440", 0, "length"},
        BadRecipe{"length 0.2\nbogus 1", 2, "unknown keyword 'bogus'"},
        BadRecipe{"# comment\n\nlength 0.2\n  tonee sine 440", 4, "tonee"},
        BadRecipe{"length -1", 1, "length"}, BadRecipe{"length 999", 1, "length"},
        BadRecipe{"length 0.2\nlength 0.3", 2, "twice"}, BadRecipe{"length 0.2\ntone", 2, "wave"},
        BadRecipe{"length 0.2\ntone wobble 440", 2, "wobble"},
        BadRecipe{"length 0.2\ntone sine", 2, "frequency"},
        BadRecipe{"length 0.2\ntone sine abc", 2, "'abc'"},
        BadRecipe{"length 0.2\ntone sine nan", 2, "nan"},
        BadRecipe{"length 0.2\ntone sine 1e9", 2, "frequency"},
        BadRecipe{"length 0.2\ntone sine 440 ->", 2, "frequency"},
        BadRecipe{"length 0.2\ntone sine 440 gain", 2, "gain"},
        BadRecipe{"length 0.2\ntone sine 440 gain -1", 2, "gain"},
        BadRecipe{"length 0.2\ntone sine 440 loud 2", 2, "loud"},
        BadRecipe{"length 0.2\ntone sine 440 ratio 2", 2, "ratio"},
        BadRecipe{"length 0.2\nnoise detune 5", 2, "detune"},
        BadRecipe{"length 0.2\nenvelope", 2, "attack"},
        BadRecipe{"length 0.2\nenvelope attack 0.1 sustain 2", 2, "sustain"},
        BadRecipe{"length 0.2\nenvelope hold 0.1", 2, "hold"},
        BadRecipe{"length 0.2\necho 0.1", 2, "feedback"},
        BadRecipe{"length 0.2\necho 0.1 1.5", 2, "feedback"},
        BadRecipe{"length 0.2\nlayer at 0.1 under 2", 2, "under"},
        BadRecipe{"length 0.2\ntone sine 440\nlayer at 0.3\ntone sine 220", 3, "after"},
        BadRecipe{"length 1\nnotes C4 H4", 2, "H4"}, BadRecipe{"length 1\nnotes C9", 2, "C9"},
        BadRecipe{"length 1\nnotes C4*0", 2, "C4*0"}, BadRecipe{"length 1\nnotes x0 C4", 2, "x0"},
        BadRecipe{"length 1\nnotes", 2, "note"},
        BadRecipe{"length 1\ntone sine 440\nnotes C4", 3, "layer"},
        BadRecipe{"length 1\nvoice sine\ntone sine 440", 3, "layer"},
        BadRecipe{"length 1\nloop\nloop", 3, "twice"}, BadRecipe{"length 1\ntempo 5", 2, "tempo"},
        // Eight-note chords of 64 beats, 64 times over, on two voices: minutes of rendering.
        BadRecipe{"length 60\nvoice saw\nvoice sine\nnotes x64 C4+E4+G4+C5+E5+G5+C6+E6*64", 0,
                  "too many"}));

TEST(AudioSynth, RendersExactlyTheLengthAtTheSampleRate) {
    struct Case {
        const char* recipe;
        double seconds;
    };
    // Beats become seconds as beats * 60 / tempo: 3 beats at tempo 90 last 2 s, or 88200 samples.
    // Notes, echoes and releases that run past the end must not lengthen the clip.
    const Case cases[] = {
        {"length 0.25\ntone sine 440", 0.25},
        {"tempo 90\nlength 3 beats\nnotes A4", 2.0},
        {"length 3 beats", 1.5},  // the default tempo is 120
        {"length 1\nlayer at 0.5 for 0.1\ntone saw 220", 1.0},
        {"length 0.5\nnotes C4*8", 0.5},  // a note past the end is cut
        {"length 0.5\necho 0.3 0.9\ntone sine 440", 0.5},
        {"loop\nlength 0.5\nenvelope release 2\nnotes C4", 0.5},
    };
    for (const Case& c : cases) {
        engine::SynthResult result = Synthesize(c.recipe, "sized");
        ASSERT_TRUE(result.ok()) << c.recipe << ": " << result.error->ToString();
        EXPECT_EQ(result.clip.sampleRate, 44100);
        EXPECT_EQ(result.clip.samples.size(), size_t(std::lround(c.seconds * 44100))) << c.recipe;
        EXPECT_NEAR(result.clip.Length(), c.seconds, 1e-4) << c.recipe;
        EXPECT_EQ(result.clip.name, "sized");
    }
}

TEST(AudioSynth, EnvelopeSilencesTheStartAndTheEnd) {
    auto samples =
        Render("length 0.5\ntone saw 440\nenvelope attack 0.05 decay 0 sustain 1 release 0.1");
    const int peak = Peak(samples);
    // Without this, a silent clip would pass the two checks against a hundredth of the peak.
    ASSERT_GT(peak, 1000);
    EXPECT_LE(std::abs(samples.front()), peak / 100);
    EXPECT_LE(std::abs(samples.back()), peak / 100);
    const double middle = Rms(samples, 0.2, 0.3);
    // These 5 ms are a tenth of the attack; a straight ramp would average about 0.06 of the full
    // level here, well under the limit.
    EXPECT_LT(Rms(samples, 0, 0.005), 0.15 * middle);
    EXPECT_LT(Rms(samples, 0.495, 0.5), 0.15 * middle);
    // The 0.1 s release of a 0.5 s clip begins at 0.4, just after this window.
    EXPECT_GT(Rms(samples, 0.38, 0.39), 0.3 * middle);  // still sounding before the release
}

TEST(AudioSynth, LayerSoundsOnlyInItsWindow) {
    auto samples = Render("length 0.5\nlayer at 0.1 for 0.2\ntone sine 440");
    EXPECT_EQ(Rms(samples, 0, 0.1), 0);
    EXPECT_GT(Rms(samples, 0.15, 0.25), 1000);
    // Starts 1 ms after the layer's end at 0.3 s, so rounding of that edge to a sample does not
    // matter.
    EXPECT_EQ(Rms(samples, 0.301, 0.5), 0);
}

TEST(AudioSynth, EveryWaveSoundsAtItsPitch) {
    for (const char* wave : {"sine", "triangle", "square", "saw"}) {
        auto samples = Render(std::string("length 0.5\ntone ") + wave + " 440");
        EXPECT_NEAR(Frequency(samples, 0.1, 0.4), 440, 10) << wave;
    }
}

TEST(AudioSynth, GlideMovesThePitch) {
    auto steady = Render("length 0.5\ntone sine 200");
    // Each window is only 0.05 s long, where a single crossing is worth 10 Hz, hence the tolerance
    // of 25.
    EXPECT_NEAR(Frequency(steady, 0, 0.05), Frequency(steady, 0.4, 0.45), 25);

    auto whole = Render("length 0.5\ntone sine 200 -> 800");
    // Without "over" the glide takes the whole tone. On a straight glide the windows centre on
    // about 710 and 230 Hz, a ratio near 3, so 2.5 leaves room for counting error.
    EXPECT_GT(Frequency(whole, 0.4, 0.45), 2.5 * Frequency(whole, 0.0, 0.05));

    auto quick = Render("length 0.5\ntone sine 200 -> 800 over 0.1");
    EXPECT_NEAR(Frequency(quick, 0.2, 0.4), 800, 15);  // it arrived and stays
}

TEST(AudioSynth, NotesFollowTheTempo) {
    // At 120 beats a minute a beat is half a second: A4, a rest, E5, a rest.
    auto samples =
        Render("tempo 120\nlength 2\nenvelope attack 0.005 release 0.01\nnotes A4 r E5 r");
    EXPECT_NEAR(Frequency(samples, 0.05, 0.45), 440, 10);
    // The first beat ends at 0.5 s and its release 0.01 s later, so the rest is fully silent by
    // 0.53.
    EXPECT_EQ(Rms(samples, 0.53, 0.97), 0);
    EXPECT_NEAR(Frequency(samples, 1.05, 1.45), 659.3, 10);
    EXPECT_EQ(Rms(samples, 1.53, 2.0), 0);
}

TEST(AudioSynth, LoudMixIsScaledDownNotClippedAndNormalizeSetsThePeak) {
    const std::string loud =
        "length 0.3\ntone square 100 gain 4\nlayer\ntone square 150 gain 4\nlayer\n"
        "noise gain 4\n";
    auto samples = Render(loud);
    // The cap is 98% of full scale, 32111, plus one for rounding; a mix clipped at full scale
    // would reach 32767. The lower bound that follows shows the mix is not turned down further
    // than needed.
    EXPECT_LE(Peak(samples), int(0.98 * 32767) + 1);
    EXPECT_GE(Peak(samples), int(0.9 * 32767));

    // The recipe text above ends in a newline, so this becomes a line of its own.
    auto normalized = Render(loud + "normalize 0.5");
    EXPECT_NEAR(Peak(normalized), 0.5 * 32767, 2);

    auto quiet = Render("length 0.3\ntone sine 440 gain 0.1");
    EXPECT_NEAR(Peak(quiet), 0.1 * 32767, 0.01 * 32767);  // left alone
}

TEST(AudioSynth, LoopWrapsTheTailRoundToTheStartWithoutASeam) {
    // At tempo 60 a beat is one second, so the rest and the note take half a second each and fill
    // the clip. The 0.3 s release then falls wholly past the end: it is cut in the plain render
    // and must reappear at the start of the looped one.
    const std::string tune =
        "length 1\ntempo 60\nenvelope attack 0.01 release 0.3\n"
        "notes r/2 A4/2\n";
    auto once = Render(tune);
    auto looped = Render("loop\n" + tune);
    EXPECT_EQ(Rms(once, 0, 0.2), 0);
    EXPECT_GT(Rms(looped, 0, 0.2), 1000);  // the release rings on at the start

    // The step from the last sample back to the first may be no larger than the largest step
    // between neighbours inside the clip, so the join cannot stand out as a click.
    int largestStep = 0;
    for (size_t i = 1; i < looped.size(); ++i)
        largestStep = std::max(largestStep, std::abs(looped[i] - looped[i - 1]));
    EXPECT_LE(std::abs(looped.front() - looped.back()), largestStep);
}

TEST(AudioSynth, SameRecipeRendersTheSameSamples) {
    // Noise is included because it would differ between renders if its random state carried over.
    const char* recipe = "length 0.2\nnoise lowpass 2000 -> 500\nlayer\ntone saw 100 detune 10";
    EXPECT_EQ(Render(recipe), Render(recipe));
}

}  // namespace
