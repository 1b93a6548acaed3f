// Cost of UserOptions::saveData() on this machine's disk with SQLite's default
// durability, against the older form of a save: four connections, each opened,
// given one UPDATE as text and closed. Both run interleaved in the same process.
// Then the frames that ask for saves on a disk whose every sync takes 50 ms, with
// the saves written on the frame and on the storage writer's thread.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "data/PlayerDatabase.h"
#include "data/SaveSchema.h"
#include "data/UserOptions.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/StorageWriter.h"
#include "engine/UserDefault.h"
#include "tests/data/FailingDisk.h"

namespace {

// Times two ways of saving the same options, then replays paced frames on an artificially slow
// disk, once with saves on the frame and once on the writer's thread. The first part collects
// microsecond samples and counts failed saves; the second counts landed saves by watching the log.
// Both work through the one UserOptions instance, in a temporary directory that has to be set as
// the writable path before anything is loaded. The slow disk is installed only after the first
// part, so its delay does not touch those samples. The exit code reflects failed saves, the last
// save reaching the file and the worst frame time.
const int kSaves = 1000;

// The older statement: every value written into the text, columns numbered from 0.
class UpdateText {
public:
    // Starting with temp=0 lets each added column begin with a comma. For a table T, addInt(5) and
    // addDouble(1.5) finish as "UPDATE T set temp=0,int1_0 = 5,double1_0 = 1.500000 where temp =
    // 0".
    explicit UpdateText(const char* name) : sql_(std::string("UPDATE ") + name + " set temp=0") {}
    void addInt(int value) { sql_ += fragment(",int1_%d = %d", intColumn_++, value); }
    void addDouble(double value) { sql_ += fragment(",double1_%d = %lf", doubleColumn_++, value); }
    std::string finish() const { return sql_ + " where temp = 0"; }

private:
    template <typename T>
    static std::string fragment(const char* format, int column, T value) {
        // Wide enough for the largest double, which %lf prints with 309 digits before the point.
        char text[400];
        std::snprintf(text, sizeof text, format, column, value);
        return text;
    }
    std::string sql_;
    // Integer and double columns are numbered separately, so the order of calls matters only
    // within one kind.
    int intColumn_ = 0;
    int doubleColumn_ = 0;
};

// The group picks which values are written, and their order decides the column numbers. An
// unlisted group would give a statement that sets only temp.
std::string updateText(UserOptions* o, int group, const char* name) {
    UpdateText text(name);
    switch (group) {
        case 0:
            for (int i = 0; i < 16; ++i) text.addInt(o->getItem(i));
            break;
        case 1:
            for (int i = 0; i < 24; ++i) text.addInt(o->getDanceCard(i));
            break;
        case 2:
            for (int i = 0; i < 76; ++i) text.addInt(o->getTikoCard(i));
            break;
        case 3:
            text.addDouble(o->GetCoin());
            text.addDouble(o->GetTikoCardSumCoin());
            // Eleven zeros fill int1_0 to int1_10, which puts the play count in int1_11.
            for (int i = 0; i < 11; ++i) text.addInt(0);
            text.addInt(o->getPlayCnt());
            text.addInt(o->getFeverCnt());
            text.addInt(o->getTikoCardMissCnt());
            break;
    }
    return text.finish();
}

// A connection that will not open ends the save at once, while a failed statement is remembered
// and the remaining tables are still tried.
bool fourConnectionSave(UserOptions* o) {
    bool ok = true;
    for (const SaveTable& table : kSaveTables) {
        PlayerDatabase db;
        if (db.open(o->getUserDBFilePath()) != PlayerDatabase::kOk) return false;
        // exec stands left of the && so that it runs even after an earlier table has failed.
        ok = db.exec(updateText(o, table.group, table.name)) == PlayerDatabase::kOk && ok;
    }
    return ok;
}

// A failed save is counted but its time is still returned, so it stays among the samples.
double microseconds(const std::function<bool()>& save, int& failures) {
    auto start = std::chrono::steady_clock::now();
    if (!save()) ++failures;
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

struct Figures {
    double median;
    double p99;
};

// Rounds to the nearest rank: with 1000 samples the median is index 500 and p99 index 989. The
// list must not be empty, since size() - 1 would wrap.
Figures figuresOf(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    auto at = [&](double q) { return samples[static_cast<size_t>(q * (samples.size() - 1) + 0.5)]; };
    return {at(0.5), at(0.99)};
}

const int kSlowSyncMs = 50;
// Gives six result frames (40 to 240) and six lone saves (20 to 220). A result asks for two saves,
// so each run asks for 18.
const int kSlowFrames = 240;
// A result every 40 frames, a lone save (an item taken, a spin) 20 frames after each.
const int kResultEvery = 40;
const std::chrono::microseconds kFrame(16667);

struct SlowDiskFigures {
    double worstSaveFrameMs = 0;
    double medianSaveFrameMs = 0;
    double worstOtherFrameMs = 0;
    // From the last frame that asked for a save until the file held it.
    double lastLandedAfterMs = 0;
    int asked = 0;
    int landed = 0;
};

// Frames paced at 60 a second; a result's frame asks for what a result asks:
// the coins and the play count, then the new best score saved with its settings.
SlowDiskFigures slowDiskFrames(UserOptions* options, bool background) {
    // Atomic because the log line may come from the writer's thread while this one runs the
    // frames.
    std::atomic<int> landed{0};
    engine::setLogSink([&landed](const std::string& line) {
        // rfind with position 0 tests only the start of the line, so it acts as a prefix check.
        if (line.rfind("==== SAVE LANDED", 0) == 0) ++landed;
    });
    engine::StorageWriter::getInstance()->setBackground(background);
    FailingDisk::syncDelayMs = kSlowSyncMs;
    SlowDiskFigures figures;
    std::vector<double> saveFrames;
    auto lastSave = std::chrono::steady_clock::now();
    auto deadline = std::chrono::steady_clock::now();
    // Starting from the stored best makes each later step of 10 a new record.
    double best = options->getHighScore();
    for (int frame = 1; frame <= kSlowFrames; ++frame) {
        // Deadlines advance by a fixed step, not from the current time, so after an overlong frame
        // the next ones start without sleeping until the schedule is caught up.
        deadline += kFrame;
        auto start = std::chrono::steady_clock::now();
        bool asked = false;
        if (frame % kResultEvery == 0) {
            options->setCoin(options->GetCoin() + 120);
            options->countPlay();
            options->saveData();
            options->saveHighScore(best += 10);
            figures.asked += 2;
            asked = true;
        } else if (frame % kResultEvery == kResultEvery / 2) {
            options->setItem(frame % 16, frame);
            options->saveData();
            figures.asked += 1;
            asked = true;
        }
        // Taken before the sleep, so a frame's figure holds its work and not its pacing.
        auto end = std::chrono::steady_clock::now();
        double ms = std::chrono::duration<double, std::milli>(end - start).count();
        if (asked) {
            saveFrames.push_back(ms);
            lastSave = end;
        } else {
            figures.worstOtherFrameMs = std::max(figures.worstOtherFrameMs, ms);
        }
        std::this_thread::sleep_until(deadline);
    }
    // Has to come before the landed count is read and the sink replaced, so that saves still
    // queued are included.
    engine::StorageWriter::getInstance()->finish();
    // Frame 240 is both the last frame and one that saves, so this spans the rest of its sleep
    // plus finish().
    figures.lastLandedAfterMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - lastSave).count();
    engine::StorageWriter::getInstance()->setBackground(false);
    FailingDisk::syncDelayMs = 0;
    // The previous sink holds a reference to the local counter and must be gone before this
    // function returns.
    engine::setLogSink([](const std::string&) {});
    std::sort(saveFrames.begin(), saveFrames.end());
    // Sorted ascending, so the last entry is the worst; of the 12 samples the median is index 6.
    figures.worstSaveFrameMs = saveFrames.back();
    figures.medianSaveFrameMs = saveFrames[saveFrames.size() / 2];
    figures.landed = landed;
    return figures;
}

void printSlowDisk(const char* name, const SlowDiskFigures& f) {
    std::printf("  %-32s worst %7.1f ms  median %7.1f ms  (other frames worst %5.2f ms)  %2d saves asked, %2d "
                "written, the last in the file %6.1f ms after its frame\n",
                name, f.worstSaveFrameMs, f.medianSaveFrameMs, f.worstOtherFrameMs, f.asked, f.landed,
                f.lastLandedAfterMs);
}

}  // namespace

int main() {
    const char* base = std::getenv("ZIBBO_BENCH_DIR");
    // An unset or empty variable falls back to /var/tmp.
    std::string pattern = std::string(base && *base ? base : "/var/tmp") + "/zibbo_save_cost_XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    // mkdtemp edits the name in place and needs the terminator, which the string's iterators leave
    // out.
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) {
        std::fprintf(stderr, "cannot make a directory from %s\n", pattern.c_str());
        return 1;
    }
    std::string dir = buffer.data();
    engine::FileUtils::getInstance()->setWritablePath(dir);
    engine::UserDefault::getInstance()->reload();
    engine::setLogSink([](const std::string&) {});

    UserOptions* options = UserOptions::getInstance();
    options->loadData();
    std::vector<double> oneTransaction;
    std::vector<double> fourConnections;
    int failures = 0;
    // SQLite writes nothing for an update that changes nothing, so every save changes
    // a value in each of the four tables, as a gacha spin or a card upgrade does.
    int change = 0;
    auto changeEveryTable = [&] {
        ++change;
        options->setItem(change % 16, change);
        options->setDanceCard(change % 24, change % 12 + 1);
        options->setTikoCard(change % 76, change % 2);
        options->setCoin(change * 10.0);
    };
    for (int i = 0; i < kSaves; ++i) {
        changeEveryTable();
        oneTransaction.push_back(microseconds([&] { return options->saveData(); }, failures));
        changeEveryTable();
        fourConnections.push_back(microseconds([&] { return fourConnectionSave(options); }, failures));
    }

    FailingDisk::install();
    SlowDiskFigures onTheFrame = slowDiskFrames(options, false);
    SlowDiskFigures onTheWriter = slowDiskFrames(options, true);
    const bool held = engine::StorageWriter::getInstance()->holdsSettings();
    // Loading again makes the check below look at what the file holds, not at values left in
    // memory by the runs.
    options->loadData();
    const bool lastInFile = options->GetCoin() > 0 && options->getPlayCnt() > 0;
    FailingDisk::uninstall();
    engine::setLogSink(nullptr);
    std::filesystem::remove_all(dir);

    Figures mended = figuresOf(oneTransaction);
    Figures older = figuresOf(fourConnections);
    std::printf("saveData over %d saves in %s (SQLite default durability)\n", kSaves, dir.c_str());
    std::printf("  one transaction, one connection: median %8.1f us  p99 %8.1f us\n", mended.median, mended.p99);
    std::printf("  four connections, text updates:  median %8.1f us  p99 %8.1f us\n", older.median, older.p99);
    std::printf("  speed-up of the median: %.2fx (target at least 2x)\n", older.median / mended.median);
    if (failures > 0) std::printf("  %d saves failed\n", failures);

    std::printf("frames that ask for saves, every sync of the disk taking %d ms, %d frames at 60 a second\n",
                kSlowSyncMs, kSlowFrames);
    printSlowDisk("saves written on the frame:", onTheFrame);
    printSlowDisk("saves on the writer's thread:", onTheWriter);
    // 33 ms is about two frames at 60 a second.
    const bool smooth = onTheWriter.worstSaveFrameMs <= 33;
    std::printf("  worst frame with a save on the writer's thread %s 33 ms\n", smooth ? "within" : "OVER");
    // Fails if settings are still held by the writer, if coins or play count read back as zero, or
    // if the writer's run logged no landed save.
    if (held || !lastInFile || onTheWriter.landed == 0) {
        std::printf("  the slow-disk run did not leave its last save in the file\n");
        return 1;
    }
    // The speed-up target is only printed; failed saves or a worst writer-thread save frame over
    // 33 ms decide the result here.
    return failures > 0 || !smooth ? 1 : 0;
}
