// assetgen: makes the whole asset tree from code.
//   assetgen --out DIR --manifest manifest.txt --licenses LICENSES.md [--jobs N] [--contact sheet.png]
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tools/assetgen/BitmapFont.h"
#include "tools/assetgen/CatalogueAssets.h"
#include "tools/assetgen/ContactSheet.h"
#include "tools/assetgen/Drawers.h"
#include "tools/assetgen/Manifest.h"
#include "tools/assetgen/Sheet.h"
#include "tools/assetgen/Sound.h"

using namespace assetgen;

namespace {

// Reads a manifest, clears and recreates the output folder, then fills it by running a list of
// jobs on a pool of threads. Each job is a closure that takes the root and an error string and
// returns false on failure, so copying, drawing, sheets, fonts and sound all go through one loop.
// Fonts and drawers are set up before the workers start, because the jobs look drawers up in one
// shared table without a lock. The marker named here lets a later run recognise the folder as its
// own.
const char* const kMarker = ".assetgen";

// A jobs value of 0 or less means "not given"; main then tries the JOBS variable and after that
// the hardware's thread count.
struct Options {
    std::string out, manifest, licenses, contact;
    int jobs = 0;
};

// Arguments are read as key and value pairs, so a repeated key keeps its last value and an unknown
// key fails the parse. Only --out and --manifest are required.
bool parseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string key = argv[i], value = argv[i + 1];
        if (key == "--out") o.out = value;
        else if (key == "--manifest") o.manifest = value;
        else if (key == "--licenses") o.licenses = value;
        else if (key == "--contact") o.contact = value;
        else if (key == "--jobs") o.jobs = std::atoi(value.c_str());
        else return false;
    }
    return !o.out.empty() && !o.manifest.empty();
}

bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

void removeTree(const std::string& path) {
    DIR* dir = opendir(path.c_str());
    if (dir) {
        while (dirent* e = readdir(dir)) {
            if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
            std::string child = path + "/" + e->d_name;
            struct stat st;
            // lstat does not follow links, so a link to a directory inside the tree is unlinked
            // and the directory it points to keeps its contents.
            if (lstat(child.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) removeTree(child);
            else unlink(child.c_str());
        }
        closedir(dir);
    }
    // rmdir only removes an empty directory, so this has to come after the children are gone.
    rmdir(path.c_str());
}

bool isEmptyDirectory(const std::string& path) {
    DIR* dir = opendir(path.c_str());
    // A path that cannot be opened as a directory, such as a plain file, counts as not empty,
    // which makes prepareOutput refuse it.
    if (!dir) return false;
    bool empty = true;
    while (dirent* e = readdir(dir))
        if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..")) empty = false;
    closedir(dir);
    return empty;
}

// Only a tree this tool made (or an empty folder) is ever cleared.
bool prepareOutput(const std::string& out, std::string& error) {
    if (exists(out)) {
        if (!exists(out + "/" + kMarker) && !isEmptyDirectory(out)) {
            error = out + " exists and was not made by assetgen; not touching it";
            return false;
        }
        removeTree(out);
    }
    // The made-up child name "x" makes out itself the parent folder to create; mkdir runs only if
    // out is still not there afterwards.
    if (!ensureParentDirectory(out + "/x") || (!exists(out) && mkdir(out.c_str(), 0755) != 0)) {
        error = "cannot create " + out;
        return false;
    }
    // Written before any job runs, so a run that fails halfway still leaves a folder the next run
    // is allowed to clear.
    std::ofstream(out + "/" + kMarker) << "made by tools/assetgen; removed and rebuilt on every generation\n";
    return true;
}

bool copyFile(const std::string& from, const std::string& to, std::string& error) {
    std::ifstream in(from, std::ios::binary);
    if (!in) {
        error = "cannot read " + from;
        return false;
    }
    if (!ensureParentDirectory(to)) {
        error = "cannot create the folder of " + to;
        return false;
    }
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
    // A failed open shows up here too, because the stream stays in its failed state through the
    // insertion.
    if (!out) {
        error = "cannot write " + to;
        return false;
    }
    return true;
}

// Looks the drawer up by name and lets it paint a canvas of the manifest's size. The canvas is
// local to the call, so pictures drawn in parallel do not share one.
bool drawPicture(const std::string& root, const ManifestEntry& e, std::string& error) {
    auto found = drawers().find(e.drawer);
    if (found == drawers().end()) {
        error = "line " + std::to_string(e.line) + ": unknown drawing '" + e.drawer + "'";
        return false;
    }
    Canvas c(e.width, e.height);
    found->second(c, e);
    std::string full = root + "/" + e.path;
    if (!ensureParentDirectory(full) || !c.savePng(full)) {
        error = "cannot write " + full;
        return false;
    }
    return true;
}

// The closure holds its own copies of the entry and the options, so it does not depend on the
// caller's references. The names copy, bmfont, music and sound are handled before the drawers
// table is consulted; any other name goes to drawPicture.
Job fileJob(const ManifestEntry& e, const Options& o) {
    return {e.path, [e, o](const std::string& root, std::string& error) {
                if (e.drawer == "copy") {
                    std::string key = arg(e, 0);
                    const char* source = key == "licenses" ? o.licenses.c_str() : fontPath(key);
                    // Without --licenses the source is an empty string rather than null, so both
                    // cases are tested.
                    if (!source || !*source) {
                        error = "nothing to copy for " + e.path;
                        return false;
                    }
                    return copyFile(source, root + "/" + e.path, error);
                }
                if (e.drawer == "bmfont") return writeBitmapFont(root, e.path, arg(e, 0), error);
                if (e.drawer == "music" || e.drawer == "sound") return writeSound(root, e.path, arg(e, 0), e.drawer == "music", error);
                return drawPicture(root, e, error);
            }};
}

// Draws every frame in memory before writeSheet is called, so one unknown drawer fails the whole
// sheet before it is written.
Job sheetJob(const ManifestSheet& sheet) {
    return {sheet.path, [sheet](const std::string& root, std::string& error) {
                std::vector<SheetFrame> frames;
                for (const ManifestEntry& f : sheet.frames) {
                    auto found = drawers().find(f.drawer);
                    if (found == drawers().end()) {
                        error = "line " + std::to_string(f.line) + ": unknown drawing '" + f.drawer + "'";
                        return false;
                    }
                    auto c = std::make_unique<Canvas>(f.width, f.height);
                    found->second(*c, f);
                    frames.push_back({f.path, std::move(c)});
                }
                return writeSheet(root, sheet.path, frames, error);
            }};
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parseOptions(argc, argv, o)) {
        std::fprintf(stderr, "usage: assetgen --out DIR --manifest FILE [--licenses FILE] [--jobs N] [--contact FILE]\n");
        return 2;
    }
    auto started = std::chrono::steady_clock::now();
    std::string error;
    if (!initFonts(error)) {
        std::fprintf(stderr, "assetgen: %s\n", error.c_str());
        return 1;
    }
    registerUiDrawers();
    registerSceneDrawers();
    Manifest manifest = loadManifest(o.manifest);
    // The manifest is checked before prepareOutput, so a bad one leaves the previous output in
    // place. All its errors are printed, not just the first.
    if (!manifest.errors.empty()) {
        for (const std::string& e : manifest.errors) std::fprintf(stderr, "assetgen: %s: %s\n", o.manifest.c_str(), e.c_str());
        return 1;
    }
    if (!prepareOutput(o.out, error)) {
        std::fprintf(stderr, "assetgen: %s\n", error.c_str());
        return 1;
    }

    // The list is complete before the first thread starts and does not change size afterwards, so
    // the workers can index it without a lock.
    std::vector<Job> jobs;
    addCatalogueJobs(jobs);  // the big dance sheets first, so they do not finish last
    for (const ManifestSheet& sheet : manifest.sheets) jobs.push_back(sheetJob(sheet));
    for (const ManifestEntry& e : manifest.files) jobs.push_back(fileJob(e, o));

    // JOBS, as scripts/build.sh takes it, reaches here through the build tool's environment.
    const char* jobsVariable = std::getenv("JOBS");
    // A positive --jobs wins over JOBS. atoi gives 0 for text that is not a number, which falls
    // through to the hardware count, itself raised to 1 because it may be reported as 0.
    if (o.jobs <= 0 && jobsVariable) o.jobs = std::atoi(jobsVariable);
    int threads = o.jobs > 0 ? o.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::atomic<size_t> next{0};
    std::mutex failMutex;
    std::vector<std::string> failures;
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            // The atomic increment hands each index to one worker only. With 3 jobs on 2 threads,
            // indexes 0, 1 and 2 are each run once, and the workers stop on drawing 3 and 4.
            for (size_t i = next++; i < jobs.size(); i = next++) {
                std::string jobError;
                if (!jobs[i].run(o.out, jobError)) {
                    // Each job has its own error string; only the shared failures list needs the
                    // lock. A failed job does not stop the others.
                    std::lock_guard<std::mutex> lock(failMutex);
                    failures.push_back(jobs[i].name + ": " + jobError);
                }
            }
        });
    }
    // Joining comes before failures is read without the lock, and before the locals the workers
    // captured by reference go away.
    for (std::thread& t : pool) t.join();
    for (const std::string& f : failures) std::fprintf(stderr, "assetgen: %s\n", f.c_str());
    if (!failures.empty()) return 1;

    // Reached only when every job succeeded. A failed contact sheet is reported but leaves the
    // exit code at 0.
    if (!o.contact.empty() && !writeContactSheet(o.out, o.contact, error)) std::fprintf(stderr, "assetgen: contact sheet: %s\n", error.c_str());
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("assetgen: %zu jobs on %d threads in %.1f s into %s\n", jobs.size(), threads, seconds, o.out.c_str());
    return 0;
}
