#pragma once
#include <ctime>
#include <memory>
#include <string>

#include "engine/Application.h"

#include "hosts/desktop/DesktopOptions.h"
#include "hosts/desktop/DesktopProgram.h"
#include "hosts/desktop/InputRecording.h"

// What the runs that record or replay share.

// How a run of these options starts: device, the device language the game sees,
// the clock's start and what made it.
RecordedStart recordedStartOf(const DesktopOptions& options, std::time_t clockStart, const std::string& source);

// Sets the simulated host up for a recorded run: advert answers come with frames.
void prepareRecordedHost(DesktopProgram& program);

// Where a run whose exit restarts (the monkey's) finds the game ended, before a
// frame: the game starts again as a new process would, from its save (the running
// scene exits, the settings are read again, the app launches on the same frame).
// True when it restarted.
bool restartIfEnded(engine::Application& app, int frameWidth, int frameHeight);

// A recorder of the run into `path` whose frames first deliver the simulated
// host's due answers; null (said on stderr) when the file cannot be written.
std::unique_ptr<InputRecorder> startRecording(const std::string& path, const RecordedStart& start,
                                              DesktopProgram& program);

// Prints the end state's digest line on stdout and returns it.
std::string printDigest();

// --headless --replay FILE: the recording's inputs frame by frame, then the digest.
int runReplay(const DesktopOptions& options, DesktopProgram& program);
// --headless --monkey.
int runMonkey(const DesktopOptions& options, DesktopProgram& program);
