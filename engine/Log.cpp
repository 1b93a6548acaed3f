/*
 * Formats log lines for stderr or an installed sink, and keeps a set of missing assets so that
 * each is reported once. Two mutexes guard the two shared states, the sink and the set, and no
 * function holds both at once.
 */
#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <set>
#include <vector>

namespace engine {
namespace {
std::mutex logMutex;
LogSink& sink() {
    static LogSink s;
    return s;
}
std::mutex missingMutex;
std::set<std::string>& missingNames() {
    static std::set<std::string> names;
    return names;
}
}  // namespace

void log(const char* format, ...) {
    char stackBuffer[1024];
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(stackBuffer, sizeof stackBuffer, format, args);
    va_end(args);
    std::string line;
    // vsnprintf returns the full length without the terminator, so 1023 characters fit and 1024
    // need the second pass. That pass reads the copy, because the first used up args. A negative
    // result leaves the line empty.
    if (n >= static_cast<int>(sizeof stackBuffer)) {
        std::vector<char> big(static_cast<size_t>(n) + 1);
        std::vsnprintf(big.data(), big.size(), format, copy);
        line.assign(big.data(), static_cast<size_t>(n));
    } else if (n >= 0) {
        line.assign(stackBuffer, static_cast<size_t>(n));
    }
    va_end(copy);
    // Held while the sink runs, so a sink must not call log or setLogSink itself.
    std::lock_guard<std::mutex> lock(logMutex);
    if (sink()) {
        sink()(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

void setLogSink(LogSink s) {
    std::lock_guard<std::mutex> lock(logMutex);
    sink() = std::move(s);
}

void reportMissingAsset(const char* kind, const std::string& name) {
    {
        std::lock_guard<std::mutex> lock(missingMutex);
        // The key joins kind and name, so one name missing under two kinds counts twice.
        if (!missingNames().insert(std::string(kind) + " " + name).second) return;
    }
    log("missing asset: %s %s", kind, name.c_str());
}

int missingAssetCount() {
    std::lock_guard<std::mutex> lock(missingMutex);
    return static_cast<int>(missingNames().size());
}

std::string missingAssetNames() {
    std::lock_guard<std::mutex> lock(missingMutex);
    std::string out;
    for (auto& n : missingNames()) {
        if (!out.empty()) out += ", ";
        out += n;
    }
    return out;
}

void resetMissingAssets() {
    std::lock_guard<std::mutex> lock(missingMutex);
    missingNames().clear();
}

}  // namespace engine
