#pragma once
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "engine/StorageWriter.h"

// SQLite's own disk with faults on demand, as a failing card or a full flash chip
// answers: reads of the main database file that fail (all, or of one page), and
// a budget of writes after which every write finds the disk full, and syncs that
// take their time, as a busy or worn flash chip's do. Everything else goes to the
// real files. Healing (and going) waits for the saves on their way: what was
// asked of the failing disk meets the failing disk.
class FailingDisk {
public:
    // Becomes SQLite's default disk until uninstall().
    static void install() {
        if (installed_) return;
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.iVersion = 1;
        vfs_.zName = "zibbo-failing-disk";
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.xOpen = open;
        vfs_.pNext = nullptr;
        sqlite3_vfs_register(&vfs_, 1);
        installed_ = true;
    }
    static void uninstall() {
        heal();
        syncDelayMs = 0;
        if (!installed_) return;
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
        installed_ = false;
    }
    static void heal() {
        engine::StorageWriter::getInstance()->finish();
        failingReads = false;
        failingPageOffset = 0;
        writesLeft = -1;
    }

    static inline std::atomic<bool> failingReads{false};
    // Only the read at this offset fails when set; 0: every read of the main file.
    static inline std::atomic<int64_t> failingPageOffset{0};
    // Writes that still land; -1: no limit. Counts down; at 0 the disk is full.
    static inline std::atomic<int> writesLeft{-1};
    // Added to every sync of every file SQLite keeps (database and journal).
    static inline std::atomic<int> syncDelayMs{0};
    static inline std::atomic<int> syncs{0};

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
        bool mainDb;
    };
    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
        File* file = reinterpret_cast<File*>(f);
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        file->mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
        int code = real_->xOpen(real_, name, file->real, flags, outFlags);
        file->base.pMethods = file->real->pMethods ? &methods_ : nullptr;
        return code;
    }
    static int close(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
    static int read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
        bool thisRead = failingPageOffset == 0 || failingPageOffset == offset;
        if (failingReads && thisRead && reinterpret_cast<File*>(f)->mainDb) return SQLITE_IOERR_READ;
        return real(f)->pMethods->xRead(real(f), out, amount, offset);
    }
    static int write(sqlite3_file* f, const void* in, int amount, sqlite3_int64 offset) {
        int left = writesLeft;
        if (left == 0) return SQLITE_FULL;
        if (left > 0) --writesLeft;
        return real(f)->pMethods->xWrite(real(f), in, amount, offset);
    }
    static int truncate(sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
    static int sync(sqlite3_file* f, int flags) {
        ++syncs;
        if (int delay = syncDelayMs) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        return real(f)->pMethods->xSync(real(f), flags);
    }
    static int fileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
    static int lock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
    static int unlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
    static int checkReserved(sqlite3_file* f, int* out) {
        return real(f)->pMethods->xCheckReservedLock(real(f), out);
    }
    static int control(sqlite3_file* f, int op, void* arg) {
        return real(f)->pMethods->xFileControl(real(f), op, arg);
    }
    static int sectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
    static int characteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }

    static inline bool installed_ = false;
    static inline sqlite3_vfs* real_ = nullptr;
    static inline sqlite3_vfs vfs_{};
    static inline const sqlite3_io_methods methods_ = {
        1, close, read, write, truncate, sync, fileSize, lock, unlock, checkReserved, control, sectorSize,
        characteristics, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
};
