#pragma once
// A test's own corner of the machine: a fresh directory that is the writable path
// (user defaults read from it), an asset root of its own when asked, the log
// captured, and on the way out the engine's paths, log sink, device language,
// caches and user defaults as they were before.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "engine/AutoreleasePool.h"
#include "engine/DeviceLanguage.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/StorageWriter.h"
#include "engine/UserDefault.h"

namespace testing_support {

class TestSandbox {
public:
    explicit TestSandbox(const std::string& name = "test") {
        std::string pattern = "/tmp/zibbo_" + name + "_XXXXXX";
        if (::mkdtemp(pattern.data())) dir_ = pattern;
        EXPECT_FALSE(dir_.empty()) << "no temporary directory for " << name;
        engine::FileUtils* files = engine::FileUtils::getInstance();
        savedWritable_ = files->getWritablePath();
        savedAssetRoot_ = files->getAssetRoot();
        files->setWritablePath(dir_);
        engine::UserDefault::getInstance()->reload();
        engine::setLogSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(logMutex_);
            logLines_.push_back(line);
        });
    }

    ~TestSandbox() {
        // Saves still on the storage writer's thread land in this test's directory, logged here.
        engine::StorageWriter::getInstance()->finish();
        engine::setLogSink(nullptr);
        engine::AutoreleasePool::getInstance()->clear();
        engine::Director::getInstance()->purgeCachedData();
        engine::DeviceLanguage::clearOverride();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setAssetRoot(savedAssetRoot_);
        files->setWritablePath(savedWritable_);
        engine::UserDefault::getInstance()->reload();
        std::error_code ignored;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
    }

    TestSandbox(const TestSandbox&) = delete;
    TestSandbox& operator=(const TestSandbox&) = delete;

    const std::string& dir() const { return dir_; }
    std::string file(const std::string& relative) const { return dir_ + "/" + relative; }
    // Writes a file under the sandbox, making its folders.
    void write(const std::string& relative, const std::string& bytes) const {
        std::filesystem::path path = file(relative);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // Makes dir()/<folder> the asset root until the sandbox goes; its path with a slash.
    std::string useOwnAssetRoot(const std::string& folder = "assets") {
        const std::string root = file(folder) + "/";
        std::filesystem::create_directories(root);
        engine::FileUtils::getInstance()->setAssetRoot(root);
        engine::Director::getInstance()->purgeCachedData();
        return root;
    }

    std::vector<std::string> logLines() const {
        std::lock_guard<std::mutex> lock(logMutex_);
        return logLines_;
    }
    bool logContains(const std::string& text) const {
        for (const std::string& line : logLines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    void clearLog() {
        std::lock_guard<std::mutex> lock(logMutex_);
        logLines_.clear();
    }

private:
    std::string dir_;
    std::string savedWritable_;
    std::string savedAssetRoot_;
    mutable std::mutex logMutex_;
    std::vector<std::string> logLines_;
};

}  // namespace testing_support
