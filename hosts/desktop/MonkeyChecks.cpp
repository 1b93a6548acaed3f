/*
 * Looks for faults during and after a monkey run. After each frame the assets, the log, the
 * player's values and the screen are checked in that order, and the first fault found is returned
 * as text; an empty string means none. The log position, the last counts and the screen's hash are
 * kept between frames, so that a call can tell what is new or has stood still. The check at the
 * end compares the state in memory with what the files hold, and it reloads both saves to do so,
 * so it belongs after the last frame.
 */
#include "hosts/desktop/MonkeyChecks.h"

#include <cmath>

#include "app/Screens.h"
#include "app/bots/MonkeyScreens.h"
#include "data/Collectables.h"
#include "data/PlayerDatabase.h"
#include "data/UserOptions.h"
#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ShownScene.h"
#include "engine/UserDefault.h"
#include "engine/testing/HeadlessDriver.h"
#include "ui/ScreenFace.h"

using namespace engine;

namespace {

// Log lines that say a save or a load went wrong: with a healthy writable
// directory none may come.
const char* const kSaveFaults[] = {"update err", "SELECT ERR", "INSERT ERR", "Create Error", "DB TABLE DAMAGED",
                                   "DB FILE UNREADABLE", "could not be read", "SAVE DATA refused"};

// Gathers the visible texts in tree order and skips a hidden node with all below it. The bar after
// each text keeps "1" and "23" apart from "12" and "3".
void labelTexts(const Node* node, std::string& out) {
    if (!node->isVisible()) return;
    if (const auto* ttf = dynamic_cast<const LabelTTF*>(node)) out += ttf->getString() + "|";
    if (const auto* bm = dynamic_cast<const LabelBMFont*>(node)) out += bm->getString() + "|";
    for (const Node* child : node->getChildren()) labelTexts(child, out);
}

// A sound SQLite file answers with the single row "ok"; otherwise each row names a problem, and
// they are joined into one line. Whether the statement was prepared is asked too, so that a check
// that could not run gives its own message.
std::string integrityOf(const std::string& path) {
    PlayerDatabase db;
    if (db.open(path) != PlayerDatabase::kOk) return std::string("cannot open: ") + db.errorMessage();
    PlayerStatement check(db, "PRAGMA integrity_check");
    std::string result;
    while (check.nextRow()) result += (result.empty() ? "" : "; ") + check.columnText(0);
    if (!check.isPrepared()) return std::string("cannot check: ") + db.errorMessage();
    return result;
}

}  // namespace

std::string MonkeyChecks::afterFrame(float dt, bool inBackground) {
    if (driver_.missingAssetCount() > 0) return "missing assets: " + driver_.missingAssetNames();
    std::string fault = checkLog();
    if (fault.empty()) fault = checkPlayer();
    if (fault.empty()) fault = checkScreen(dt, inBackground);
    return fault;
}

std::string MonkeyChecks::checkLog() {
    const std::vector<std::string>& lines = driver_.logLines();
    // Goes on from the first unread line. On a fault the position stays at that line, so another
    // call would report it again.
    for (; logRead_ < lines.size(); ++logRead_)
        for (const char* fault : kSaveFaults)
            if (lines[logRead_].find(fault) != std::string::npos) return "the log says: " + lines[logRead_];
    return {};
}

std::string MonkeyChecks::checkPlayer() {
    UserOptions* options = UserOptions::getInstance();
    const double coin = options->GetCoin();
    // Written as a negation because every comparison with NaN is false: a plain coin < 0 would let
    // NaN pass this half. Infinity is left to isfinite.
    if (!(coin >= 0) || !std::isfinite(coin)) return "coins are " + std::to_string(coin);
    for (int i = 0; i < kItemCount; ++i)
        if (options->getItem(i) < 0) return "item " + std::to_string(i) + " stock is " + std::to_string(options->getItem(i));
    for (int i = 0; i < kDanceCardCount; ++i) {
        const int level = options->getDanceCard(i);
        if (level < 0 || level > kMaxCardLevel) return "dance card " + std::to_string(i) + " level " + std::to_string(level);
    }
    for (int i = 0; i < kTikoSlotCount; ++i)
        if (options->getTikoCard(i) < 0 || options->getTikoCard(i) > 1) return "character slot " + std::to_string(i) + " holds " + std::to_string(options->getTikoCard(i));
    // The two counts may stand still or grow between frames, never shrink. They are remembered
    // below only once both have passed.
    if (options->getPlayCnt() < lastPlayCnt_)
        return "play count went back from " + std::to_string(lastPlayCnt_) + " to " + std::to_string(options->getPlayCnt());
    if (options->getFeverCnt() < lastFeverCnt_)
        return "fever count went back from " + std::to_string(lastFeverCnt_) + " to " + std::to_string(options->getFeverCnt());
    lastPlayCnt_ = options->getPlayCnt();
    lastFeverCnt_ = options->getFeverCnt();
    return {};
}

std::string MonkeyChecks::checkScreen(float dt, bool inBackground) {
    Scene* scene = driver_.runningScene();
    if (!scene) return "no scene is running";
    ScreenId id;
    if (!screenIdOf(scene, id)) return "the running scene is no known screen";
    const MonkeyScreen& screen = monkeyScreen(id);
    ++screens_[screenName(id)];
    // What counts as a change on screen: the screen and whether it is fading, its popups, its
    // visible texts and the coins. A picture that moves without any of these changing still counts
    // as standing still.
    std::string signature = std::string(screenName(id)) + (scene->isTransition() ? " fading" : "") + "\n";
    Scene* shown = shownScene(scene);
    for (Node* child : shown->getChildren()) {
        const ScreenFace* face = dynamic_cast<const ScreenFace*>(child);
        if (!face) continue;
        std::vector<std::string> open = face->openPopups();
        if (int(open.size()) > screen.deepest)
            return std::to_string(open.size()) + " popups open at once on " + screenName(id);
        std::set<std::string> distinct;
        for (const std::string& popup : open) {
            if (!monkeyAllowsPopup(screen, popup)) return "popup \"" + popup + "\" open on " + screenName(id);
            // insert() reports false for a name already in the set, which means the popup is
            // listed twice.
            if (!distinct.insert(popup).second) return "popup \"" + popup + "\" open twice on " + screenName(id);
            // The set holds only the popups listed so far, so the one underneath must come earlier
            // in the list: if B needs A, then A, B passes and B, A is a fault.
            const std::string under = monkeyPopupUnder(screen, popup);
            if (!under.empty() && !distinct.count(under))
                return "popup \"" + popup + "\" open on " + screenName(id) + " without \"" + under + "\" under it";
            ++popups_[std::string(screenName(id)) + ":" + popup];
            signature += popup + ",";
        }
    }
    labelTexts(shown, signature);
    signature += std::to_string(UserOptions::getInstance()->GetCoin());
    const uint32_t hash = hashText(signature);
    // With the stuck check turned off this branch is taken on every frame, so the time never
    // builds up.
    if (hash != signature_ || !checkStuck_) {
        signature_ = hash;
        unchanged_ = 0;
        return {};
    }
    // A paused app stands still by right: that time does not count.
    if (!inBackground) unchanged_ += dt;
    if (unchanged_ >= kStuckSeconds)
        return std::string("stuck: ") + screenName(id) + " showed the same for " + std::to_string(int(kStuckSeconds)) +
               " s while the player pressed";
    return {};
}

std::string MonkeyChecks::atEnd() {
    // Saves are written off the frame: the file is read once the last one landed.
    UserOptions::getInstance()->finishSaves();
    // Both held copies are taken before anything is reloaded; later they would show the files'
    // contents and the comparison would prove nothing.
    const PlayerSnapshot held = snapshotPlayer();
    UserDefault* defaults = UserDefault::getInstance();
    const std::map<std::string, std::string> heldDefaults = defaults->entries();
    const std::string path = UserOptions::getInstance()->getUserDBFilePath();
    const std::string integrity = integrityOf(path);
    if (integrity != "ok") return "the save database fails its integrity check: " + integrity;
    // Reads the save back into the live options object, so the second snapshot shows what a new
    // start would find.
    UserOptions::getInstance()->loadData();
    const PlayerSnapshot loaded = snapshotPlayer();
    if (loaded != held) return "the save read afresh differs from the game's state:\n  held   " + held.describe() +
                               "\n  loaded " + loaded.describe();
    defaults->reload();
    const std::map<std::string, std::string> loadedDefaults = defaults->entries();
    if (loadedDefaults != heldDefaults) {
        std::string diff;
        // Two passes are needed: the first finds keys that are missing from the file or differ
        // there, the second those that only the file has.
        for (const auto& [key, value] : heldDefaults) {
            auto found = loadedDefaults.find(key);
            if (found == loadedDefaults.end()) diff += " " + key + " held " + value + ", not in the file;";
            else if (found->second != value) diff += " " + key + " held " + value + ", file " + found->second + ";";
        }
        for (const auto& [key, value] : loadedDefaults)
            if (!heldDefaults.count(key)) diff += " " + key + " in the file only;";
        return "the user defaults read afresh differ from the game's:" + diff;
    }
    // Finishing the saves and reading them back may have logged faults of their own, after the
    // last frame's look at the log.
    return checkLog();
}
