/*
 * Saves a record and settings files, on the calling thread or, in background mode, on one writer
 * thread fed by a queue. The public methods forward to the WriteLine of the current process, whose
 * ask() either queues a write or waits for the queue to drain and runs it at once. Both ways end
 * in run(), which holds settings back after a background record write has failed, until one lands.
 * mutex_ guards the queue and busy_, but is not held while a write runs.
 */
#include "engine/StorageWriter.h"

#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/WorkerPriority.h"

namespace engine {
namespace {

struct Write {
    enum class Kind { Record, Settings };
    Kind kind;
    StorageWriter::RecordWrite record;
    std::string path;
    std::string text;
    // Asked for in the background: nobody waits for its result.
    bool unattended;
};

bool writeSettingsFile(const std::string& path, const std::string& text) {
    if (FileUtils::writeAtomically(path, text)) return true;
    log("UserDefault: settings not saved to %s", path.c_str());
    return false;
}

// The writes of one process. A child made by fork() has none of its parent's
// threads, so it starts a line of its own (the parent's is left as it was).
class WriteLine {
public:
    static WriteLine& current() {
        static WriteLine* line = nullptr;
        static pid_t owner = 0;
        // A forked child sees its parent's pointer but a different process id, so it replaces the
        // line on first use.
        if (!line || owner != ::getpid()) {
            line = new WriteLine();
            owner = ::getpid();
        }
        return *line;
    }

    bool background() {
        std::lock_guard<std::mutex> lock(mutex_);
        return background_;
    }
    void setBackground(bool on) {
        // Queued writes land before the mode changes, so later ones run by their callers cannot
        // overtake them. finish() takes the mutex itself and so comes before the lock.
        if (!on) finish();
        std::lock_guard<std::mutex> lock(mutex_);
        background_ = on;
    }

    bool ask(Write write) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!background_) {
            // The caller hears the result and answers a failure itself: nothing is held for it.
            lock.unlock();
            finish();
            write.unattended = false;
            return run(write);
        }
        write.unattended = true;
        // The thread starts with the first background write, not when the mode is switched on.
        if (!thread_.joinable()) {
            thread_ = std::thread([this] {
                leaveRealTimePriority();
                serve();
            });
            // Goes through current() instead of this: in a forked child the inherited handler then
            // meets a line without the parent's thread and has nothing to join.
            std::atexit([] { WriteLine::current().stop(); });
        }
        queue_.push_back(std::move(write));
        wake_.notify_one();
        return true;
    }

    void finish() {
        std::unique_lock<std::mutex> lock(mutex_);
        // An empty queue is not enough, since the last write leaves the queue before it runs.
        idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
    }

    bool holdsSettings() {
        finish();
        std::lock_guard<std::mutex> lock(mutex_);
        return !held_.empty();
    }

    void stop() {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (!thread_.joinable()) return;
            idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
            stopping_ = true;
            wake_.notify_one();
        }
        thread_.join();
    }

private:
    void serve() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Woken with nothing queued means stopping_ is set; while writes remain, they are
            // served first.
            if (queue_.empty()) return;
            Write write = std::move(queue_.front());
            queue_.pop_front();
            // A write is skipped only when the very next one replaces it, which keeps records and
            // settings in order. Record, record, settings runs the second record and the settings;
            // record, settings, record runs all three.
            const bool superseded = !queue_.empty() && queue_.front().kind == write.kind &&
                                    (write.kind == Write::Kind::Record || queue_.front().path == write.path);
            // Set before the lock is released, so finish() cannot take the emptied queue for
            // completed work.
            busy_ = true;
            lock.unlock();
            if (!superseded) run(write);
            lock.lock();
            busy_ = false;
            if (queue_.empty()) idle_.notify_all();
        }
    }

    // Runs on one thread at a time: the writer, or the caller once the writer is idle.
    bool run(const Write& write) {
        if (write.kind == Write::Kind::Settings) {
            if (recordFailed_) {
                if (held_.empty()) log("UserDefault: settings wait for a save of the record that lands");
                // A later text for the same path replaces the held one. The true returned here
                // means accepted, not yet on disk; holdsSettings() tells the difference.
                held_[write.path] = write.text;
                return true;
            }
            return writeSettingsFile(write.path, write.text);
        }
        const bool landed = write.record();
        if (!landed) {
            // A failure its caller hears about leaves the flag as it was, so it does not start
            // holding settings back.
            if (write.unattended) recordFailed_ = true;
            return false;
        }
        recordFailed_ = false;
        // The record has landed, so the settings that waited for it can follow.
        for (const auto& [path, text] : held_) writeSettingsFile(path, text);
        held_.clear();
        return true;
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Write> queue_;
    std::thread thread_;
    bool background_ = false;
    bool busy_ = false;
    bool stopping_ = false;
    // Touched only inside run().
    bool recordFailed_ = false;
    std::map<std::string, std::string> held_;
};

}  // namespace

StorageWriter* StorageWriter::getInstance() {
    static StorageWriter* instance = new StorageWriter();
    return instance;
}

void StorageWriter::setBackground(bool on) { WriteLine::current().setBackground(on); }

bool StorageWriter::inBackground() const { return WriteLine::current().background(); }

bool StorageWriter::writeRecord(RecordWrite write) {
    return WriteLine::current().ask({Write::Kind::Record, std::move(write), "", "", false});
}

bool StorageWriter::writeSettings(const std::string& path, std::string text) {
    return WriteLine::current().ask({Write::Kind::Settings, nullptr, path, std::move(text), false});
}

void StorageWriter::finish() { WriteLine::current().finish(); }

bool StorageWriter::holdsSettings() { return WriteLine::current().holdsSettings(); }

}  // namespace engine
