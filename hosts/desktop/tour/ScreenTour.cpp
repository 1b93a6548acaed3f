/*
 * Visits each registered tour state in an app of its own, saves a picture of it and writes an HTML
 * page showing them all. runScreenTour loops over the states; visit launches the app, runs the
 * state and returns its problem as text, empty for success. A problem is counted and shown on the
 * page but does not stop the tour, while a missing temporary directory or an unwritable output
 * does.
 */
#include "hosts/desktop/tour/ScreenTour.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "engine/FileUtils.h"
#include "engine/testing/HeadlessDriver.h"
#include "hosts/desktop/HeadlessRun.h"
#include "hosts/desktop/tour/Tour.h"

namespace {

struct Shot {
    std::string name;
    std::string problem;  // empty when the state was reached cleanly
};

// Names and pictures go into HTML as they are made here; escape them anyway.
std::string escapeHtml(const std::string& text) {
    // Each character is read once and the result goes to a separate string, so the ampersand of a
    // replacement is not escaped again.
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

bool writeIndex(const std::string& dir, const std::vector<Shot>& shots, const DesktopOptions& options) {
    std::ofstream html(dir + "/index.html");
    if (!html) return false;
    const std::string lang = options.language.empty() ? "device language" : options.language;
    html << "<!doctype html>\n<html><head><meta charset=\"utf-8\"><title>Zibbo screen tour</title>\n"
         << "<style>body{font-family:sans-serif;background:#222;color:#eee}"
         << "figure{display:inline-block;margin:8px;text-align:center}"
         << "img{height:480px;border:1px solid #555}.bad{color:#f66}</style></head><body>\n"
         << "<h1>Zibbo screen tour: " << shots.size() << " states, " << escapeHtml(lang) << ", "
         << options.deviceWidth << "x" << options.deviceHeight << "</h1>\n";
    for (const Shot& shot : shots) {
        const std::string name = escapeHtml(shot.name);
        html << "<figure><img src=\"" << name << ".png\" alt=\"" << name << "\"><figcaption>" << name;
        // A failed state keeps its figure, with the problem under a picture that may not have been
        // written.
        if (!shot.problem.empty()) html << "<br><span class=\"bad\">" << escapeHtml(shot.problem) << "</span>";
        html << "</figcaption></figure>\n";
    }
    html << "</body></html>\n";
    return static_cast<bool>(html);
}

// One state from a fresh app; the problem, or "" when its picture was written cleanly.
// `noTempDir` says why the driver had no directory of its own; the state is then not visited.
std::string visit(const TourState& state, const DesktopOptions& options, const std::string& dir,
                  std::string& noTempDir) {
    engine::DriverOptions driverOptions;
    driverOptions.language = options.language;
    // Created before the app and the setup, which rely on its writable directory, and as the
    // earlier local it is destroyed after the app.
    engine::HeadlessDriver driver(driverOptions);
    // A state's setup writes settings: never into the player's real ones.
    noTempDir = driver.writableProblem();
    if (!noTempDir.empty()) return "";
    AppDelegate app;
    // Runs before the launch so that the starting app finds the stored values, such as a best
    // score.
    if (state.setup) state.setup();
    if (!driver.start(app, float(options.deviceWidth), float(options.deviceHeight))) return "the app did not launch";
    TourRun run(driver);
    // A state can return false without recording a reason, and an empty text here would count as
    // success.
    if (!state.reach(run)) return run.failure.empty() ? "not reached" : run.failure;
    if (!driver.screenshot(dir + "/" + state.name + ".png")) return "the screenshot could not be written";
    // Checked after the screenshot, so the picture is kept for a look even though the state counts
    // as failed.
    if (driver.missingAssetCount() > 0) return "missing assets: " + driver.missingAssetNames();
    return "";
}

}  // namespace

int runScreenTour(const DesktopOptions& options, DesktopProgram& program) {
    if (program.beforeHeadless) program.beforeHeadless();
    const std::string& dir = options.tourDir;
    if (!engine::FileUtils::createDirectories(dir)) {
        std::fprintf(stderr, "zibbo: cannot make the tour directory %s\n", dir.c_str());
        return 1;
    }
    std::vector<Shot> shots;
    int failures = 0;
    for (const TourState& state : tourStates()) {
        std::string noTempDir;
        Shot shot{state.name, visit(state, options, dir, noTempDir)};
        // Ends the whole tour without an index: the state was not visited, and its empty problem
        // would otherwise pass for success.
        if (!noTempDir.empty()) return refuseWithoutTempDir("the screen tour", noTempDir);
        if (shot.problem.empty()) {
            std::printf("tour %s.png\n", state.name.c_str());
        } else {
            std::fprintf(stderr, "zibbo: tour state %s: %s\n", state.name.c_str(), shot.problem.c_str());
            ++failures;
        }
        shots.push_back(shot);
    }
    // Written even when states failed, so the page shows their problems.
    if (!writeIndex(dir, shots, options)) {
        std::fprintf(stderr, "zibbo: cannot write %s/index.html\n", dir.c_str());
        return 1;
    }
    std::printf("zibbo: tour of %zu states in %s, %d failed\n", shots.size(), dir.c_str(), failures);
    // One failed state is enough for exit code 1, so a calling script can tell from the code
    // alone.
    return failures == 0 ? 0 : 1;
}
