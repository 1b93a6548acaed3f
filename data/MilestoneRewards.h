#pragma once
#include <functional>
#include <string>

// What a finished game earns beyond its coins: eight milestone characters (slots
// 64 to 71, given nowhere else), a message once the four of a theme are all in,
// and the combo record that pays coins each time the best combo climbs by 100.
// All the markers are user-defaults keys and only ever go from 0 to 1 (the record
// only grows).

enum class MilestoneMeasure { BestCombo, Score, PlayCount, FeverCount };

struct MilestoneRow {
    const char* key;  // 1 once granted
    MilestoneMeasure measure;
    int atLeast;
    int slot;
    const char* captionKey;  // a localised format of atLeast
};
constexpr int kMilestoneCount = 8;
// In the order a result grants them, one per press of its menu button.
extern const MilestoneRow kMilestones[kMilestoneCount];

// The numbers of the game just played and of the player so far.
struct MilestoneStats {
    int bestCombo = 0;
    double score = 0;
    int playCnt = 0;
    int feverCnt = 0;
};

// The first row not yet granted whose measure is reached, or -1. Rows whose bit is
// set in `skip` are passed over (granted this game already, their key unsaved).
int nextMilestone(const MilestoneStats& stats, unsigned skip = 0);
// "150 combo for the first time", in the current language.
std::string milestoneCaption(const MilestoneRow& row);

// Grants a row's character: the slot and the reward popup's values are saved
// first, then the key is written and flushed, so a crash in between never leaves
// the key without the character. betweenSaves runs after the slot is saved (tests
// stop there). False when the save failed: the character is owned for this
// session and the key stays unset, so the file never says "granted" without it.
// A save on the storage writer's thread fails after the answer: then the flushed
// key waits, unwritten, for a save of the character that lands.
bool grantMilestone(int row, const std::function<void()>& betweenSaves = {});

// Run after the player state is loaded: a milestone character that is owned while
// its key is unset (the app ended between the two writes above) gets its key.
void settleMilestoneRewards();

// A theme whose four milestone characters are all granted and whose message has
// not been shown: 16 ("rewardedTheme1") or 17 ("rewardedTheme2"); theme -1 when none.
struct CollectedTheme {
    int theme = -1;
    const char* key = nullptr;
};
CollectedTheme collectedMilestoneTheme();
// The theme's message is shown: its key is set for good.
void markThemeMessage(const CollectedTheme& theme);

// The combo record: the best combo rounded down to hundreds, stored under
// "m_comboCntHigh", and paid in coins when a game beats it by 100 or more.
constexpr int kComboRecordStep = 100;
int storedComboRecord();
// The new record (and its coins) this best combo earns, or 0.
int comboRecordReward(int bestCombo);
// Pays `record` coins and stores the record. The coins are saved before the record
// is written and flushed, so a crash between never loses coins whose record says
// paid; a note kept meanwhile lets settleComboRecord finish the record after such
// a crash. betweenSaves runs after the coins are saved. False when the coins could
// not be saved: they are held for this session, the record stays where it was.
bool payComboRecord(int record, const std::function<void()>& betweenSaves = {});
// Run after the player state is loaded: a record whose coins landed but which was
// not written is written now; one whose coins did not land is forgotten.
void settleComboRecord();
