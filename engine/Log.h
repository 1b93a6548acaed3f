#pragma once
#include <functional>
#include <string>

namespace engine {

// printf-style log; one line per call, to stderr unless a sink is installed.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

using LogSink = std::function<void(const std::string& line)>;
// Replaces the sink (tests capture the log with it); an empty sink restores stderr.
void setLogSink(LogSink sink);

// A picture, frame, font or sound that could not be found: logged once per name
// ("missing asset: <kind> <name>") and counted, so tests can fail on any.
void reportMissingAsset(const char* kind, const std::string& name);
int missingAssetCount();
std::string missingAssetNames();  // comma separated, for test messages
void resetMissingAssets();

}  // namespace engine
