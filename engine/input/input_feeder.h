#pragma once

namespace engine {

class Input;

// Something that puts its input in at the start of every frame, before the recorder takes
// the frame's input down and before anything reads it: a device's accelerometer, the
// autoplayer's hands. The input calls each one from its BeginFrame, in the order they were
// added, so a window, the headless driver and a replay all see it at the same point.
class InputFeeder {
  public:
    virtual ~InputFeeder() = default;
    virtual void Feed(Input& input) = 0;
};

}  // namespace engine
