#include "hosts/desktop/DesktopLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/Log.h"

namespace {

struct RoutineLine {
    const char* text;
    bool prefix;  // the line begins with `text` (a number or a name follows)
};

// Lines that say a step went as it should. Anything not listed is shown: a line
// nobody has classed yet is better seen than lost.
const RoutineLine kRoutineLines[] = {
    {"==== LOAD DATA", false},
    {"==== LOAD DATA: no database, playing on with a new record", false},
    {"=== LOAD SUCCESS ", true},
    {"=== LOAD FAIL DATA NOT FOUND ", true},
    {"Create success", false},
    {"INSERT SUCCESS", false},
    {"==== SAVE DATA", false},
    {"==== UPDATE DATA", false},
    {"--- UPDATE SUCCESS", false},
    {"==== SAVE WRITING ", true},
    {"==== SAVE LANDED ", true},
    {"==== nativeExitGame", false},
    {"==== vedioView : ", true},
    {"==== CARD TYPE : ", true},
    {"=====~GameLayer", false},
    {"GameLayer: advert watched, playing on with a full timer", false},
    {"GameLayer: free item ", true},
    {"GameLayer: the result is counted; the combo record and milestones follow", false},
    {"SceneMenu: exit confirmed", false},
    {"simulated adverts: interstitial advert shown and closed", false},
    {"simulated game service: score ", true},
    {"simulated game service: achievement ", true},
    {"simulated game service: not signed in, score ", true},
    {"simulated game service: not signed in, achievement ", true},
    {"simulated host: exit requested, ending the program", false},
    {"demo: back key", false},
    {"demo: background", false},
    {"demo: foreground", false},
    {"demo: video result ", true},
};

// stderr as it was when the log was installed, kept open on a descriptor of its own.
int logDescriptor = STDERR_FILENO;

void writeLine(const std::string& line) {
    std::string out = line + "\n";
    const char* data = out.data();
    size_t left = out.size();
    while (left > 0) {
        ssize_t written = ::write(logDescriptor, data, left);
        if (written <= 0) return;
        data += written;
        left -= static_cast<size_t>(written);
    }
}

}  // namespace

bool isRoutineLogLine(const std::string& line) {
    for (const RoutineLine& routine : kRoutineLines) {
        size_t length = std::strlen(routine.text);
        if (routine.prefix ? line.compare(0, length, routine.text) == 0 : line == routine.text) return true;
    }
    return false;
}

void installDesktopLog(bool verbose) {
    if (logDescriptor == STDERR_FILENO) {
        int copy = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
        if (copy >= 0) logDescriptor = copy;
    }
    engine::setLogSink([verbose](const std::string& line) {
        if (verbose || !isRoutineLogLine(line)) writeLine(line);
    });
}

std::string quietStderr(const std::function<void()>& work) {
    std::fflush(stderr);
    FILE* sink = std::tmpfile();
    int saved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (!sink || saved < 0 || ::dup2(::fileno(sink), STDERR_FILENO) < 0) {
        // Nowhere to put the chatter: run with it, rather than not at all.
        if (saved >= 0) ::close(saved);
        if (sink) std::fclose(sink);
        work();
        return "";
    }
    work();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    std::string said;
    std::rewind(sink);
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, sink)) > 0;) said.append(buffer, n);
    std::fclose(sink);
    return said;
}
