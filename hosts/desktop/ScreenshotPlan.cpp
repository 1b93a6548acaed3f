/*
 * Picks up to five moments of a run and hands out a file name as each one comes due.
 */
#include "hosts/desktop/ScreenshotPlan.h"

#include <algorithm>
#include <cstdio>

#include "engine/FileUtils.h"
#include "engine/Log.h"

ScreenshotPlan::ScreenshotPlan(const std::string& directory, float runSeconds) : directory_(directory) {
    if (directory_.empty()) return;
    if (!engine::FileUtils::createDirectories(directory_)) {
        // With no moments stored, due() answers "" throughout.
        engine::log("screenshots: cannot make %s; none will be written", directory_.c_str());
        return;
    }
    if (directory_.back() != '/') directory_ += '/';
    for (float m : {0.5f, runSeconds * 0.25f, runSeconds * 0.5f, runSeconds * 0.75f, runSeconds}) {
        m = std::min(m, runSeconds);
        // Keeps the moments rising. A 60 s run gives 0.5, 15, 30, 45 and 60; a 1 s run drops 0.25
        // and the second 0.5.
        if (moments_.empty() || m > moments_.back() + 0.01f) moments_.push_back(m);
    }
}

std::string ScreenshotPlan::due(float time) {
    // Frame times are summed in float: a moment a hair ahead still counts.
    if (next_ >= moments_.size() || time + 1e-3f < moments_[next_]) return "";
    char name[64];
    std::snprintf(name, sizeof name, "shot-%02zu-%.1fs.png", next_ + 1, static_cast<double>(moments_[next_]));
    // One moment per call, so after a long frame the others come due on the calls that follow.
    ++next_;
    return directory_ + name;
}
