/*
 * Mixes effects and music in software into a ring of the latest samples, paced by the clock's
 * unscaled time and not by a thread. Positions are absolute sample numbers, and mixed_ marks how
 * far the mix has got. Calls that change what sounds run CatchUp first, so the past is mixed with
 * the old state and the change counts from the present. Samples and LevelBetween catch up too and
 * then read the ring; WriteWav turns such samples into a file.
 */
#include "engine/audio/capturing_audio_backend.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/core/time.h"

namespace engine {

CapturingAudioBackend::CapturingAudioBackend(double seconds)
    : ring_(static_cast<size_t>(std::max(1.0, std::ceil(seconds * kSampleRate))), 0.0f),
      log_(kHistory) {}

void CapturingAudioBackend::SetClock(const Time* clock) {
    // The stretch up to the old clock's present is mixed before that clock is let go.
    CatchUp();
    clock_ = clock;
    // A new clock may stand anywhere; the mix goes on from its present.
    mixed_ = std::max(mixed_, Now());
}

int64_t CapturingAudioBackend::SampleAt(double seconds) const {
    return static_cast<int64_t>(std::llround(seconds * kSampleRate));
}

int64_t CapturingAudioBackend::Now() const {
    // Without a clock the present is wherever the mix stands, so CatchUp finds nothing to do.
    return clock_ ? SampleAt(clock_->unscaledTime) : mixed_;
}

int64_t CapturingAudioBackend::LengthOf(const AudioClip& clip) {
    if (clip.sampleRate <= 0 || clip.samples.empty()) return 0;
    // The length in samples of the mix, rounded down: 11025 samples at 22050 Hz last 22050 here.
    // Multiplying first, in 64 bits, keeps the fraction.
    return static_cast<int64_t>(clip.samples.size()) * kSampleRate / clip.sampleRate;
}

float CapturingAudioBackend::SampleOf(const AudioClip& clip, int64_t offset, bool loop) {
    const int64_t length = LengthOf(clip);
    // This also keeps the modulo below from dividing by zero when a clip has no samples.
    if (length == 0 || offset < 0) return 0;
    if (loop) offset %= length;
    if (offset >= length) return 0;
    // Nearest sample: every shipped clip is at the mix's rate, so this is exact for them.
    const auto index = static_cast<size_t>(offset * clip.sampleRate / kSampleRate);
    // Dividing by 32768 maps the lowest 16-bit value to exactly -1; the highest lands just under
    // 1.
    return static_cast<float>(clip.samples[std::min(index, clip.samples.size() - 1)]) / 32768.0f;
}

void CapturingAudioBackend::CatchUp() {
    const int64_t now = Now();
    // Several calls within one frame see the same time, and a clock that went back is waited out:
    // nothing is mixed twice.
    if (now <= mixed_) return;
    const auto capacity = static_cast<int64_t>(ring_.size());
    // Whatever would be overwritten before it could be read is not mixed at all.
    const int64_t from = std::max(mixed_, now - capacity);
    // With a ring of 100, mixed_ at 50 and now at 400, this runs from 300 to 399 and writes each
    // slot once.
    for (int64_t s = from; s < now; ++s) {
        float sum =
            music_.clip ? music_.volume * SampleOf(*music_.clip, s - music_.start, true) : 0.0f;
        for (const Voice& voice : voices_)
            if (voice.clip) sum += voice.volume * SampleOf(*voice.clip, s - voice.start, false);
        ring_[static_cast<size_t>(s % capacity)] = sum * kMixGain;
    }
    // Voices are freed only after the loop, as they may still sound in the part just mixed. One of
    // 100 samples started at 500 is last heard at 599 and goes once now reaches 600.
    for (Voice& voice : voices_)
        if (voice.clip && voice.start + LengthOf(*voice.clip) <= now) voice = Voice{};
    mixed_ = now;
}

VoiceId CapturingAudioBackend::Play(const AudioClip& clip, float volume) {
    CatchUp();
    const float clamped = ClampVolume(volume);
    // The log is a ring as well: play number 256, counted from 0, overwrites slot 0.
    Played& note = log_[static_cast<size_t>(playCount_ % kHistory)];
    note.clip = clip.name;
    note.volume = clamped;
    note.frame = clock_ ? clock_->frameCount : 0;
    note.time = clock_ ? clock_->unscaledTime : 0;
    ++playCount_;

    Voice* slot = nullptr;
    for (Voice& voice : voices_)
        if (!voice.clip) {
            slot = &voice;
            break;
        }
    // With all slots taken, the voice with the smallest start gives way; among equal starts it is
    // the first in the array.
    if (!slot)
        slot = &*std::min_element(voices_.begin(), voices_.end(),
                                  [](const Voice& a, const Voice& b) { return a.start < b.start; });
    *slot = Voice{&clip, clamped, Now(), ++lastVoice_};
    return slot->id;
}

void CapturingAudioBackend::Stop(VoiceId voice) {
    // Free slots carry id 0, which no effect is given. An id whose voice has ended or was replaced
    // matches nothing below, as ids only count up.
    if (voice == 0) return;
    CatchUp();
    for (Voice& each : voices_)
        if (each.id == voice) each = Voice{};
}

void CapturingAudioBackend::PlayMusic(const AudioClip& clip, float volume) {
    CatchUp();
    // The track starts at the present sample, and SampleOf wraps its offset to loop it.
    music_ = Voice{&clip, ClampVolume(volume), Now(), 0};
}

void CapturingAudioBackend::SetMusicVolume(float volume) {
    CatchUp();
    music_.volume = ClampVolume(volume);
}

void CapturingAudioBackend::StopMusic() {
    CatchUp();
    music_ = Voice{};
}

void CapturingAudioBackend::StopAll() {
    CatchUp();
    music_ = Voice{};
    voices_.fill(Voice{});
}

std::vector<CapturingAudioBackend::Played> CapturingAudioBackend::RecentPlays() const {
    std::vector<Played> plays;
    // After 300 plays this runs from 44 to 299, that is slots 44 to 255 and then 0 to 43.
    for (int64_t i = playCount_ > kHistory ? playCount_ - kHistory : 0; i < playCount_; ++i)
        plays.push_back(log_[static_cast<size_t>(i % kHistory)]);
    return plays;
}

double CapturingAudioBackend::keptFrom() const {
    // This goes by the last mix and does not catch up, so a following Samples call may find that
    // more has been overwritten.
    const int64_t first = std::max<int64_t>(0, mixed_ - static_cast<int64_t>(ring_.size()));
    return static_cast<double>(first) / kSampleRate;
}

std::vector<float> CapturingAudioBackend::Samples(double from, double to) {
    CatchUp();
    const auto capacity = static_cast<int64_t>(ring_.size());
    // The range is cut to what the ring holds, so the result may begin later than `from`; `to`
    // itself is left out. A range wholly outside gives an empty vector.
    const int64_t first = std::max({SampleAt(from), mixed_ - capacity, int64_t{0}});
    const int64_t last = std::min(SampleAt(to), mixed_);
    std::vector<float> out;
    for (int64_t s = first; s < last; ++s) out.push_back(ring_[static_cast<size_t>(s % capacity)]);
    return out;
}

CapturingAudioBackend::Level CapturingAudioBackend::LevelBetween(double from, double to) {
    const std::vector<float> samples = Samples(from, to);
    Level level;
    double squares = 0;
    // Samples of 0.6 and -0.8 give a peak of 0.8 and, from squares summing to 1, an rms of about
    // 0.71. No samples leave both at 0.
    for (float s : samples) {
        level.peak = std::max(level.peak, std::fabs(s));
        squares += static_cast<double>(s) * s;
    }
    if (!samples.empty())
        level.rms = static_cast<float>(std::sqrt(squares / static_cast<double>(samples.size())));
    return level;
}

namespace {

void PutLittleEndian(std::ofstream& out, uint32_t value, int bytes) {
    // Shifting gives the same bytes on any host: 44100, which is 0xAC44, goes out as 44 AC 00 00.
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

bool WriteWav(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate,
              std::string& error) {
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        error = "cannot open " + path.string() + " for writing";
        return false;
    }
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data chunk's header make 36.
    PutLittleEndian(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    PutLittleEndian(out, 16, 4);  // the format chunk's size
    PutLittleEndian(out, 1, 2);   // PCM
    PutLittleEndian(out, 1, 2);   // mono
    PutLittleEndian(out, static_cast<uint32_t>(sampleRate), 4);
    // Bytes per second, followed by the bytes of one sample and its bits; all three follow from
    // 16-bit mono and change together.
    PutLittleEndian(out, static_cast<uint32_t>(sampleRate) * 2, 4);
    PutLittleEndian(out, 2, 2);
    PutLittleEndian(out, 16, 2);
    out.write("data", 4);
    PutLittleEndian(out, dataBytes, 4);
    for (float s : samples) {
        // Clamping comes before scaling so that the value fits 16 bits: 1.5 becomes 32767 and does
        // not wrap to a negative number.
        const long value = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        PutLittleEndian(out, static_cast<uint32_t>(static_cast<int16_t>(value)), 2);
    }
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace engine
