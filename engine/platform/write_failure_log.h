#pragma once

#include <string>

namespace engine {

// Where the game's writers say that a file they keep could not be written. Each failure is
// said as it comes, except a full disk: that is said once, as every later save and
// preference change would only repeat it (one run on a full disk logged 557 lines).
class WriteFailureLog {
  public:
    // `line` names the file and what is kept instead; `code` is the system's error number.
    void Report(const std::string& line, int code);
    bool diskFullSaid() const { return diskFullSaid_; }

  private:
    bool diskFullSaid_ = false;
};

}  // namespace engine
