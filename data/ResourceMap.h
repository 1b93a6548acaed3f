#pragma once
#include <cstddef>
#include <map>
#include <string>

struct GameLanguage;
struct LangTable;

// Every text the player reads, in the chosen one of ten languages, and the path of
// a picture's version in that language. Also the fixed, language-independent names
// and folders of the dance cards.
class ResourceMap {
public:
    // Game language codes, as stored under "lan" (with "lanSub" 0/1 for Chinese).
    enum Language {
        kKorean = 0,
        kEnglish = 1,
        kJapanese = 2,
        kChinese = 3,
        kSpanish = 5,
        kFrench = 6,
        kItalian = 7,
        kVietnamese = 16,
        kThai = 17,
    };
    enum ChineseScript { kTraditional = 0, kSimplified = 1 };

    static ResourceMap* getInstance();

    // Empties the table and fills it with the current language's texts; on the
    // first start the device language is chosen and stored as "lan".
    void loadData();
    // Adds one pair; a key already present keeps its first text.
    void load(const char* key, const char* text);
    // Valid until the next loadData(); an unknown key gives "" (and a log line).
    const char* getStr(const char* key) const;
    int getNowLan() const;
    // The picture in the current language's folder: "localizedImg/FR/<name>.png", Korean
    // "localizedImg/<name>.png". Built whether or not the file exists.
    std::string getLocalizedImg(const char* name) const;

    // The text table of one of the game's languages.
    static const LangTable& textTable(const GameLanguage& language);

    static const char* getDancecardNameEn(int card);
    static const char* getPathInfoDanceType(int card);
    static const char* getPathInfoDanceLv(int level);
    static const char* getPathInfoDanceFont(int level);

    // The game code for an ISO 639-1 device language ("ko" -> 0, unknown -> 1).
    static int languageForDevice(const std::string& isoCode);
    std::size_t size() const { return texts_.size(); }

private:
    ResourceMap() = default;
    std::map<std::string, std::string> texts_;
};
