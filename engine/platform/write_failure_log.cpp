/*
 * Logs failed writes as errors; once a full disk has been reported, later full-disk failures go
 * out at info level.
 */
#include "engine/platform/write_failure_log.h"

#include "engine/core/log.h"
#include "engine/platform/file_io.h"

namespace engine {

void WriteFailureLog::Report(const std::string& line, int code) {
    // Other codes stay errors even after a full disk was reported.
    if (!IsDiskFull(code)) {
        LogError(line);
        return;
    }
    if (diskFullSaid_) {
        LogInfo(line);
        return;
    }
    diskFullSaid_ = true;
    LogError(line +
             "; the disk is full, and what cannot be written for want of room is not "
             "said again this session");
}

}  // namespace engine
