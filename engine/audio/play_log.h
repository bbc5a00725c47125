#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

// The most recent effects that were started, for the dump and the tests. Fixed size with
// names cut to fit, so noting a sound never touches the heap, however long a run goes.
class PlayLog {
  public:
    static constexpr int kHistory = 64;
    static constexpr size_t kNameLength = 31;

    struct Entry {
        int64_t frame = 0;
        double time = 0;  // unscaled seconds, as sound goes on through a pause
        float volume = 0;
        std::array<char, kNameLength + 1> clip{};
        std::array<char, kNameLength + 1> source{};

        std::string_view clipName() const { return clip.data(); }
        std::string_view sourceName() const { return source.data(); }
    };

    void Note(int64_t frame, double time, std::string_view clip, std::string_view source,
              float volume) {
        Entry& slot = ring_[static_cast<size_t>(count_ % kHistory)];
        slot.frame = frame;
        slot.time = time;
        slot.volume = volume;
        Copy(clip, slot.clip);
        Copy(source, slot.source);
        ++count_;
    }

    // Oldest first.
    std::vector<Entry> Recent() const {
        std::vector<Entry> entries;
        for (int64_t i = count_ > kHistory ? count_ - kHistory : 0; i < count_; ++i)
            entries.push_back(ring_[static_cast<size_t>(i % kHistory)]);
        return entries;
    }
    int64_t count() const { return count_; }

  private:
    static void Copy(std::string_view from, std::array<char, kNameLength + 1>& to) {
        const size_t n = std::min(from.size(), kNameLength);
        from.copy(to.data(), n);
        to[n] = '\0';
    }

    std::array<Entry, kHistory> ring_{};
    int64_t count_ = 0;
};

}  // namespace engine
