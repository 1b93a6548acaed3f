#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/Collectables.h"
#include "data/SaveSchema.h"
#include "engine/Ref.h"

namespace engine {
class Layer;
class Sprite;
}  // namespace engine

class PlayerDatabase;

// The one in-memory record of the player's progress, its SQLite save and a few
// short-lived flags through which screens, the host and the reward popup talk.
class UserOptions {
public:
    static UserOptions* getInstance();

    double GetCoin() const { return coin; }
    void setCoin(double value) { coin = value; }
    double GetTikoCardSumCoin() const { return tikoCardSumCoin; }
    void setTikoCardSumCoin(double value) { tikoCardSumCoin = value; }
    int getTikoCardMissCnt() const { return tikoCardMissCnt; }
    void setTikoCardMissCnt(int value) { tikoCardMissCnt = value; }

    // Indices outside the tables read 0 and are not written.
    int getItem(int index) const;
    void setItem(int index, int value);
    int getDanceCard(int index) const;
    void setDanceCard(int index, int value);
    int getTikoCard(int index) const;
    void setTikoCard(int index, int value);
    int getTikoCardTotal() const;

    int getPlayCnt() const { return playCnt; }
    void setPlayCnt(int value) { playCnt = value; }
    int getFeverCnt() const { return feverCnt; }
    void setFeverCnt(int value) { feverCnt = value; }
    // One more finished game, one more fever; a count at the top of its range stays there.
    void countPlay();
    void countFever();

    // The best score, "highScore" in the settings, kept together with the coins of
    // its game: it reaches the settings only with a save of the record that lands,
    // so the settings never hold a best whose coins were lost. Until then it waits
    // here, counts as the best, and goes out with the next save that lands.
    double getHighScore() const;
    void saveHighScore(double score);

    // Written by host callbacks on another thread, polled by the running screen.
    bool getShowExit() const { return showExit.load(); }
    void setShowExit(bool value) { showExit.store(value); }
    int getVedioFlag() const { return vedioFlag.load(); }
    void setVedioFlag(int value) { vedioFlag.store(value); }

    bool getPossitiveEnd() const { return possitiveEnd; }
    void setPossitiveEnd(bool value) { possitiveEnd = value; }
    bool getPause() const { return pause; }
    void setPause(bool value) { pause = value; }
    bool getCheckRewardThemeMsg() const { return checkRewardThemeMsg; }
    void setCheckRewardThemeMsg(bool value) { checkRewardThemeMsg = value; }

    int getRewardIndex() const { return rewardIndex; }
    void setRewardIndex(int value) { rewardIndex = value; }
    const char* getRewardName() const { return rewardName; }
    // Keeps at most 255 bytes, cut before a partial UTF-8 character.
    void setRewardName(const char* name);

    // The popup show animation; defined with the popup frame (ui/).
    void setActionPopup(engine::Layer* popup);
    void setActionPopup(engine::Sprite* shade, engine::Layer* popup);
    // The last shade and popup shown; null once they are gone.
    engine::Sprite* getPopupShade() const { return popupShade.get(); }
    engine::Layer* getPopupLayer() const { return popupLayer.get(); }

    // Persistence. Both log what they do and never fail the caller. While saves
    // write in the foreground, saveData's bool reports whether the file now holds
    // the record; in the background (engine/StorageWriter.h, what the game runs)
    // whether the record was taken: it is written after every save asked for
    // before it, and a failure is logged then; a settings flush asked for after it
    // waits until a save of the record lands.
    void loadData();
    bool saveData();
    // Returns once every save asked for is written or has failed.
    void finishSaves();
    std::string getUserDBFilePath() const;

    // The steps of loading and saving. group: 0 ITEM, 1 DANCE_CARD, 2 TIKO_CARD, 3 DATA1.
    bool createDB(const char* name, int intCount, int doubleCount);
    bool insertDB(const char* name, int intCount, int doubleCount);
    bool selectDB(int group, const char* name, int intCount, int doubleCount);
    bool updateDB(int group, const char* name, int intCount, int doubleCount);
    bool updateDB();
    void initOptions();
    void initItems();
    void initDanceCard();
    void initTikoCard();

    // Text fragments of an update statement, numbered by the column cursors.
    std::string getDBInt1(int value);
    std::string getDBDouble1(double value);

    // Thousands separators: 1234567 -> "1,234,567". out holds at least 256 bytes;
    // decimals is 0 or 1.
    static void addComma(double value, char* out, int decimals);
    static void reverse(char* text);

    static constexpr int kRewardNameBytes = 255;

private:
    UserOptions();
    void resetTransient();
    void resetProgress();
    // Opens the save file; a file that is not a database is moved aside and replaced.
    bool openDatabase(PlayerDatabase& db, const char* openErrorFormat);
    bool openDatabase(PlayerDatabase& db, const char* openErrorFormat, const std::string& path);
    // The connection of the running load or save, else a new one held by `own`.
    PlayerDatabase* connection(std::unique_ptr<PlayerDatabase>& own, const char* openErrorFormat);
    enum class LoadResult { kLanded, kReadNotWritten, kNotRead };
    enum class GroupsLoaded { kRead, kRepaired, kNotRead };
    enum class RowRead { kFound, kMissing, kFailed };
    struct RowValues;
    LoadResult loadOnce(bool newPlayer);
    GroupsLoaded loadGroups(bool newPlayer);
    RowRead readRow(int group, const char* name, int intCount, int doubleCount);
    bool storedProgressExists() const;
    bool updateGroups();
    // The save itself, from a copy of the record: what the storage writer runs.
    bool writeRecord(const std::string& path, const SaveRecord& record);
    SaveRecord copyOfRecord() const;
    static std::string digestText(const SaveRecord& record);
    bool writeGroups(PlayerDatabase& db, const SaveRecord& record, std::string& damage);
    bool writeGroup(PlayerDatabase& db, const SaveTable& table, const SaveValues& values, std::string& damage);
    static bool createTable(PlayerDatabase& db, const char* name, int intCount, int doubleCount);
    static bool insertRow(PlayerDatabase& db, const char* name, int intCount, int doubleCount);
    void takeGroupDefaults(const SaveTable& table);
    void resetGroup(int group);
    bool takeValuesRead(int group, const RowValues& row);
    SaveValues valuesToWrite(int group) const;
    // A table that is there but cannot be read or written as the save needs it
    // (damaged pages, a column renamed): what the file is cannot be mended in place.
    static void noteDamage(std::string& into, const char* table, int code, const char* message);
    void noteColumnsKeepingText(PlayerDatabase& db, int group, const char* name);
    // Keeps the damaged file aside and goes on with a new one holding the record.
    bool replaceDamagedFile(const std::string& path, const SaveRecord& record, const std::string& damage);
    void writeHighScoreWaiting();

    PlayerDatabase* session_ = nullptr;
    // The file holds progress this launch could not read: saving would write over it.
    bool progressUnread_ = false;
    // What was found damaged in the running load or save; empty when nothing.
    std::string damage_;
    // The damaged file is replaced at most once per launch. Touched by the storage
    // writer's thread between loads; a load first waits for the writer.
    bool replaceTried_ = false;
    double highScoreWaiting_ = 0;
    int intColumnCursor = 0;
    int doubleColumnCursor = 0;
    std::atomic<int> vedioFlag{0};
    double coin = 0;
    double tikoCardSumCoin = 0;
    int tikoCardMissCnt = 0;
    std::atomic<bool> showExit{false};
    bool possitiveEnd = false;
    bool pause = false;
    bool checkRewardThemeMsg = false;
    int items[kItemCount] = {};
    int danceCards[kDanceCardCount] = {};
    int tikoCards[kTikoSlotCount] = {};
    int playCnt = 0;
    int feverCnt = 0;
    int rewardIndex = 0;
    char rewardName[kRewardNameBytes + 1] = {};
    engine::WeakRef<engine::Sprite> popupShade;
    engine::WeakRef<engine::Layer> popupLayer;
};
