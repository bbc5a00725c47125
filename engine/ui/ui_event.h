#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// The listeners of a control (a click, a new slider value), called in the order they were
// added. A listener may add or clear listeners while it runs: additions hear the next
// event, a clear takes effect once this one is over.
template <class... Args>
class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener listener) {
        if (!listener) return;
        if (depth_ > 0)
            added_.push_back(std::move(listener));
        else
            listeners_.push_back(std::move(listener));
    }
    // Replaces every listener with this one.
    UiEvent& operator=(Listener listener) {
        RemoveAllListeners();
        AddListener(std::move(listener));
        return *this;
    }
    void RemoveAllListeners() {
        added_.clear();
        if (depth_ > 0)
            clearPending_ = true;
        else
            listeners_.clear();
    }
    int listenerCount() const { return static_cast<int>(listeners_.size() + added_.size()); }

    void Invoke(Args... args) {
        ++depth_;
        for (size_t i = 0; i < listeners_.size() && !clearPending_; ++i) listeners_[i](args...);
        if (--depth_ > 0) return;
        if (clearPending_) listeners_.clear();
        clearPending_ = false;
        for (auto& listener : added_) listeners_.push_back(std::move(listener));
        added_.clear();
    }

  private:
    std::vector<Listener> listeners_;
    std::vector<Listener> added_;
    int depth_ = 0;
    bool clearPending_ = false;
};

}  // namespace engine
