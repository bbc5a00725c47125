/*
 * Turns a sound recipe into 16-bit mono samples. Synthesize parses the text and RenderRecipe
 * renders the result by having MixLayer add each layer to one shared float mix. A layer is first
 * built in its own buffer, where voices and envelopes come before echo, because the echo has to
 * repeat the finished sound. Peak scaling and rounding to integers wait until the layers are
 * summed, so the mix may pass 1.0 on the way.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/synth_dsp.h"

namespace engine {
namespace {

constexpr float kSampleRate = static_cast<float>(kSynthSampleRate);
// Fades at the very ends of a one-shot clip, so a cut-off tail never clicks.
constexpr float kEdgeFade = 0.002f;
// A layer cut short by `for` fades over this long instead of stopping dead.
constexpr float kCutFade = 0.005f;
// Loud mixes are scaled down to this peak rather than clipped.
constexpr float kSafePeak = 0.98f;
// Echo repeats are followed until they are this much quieter than the sound.
constexpr float kEchoFloor = 0.001f;
// Looping layers may ring past the clip end and wrap round, but only this many lengths.
constexpr int kMaxWraps = 4;

int ToSamples(float seconds) {
    return static_cast<int>(std::lround(seconds * kSampleRate));
}

float EchoTail(const Echo& echo) {
    if (echo.delay <= 0 || echo.feedback <= 0) return 0;
    float repeats = std::ceil(std::log(kEchoFloor) / std::log(echo.feedback));
    return repeats * echo.delay;
}

// One voice's inner loop, made for one wave so the compiler sees a straight line.
template <Wave kWave>
void Oscillate(const Voice& voice, float pitch, float glideTime, uint32_t seed, float* out,
               int count) {
    // A positive pitch marks a note, which keeps that pitch and ignores the voice's own frequency
    // glide.
    const bool pitchGlides = pitch <= 0 && voice.frequency.from != voice.frequency.to;
    const bool filterGlides =
        voice.lowpass.from != voice.lowpass.to || voice.highpass.from != voice.highpass.to;
    const int oscillators = voice.detuneCents > 0 && kWave != Wave::kNoise ? 2 : 1;
    // Half the detune goes each way, hence 2400 and not 1200 cents per octave: 12 cents puts one
    // oscillator 6 below and the other 6 above.
    const float spread = std::exp2(voice.detuneCents / 2400.0f);
    const float detune[2] = {oscillators == 2 ? 1.0f / spread : 1.0f, spread};
    // The second oscillator starts partway through its cycle so that the pair does not begin in
    // step.
    float phase[2] = {0.0f, 0.37f};
    const float oscillatorGain = voice.gain / static_cast<float>(oscillators);

    dsp::Filter filter;
    dsp::Noise noise(seed);
    float lowpass = 0, highpass = 0;
    // A cut-off of zero or less becomes coefficient 0, which makes Filter::Process skip that
    // stage.
    auto updateFilter = [&](float t) {
        float lowCut = dsp::GlideAt(voice.lowpass, t, glideTime);
        float highCut = dsp::GlideAt(voice.highpass, t, glideTime);
        lowpass = lowCut > 0 ? dsp::OnePoleCoefficient(lowCut, kSampleRate) : 0.0f;
        highpass = highCut > 0 ? dsp::OnePoleCoefficient(highCut, kSampleRate) : 0.0f;
    };
    // Needed before the loop, since filters that do not glide are not updated again.
    updateFilter(0);
    const float baseFrequency = pitch > 0 ? pitch * voice.ratio : voice.frequency.from;
    float step[2] = {baseFrequency * detune[0] / kSampleRate,
                     baseFrequency * detune[1] / kSampleRate};

    for (int i = 0; i < count; ++i) {
        // Gliding pitch is worked out for every sample, but filter coefficients only every 32
        // samples (about 0.7 ms), which saves most of the pow and exp calls.
        if (pitchGlides || (filterGlides && (i & 31) == 0)) {
            const float t = static_cast<float>(i) / kSampleRate;
            if (pitchGlides) {
                const float frequency = dsp::GlideAt(voice.frequency, t, glideTime);
                step[0] = frequency * detune[0] / kSampleRate;
                step[1] = frequency * detune[1] / kSampleRate;
            }
            if (filterGlides && (i & 31) == 0) updateFilter(t);
        }
        float x = 0;
        if constexpr (kWave == Wave::kNoise) {
            x = noise.Next();
        } else {
            for (int k = 0; k < oscillators; ++k) {
                // A step of 0.5 cycles per sample is half the sample rate, 22050 Hz. The phase
                // stands still meanwhile, so a glide coming back down resumes where it stopped.
                if (step[k] >= 0.5f) continue;  // above what the sample rate can carry
                x += dsp::WaveSample(kWave, phase[k], step[k]);
                phase[k] += step[k];
                // The step is below 0.5 here, so one subtraction is enough to bring the phase back
                // under 1, as WaveSample expects.
                if (phase[k] >= 1.0f) phase[k] -= 1.0f;
            }
        }
        // Adds rather than assigns, so several voices can share one buffer.
        out[i] += filter.Process(x, lowpass, highpass) * oscillatorGain;
    }
}

// Adds `count` samples of one voice to `out`. A note passes its pitch; a tone glides its own.
void AddVoice(const Voice& voice, float pitch, float glideTime, uint32_t seed, float* out,
              int count) {
    switch (voice.wave) {
        case Wave::kSine:
            return Oscillate<Wave::kSine>(voice, pitch, glideTime, seed, out, count);
        case Wave::kTriangle:
            return Oscillate<Wave::kTriangle>(voice, pitch, glideTime, seed, out, count);
        case Wave::kSquare:
            return Oscillate<Wave::kSquare>(voice, pitch, glideTime, seed, out, count);
        case Wave::kSaw:
            return Oscillate<Wave::kSaw>(voice, pitch, glideTime, seed, out, count);
        case Wave::kNoise:
            return Oscillate<Wave::kNoise>(voice, pitch, glideTime, seed, out, count);
    }
}

// Derives the noise seed from position alone, so a recipe renders the same each time. Multiplying
// after each part makes order count: layer 1 voice 0 and layer 0 voice 1 get different seeds.
uint32_t Seed(size_t layerIndex, size_t voiceIndex, size_t noteIndex) {
    uint32_t seed = 2166136261u;
    for (size_t part : {layerIndex, voiceIndex, noteIndex}) seed = (seed ^ part) * 16777619u;
    return seed;
}

// Tones and noise sound for the whole layer under one envelope, released just in time
// to be silent when the layer ends.
void RenderSources(const Layer& layer, size_t layerIndex, float duration,
                   std::vector<float>& buffer) {
    // The buffer can be shorter than the layer (clip end) or longer (echo tail). Samples past
    // `count` stay zero for the echo to fill.
    const int count = std::min(ToSamples(duration), static_cast<int>(buffer.size()));
    for (size_t v = 0; v < layer.sources.size(); ++v) {
        const Voice& voice = layer.sources[v];
        float glideTime = voice.glideTime > 0 ? voice.glideTime : duration;
        AddVoice(voice, 0, glideTime, Seed(layerIndex, v, 0), buffer.data(), count);
    }
    // A 2 s layer with a 0.5 s release is let go at 1.5 s.
    const float gate = std::max(0.0f, duration - layer.envelope.release);
    for (int i = 0; i < count; ++i)
        buffer[i] *= dsp::EnvelopeAt(layer.envelope, static_cast<float>(i) / kSampleRate, gate);
}

// Every note gets the layer's envelope over its own length and rings on for the release.
void RenderNotes(const Layer& layer, size_t layerIndex, float secondsPerBeat,
                 std::vector<float>& buffer) {
    static const std::vector<Voice> kDefaultVoice = [] {
        Voice sine;
        sine.gain = 0.5f;
        return std::vector<Voice>{sine};
    }();
    const std::vector<Voice>& voices = layer.voices.empty() ? kDefaultVoice : layer.voices;
    std::vector<float> scratch;
    for (size_t n = 0; n < layer.notes.size(); ++n) {
        const Note& note = layer.notes[n];
        const int start = ToSamples(note.startBeat * secondsPerBeat);
        // Skipping notes that start past the buffer also keeps `count` below from going negative.
        if (start >= static_cast<int>(buffer.size())) continue;
        const float gate = note.beats * secondsPerBeat;
        const int count = std::min(ToSamples(gate + layer.envelope.release),
                                   static_cast<int>(buffer.size()) - start);
        // Each note starts from a cleared scratch buffer, because its envelope must not shape
        // earlier notes still ringing in `buffer`.
        scratch.assign(count, 0.0f);
        // The glide time of 0 makes GlideAt return the starting value, so a note's filter cut-offs
        // hold still.
        for (size_t v = 0; v < voices.size(); ++v)
            for (size_t f = 0; f < note.frequencies.size(); ++f)
                AddVoice(voices[v], note.frequencies[f], 0, Seed(layerIndex, v, n * 8 + f),
                         scratch.data(), count);
        for (int i = 0; i < count; ++i)
            buffer[start + i] +=
                scratch[i] *
                dsp::EnvelopeAt(layer.envelope, static_cast<float>(i) / kSampleRate, gate);
    }
}

void CutAt(float seconds, std::vector<float>& buffer) {
    const int end = std::min(ToSamples(seconds), static_cast<int>(buffer.size()));
    const int fade = std::min(ToSamples(kCutFade), end);
    // The last faded sample lands exactly on zero: a fade of 4 samples multiplies by 0.75, 0.5,
    // 0.25 and 0.
    for (int i = 0; i < fade; ++i)
        buffer[end - fade + i] *= 1.0f - static_cast<float>(i + 1) / static_cast<float>(fade);
    std::fill(buffer.begin() + end, buffer.end(), 0.0f);
}

void ApplyEcho(const Echo& echo, std::vector<float>& buffer) {
    const int delay = ToSamples(echo.delay);
    if (delay <= 0 || echo.feedback <= 0) return;
    // Runs forward in place, so each sample read already holds earlier repeats. Feedback 0.5 gives
    // 0.5, 0.25, 0.125 and so on from a single pass.
    for (size_t i = delay; i < buffer.size(); ++i) buffer[i] += echo.feedback * buffer[i - delay];
}

void MixLayer(const Recipe& recipe, const Layer& layer, size_t layerIndex,
              std::vector<float>& mix) {
    if (layer.sources.empty() && layer.notes.empty()) return;
    const int total = static_cast<int>(mix.size());
    const int start = ToSamples(layer.at);
    const float spb = recipe.SecondsPerBeat();
    // Tones last until the clip ends. Notes replace this with the end of the latest note plus the
    // release, and a layer duration can only shorten either.
    float content = recipe.length - layer.at;
    if (!layer.notes.empty()) {
        content = 0;
        for (const Note& note : layer.notes)
            content = std::max(content, (note.startBeat + note.beats) * spb);
        content += layer.envelope.release;
    }
    if (layer.duration > 0) content = std::min(content, layer.duration);
    const float sounding = content + EchoTail(layer.echo);
    // A loop may run past the clip end because the excess wraps round; a one-shot stops there, and
    // one that starts after the end gets no samples.
    int size = recipe.loop ? std::min(ToSamples(sounding), kMaxWraps * total)
                           : std::min(ToSamples(sounding), total - start);
    if (size <= 0) return;

    std::vector<float> buffer(size, 0.0f);
    if (layer.notes.empty()) {
        RenderSources(layer, layerIndex, content, buffer);
    } else {
        RenderNotes(layer, layerIndex, spb, buffer);
        // The cut comes before the echo, so repeats of the shortened sound still ring on.
        if (layer.duration > 0) CutAt(layer.duration, buffer);
    }
    ApplyEcho(layer.echo, buffer);
    for (int i = 0; i < size; ++i) {
        // In a 1000-sample loop, a layer starting at 900 puts its sample 150 at position 50.
        int at = recipe.loop ? (start + i) % total : start + i;
        mix[at] += buffer[i] * layer.gain;
    }
}

}  // namespace

std::vector<int16_t> RenderRecipe(const Recipe& recipe) {
    const int total = ToSamples(recipe.length);
    if (total <= 0) return {};
    std::vector<float> mix(total, 0.0f);
    for (size_t i = 0; i < recipe.layers.size(); ++i) MixLayer(recipe, recipe.layers[i], i, mix);

    if (!recipe.loop) {
        // Half the clip is the limit, so the two fades never overlap. Loops get none, as a dip
        // would be heard at the seam.
        const int fade = std::min(ToSamples(kEdgeFade), total / 2);
        for (int i = 0; i < fade; ++i) {
            float level = static_cast<float>(i) / static_cast<float>(fade);
            mix[i] *= level;
            mix[total - 1 - i] *= level;
        }
    }

    float peak = 0;
    for (float x : mix) peak = std::max(peak, std::fabs(x));
    // With `normalize` set, quiet mixes are raised as well as loud ones lowered. Otherwise only
    // peaks above 0.98 change: a peak of 1.96 gives scale 0.5. A silent mix keeps scale 1,
    // avoiding a division by zero.
    float scale = 1;
    if (peak > 0 && recipe.normalize > 0)
        scale = recipe.normalize / peak;
    else if (peak > kSafePeak)
        scale = kSafePeak / peak;

    std::vector<int16_t> samples(total);
    for (int i = 0; i < total; ++i) {
        float value = std::clamp(mix[i] * scale * 32767.0f, -32767.0f, 32767.0f);
        samples[i] = static_cast<int16_t>(std::lrint(value));
    }
    return samples;
}

SynthResult Synthesize(std::string_view recipe, std::string name) {
    SynthResult result;
    result.clip.name = std::move(name);
    result.clip.sampleRate = kSynthSampleRate;
    ParsedRecipe parsed = ParseRecipe(recipe);
    // On failure the clip keeps its name and sample rate but has no samples, and the recipe is not
    // dereferenced.
    if (!parsed.ok()) {
        result.error = std::move(parsed.error);
        return result;
    }
    result.clip.samples = RenderRecipe(*parsed.recipe);
    return result;
}

}  // namespace engine
