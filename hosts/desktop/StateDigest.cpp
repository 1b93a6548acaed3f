/*
 * Writes the state at the end of a run as text and hashes that text, so two runs can be compared
 * by two numbers. One text covers the screen, walked node by node from the shown scene; the other
 * covers the player's progress and the user defaults. takeStateDigest describes the screen before
 * it reloads the saved data, so the reload cannot alter the screen text.
 */
#include "hosts/desktop/StateDigest.h"

#include <cinttypes>
#include <cstdio>
#include <typeinfo>

#include "app/Screens.h"
#include "data/Collectables.h"
#include "data/UserOptions.h"
#include "engine/Director.h"
#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ShownScene.h"
#include "engine/UserDefault.h"
#include "ui/ScreenFace.h"

using namespace engine;

bool PlayerSnapshot::operator==(const PlayerSnapshot& o) const {
    // Coins are compared exactly, with no tolerance, and the lists by length and content.
    return coin == o.coin && tikoCardSumCoin == o.tikoCardSumCoin && tikoCardMissCnt == o.tikoCardMissCnt &&
           playCnt == o.playCnt && feverCnt == o.feverCnt && items == o.items && danceCards == o.danceCards &&
           tikoCards == o.tikoCards;
}

namespace {
std::string joined(const std::vector<int>& values) {
    std::string out;
    for (int v : values) out += (out.empty() ? "" : " ") + std::to_string(v);
    return out;
}

std::string number(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A hidden node leaves out its whole subtree. Children follow their parent in list order, so a
// changed order changes the hash. Rounding hides tiny differences: x 10.001 and 10.004 both print
// as 10.00. typeid names are implementation-defined, so builds from different compilers may not
// agree.
void describeNode(const Node* node, int depth, std::string& out) {
    if (!node->isVisible()) return;
    const Vec2& at = node->getPosition();
    char line[160];
    std::snprintf(line, sizeof line, "%d %s %.2f %.2f %.3f %.3f %.1f %d %d", depth, typeid(*node).name(),
                  double(at.x), double(at.y), double(node->getScaleX()), double(node->getScaleY()),
                  double(node->getRotation()), int(node->getOpacity()), node->getLocalZOrder());
    out += line;
    if (const auto* ttf = dynamic_cast<const LabelTTF*>(node)) out += " \"" + ttf->getString() + "\"";
    if (const auto* bm = dynamic_cast<const LabelBMFont*>(node)) out += " \"" + bm->getString() + "\"";
    out += '\n';
    for (const Node* child : node->getChildren()) describeNode(child, depth + 1, out);
}
}  // namespace

std::string PlayerSnapshot::describe() const {
    // 17 significant digits tell any two different doubles apart; 0.1 prints as
    // 0.10000000000000001.
    return "coin " + number("%.17g", coin) + ", card coin " + number("%.17g", tikoCardSumCoin) + ", misses " +
           std::to_string(tikoCardMissCnt) + ", plays " + std::to_string(playCnt) + ", fevers " +
           std::to_string(feverCnt) + ", items " + joined(items) + ", dance cards " + joined(danceCards) +
           ", characters " + joined(tikoCards);
}

PlayerSnapshot snapshotPlayer() {
    UserOptions* options = UserOptions::getInstance();
    PlayerSnapshot s;
    s.coin = options->GetCoin();
    s.tikoCardSumCoin = options->GetTikoCardSumCoin();
    s.tikoCardMissCnt = options->getTikoCardMissCnt();
    s.playCnt = options->getPlayCnt();
    s.feverCnt = options->getFeverCnt();
    for (int i = 0; i < kItemCount; ++i) s.items.push_back(options->getItem(i));
    for (int i = 0; i < kDanceCardCount; ++i) s.danceCards.push_back(options->getDanceCard(i));
    for (int i = 0; i < kTikoSlotCount; ++i) s.tikoCards.push_back(options->getTikoCard(i));
    return s;
}

// 32-bit FNV-1a: each byte is mixed in before the multiplication, whose overflow wraps by the
// rules of unsigned arithmetic. Reading bytes as unsigned char keeps those above 127 from being
// sign-extended. Empty text gives the starting value.
uint32_t hashText(const std::string& text) {
    uint32_t h = 2166136261u;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

std::string describeScreen() {
    Scene* scene = Director::getInstance()->getRunningScene();
    ScreenId id;
    // `id` is read only when screenIdOf has found one. digestLine relies on the text starting with
    // "screen ".
    std::string out = screenIdOf(scene, id) ? std::string("screen ") + screenName(id) : std::string("screen none");
    out += scene && scene->isTransition() ? " (fading)\n" : "\n";
    Scene* shown = shownScene(scene);
    if (!shown) return out;
    for (Node* child : shown->getChildren()) {
        if (const ScreenFace* face = dynamic_cast<const ScreenFace*>(child)) {
            out += "popups";
            for (const std::string& popup : face->openPopups()) out += " " + popup;
            out += "\n";
        }
    }
    describeNode(shown, 0, out);
    return out;
}

StateDigest takeStateDigest() {
    StateDigest digest;
    digest.screenText = describeScreen();
    digest.screen = hashText(digest.screenText);
    // This overwrites the player's data in memory, so progress not yet saved is lost and the
    // digest shows what the save holds.
    UserOptions::getInstance()->loadData();
    digest.saveText = snapshotPlayer().describe() + "\n";
    UserDefault* defaults = UserDefault::getInstance();
    defaults->reload();
    for (const auto& [key, value] : defaults->entries()) digest.saveText += key + "=" + value + "\n";
    digest.save = hashText(digest.saveText);
    return digest;
}

std::string digestLine(const StateDigest& digest) {
    char text[96];
    std::snprintf(text, sizeof text, "digest save %08" PRIx32 " screen %08" PRIx32, digest.save, digest.screen);
    // 7 is the length of "screen ". In "screen menu (fading)" the next space is at 11, so 4
    // characters, "menu", are taken. The digest must come from takeStateDigest: substr throws on a
    // text shorter than 7.
    size_t end = digest.screenText.find_first_of(" \n", 7);
    return std::string(text) + " (" + digest.screenText.substr(7, end == std::string::npos ? end : end - 7) + ")";
}
