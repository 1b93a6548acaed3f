#pragma once
#include <string>
#include <vector>

namespace engine {

// Where assets are read and progress is written.
class FileUtils {
public:
    static FileUtils* getInstance();

    // Asset root: ZIBBO_ASSET_DIR in the environment, else the build's asset tree.
    void setAssetRoot(const std::string& directory);
    // Assets packed in the app's package (a phone's APK, where the root is ""):
    // names are checked as ever, then handed to SDL as they stand, with no link
    // to resolve. Off on the desktop, on on Android.
    void setAssetsInPackage(bool inPackage);
    bool assetsInPackage() const { return assetsInPackage_; }
    const std::string& getAssetRoot() const { return assetRoot_; }
    // Writable directory, ending in '/': ZIBBO_WRITABLE_DIR, else ~/.local/share/zibbo/.
    void setWritablePath(const std::string& directory);
    std::string getWritablePath() const;
    // The setting alone, without making the directory.
    const std::string& writablePathSetting() const { return writablePath_; }

    // Absolute path of an asset, links resolved; empty when the relative path is
    // absolute, climbs out of the asset root ("..", or a link leading outside) or
    // names nothing that exists.
    std::string fullPathForFilename(const std::string& relativePath) const;
    bool isFileExist(const std::string& relativePath) const;
    // Whole file as bytes; false when missing or unreadable.
    bool getContents(const std::string& relativePath, std::vector<char>& out) const;
    std::string getStringFromFile(const std::string& relativePath) const;
    // Directory part of a relative path, with its trailing '/' ("a/b.plist" -> "a/").
    static std::string directoryOf(const std::string& relativePath);

    // Whole file through SDL's files (on a phone a package entry's name works too).
    static bool readAbsolute(const std::string& absolutePath, std::vector<char>& out);
    enum class FileRead { kRead, kAbsent, kRefused };
    // Reads a whole regular file of at most maxBytes. Anything else in its place (a
    // pipe, a device, a directory, a file too big) is refused before a byte is read,
    // with `why` saying so; nothing here waits on a writer that never comes.
    static FileRead readRegularFile(const std::string& absolutePath, size_t maxBytes, std::string& out,
                                    std::string& why);
    // Writes to a temporary file beside the target and renames it over the target.
    static bool writeAtomically(const std::string& absolutePath, const std::string& contents);
    static bool createDirectories(const std::string& absolutePath);

private:
    FileUtils();
    std::string resolveInsideRoot(const std::string& relativePath, bool report) const;
    std::string packageEntry(const std::string& relativePath) const;
    // The root with its links resolved, ending in '/'; set with the root, else
    // looked up while the root does not exist yet.
    std::string realAssetRoot() const;
    std::string assetRoot_;
    std::string realAssetRoot_;
    std::string writablePath_;
    mutable bool writableReady_ = false;
    bool assetsInPackage_ = false;
};

}  // namespace engine
