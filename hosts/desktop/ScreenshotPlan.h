#pragma once
#include <string>
#include <vector>

// When the desktop program writes its screenshots: at half a second, then at a
// quarter, half, three quarters and the end of the run.
class ScreenshotPlan {
public:
    // An empty directory plans nothing; the directory is made when missing.
    ScreenshotPlan(const std::string& directory, float runSeconds);
    // The file to write now that `time` seconds have run, or "" (one per call).
    std::string due(float time);
    bool empty() const { return moments_.empty(); }
    const std::vector<float>& moments() const { return moments_; }

private:
    std::string directory_;
    std::vector<float> moments_;
    size_t next_ = 0;
};
