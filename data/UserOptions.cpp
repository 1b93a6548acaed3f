/*
 * Holds the player's progress in memory with bounds-checked access to its tables, and builds text
 * for reward names, update statements and grouped numbers. The single instance starts as a new
 * player's record with cleared flags. An index outside a table reads 0 and is not written, so
 * callers may pass unchecked ids. The update fragments depend on call order, because each takes
 * the next column number from a cursor kept in the instance.
 */
#include "data/UserOptions.h"

#include <climits>
#include <cstdio>
#include <cstring>

namespace {

template <int N>
bool inTable(const int (&)[N], int index) {
    return index >= 0 && index < N;
}

// Length of the longest prefix of at most maxBytes that ends on a character boundary.
size_t utf8PrefixLength(const char* text, size_t maxBytes) {
    // Looking one byte past the limit tells a text that fits exactly from a longer one. With a
    // limit of 255 and a three-byte character starting at byte 254, the loop below steps from 255
    // to 254 and the result is 254.
    size_t length = strnlen(text, maxBytes + 1);
    if (length <= maxBytes) return length;
    length = maxBytes;
    // Step back over continuation bytes to the lead byte, then drop the cut character.
    size_t lead = length;
    while (lead > 0 && (static_cast<unsigned char>(text[lead]) & 0xC0) == 0x80) --lead;
    return lead;
}

const int kFormatBufferBytes = 256;
const int kDigitsPerGroup = 3;

}  // namespace

UserOptions* UserOptions::getInstance() {
    static UserOptions* instance = new UserOptions();
    return instance;
}

UserOptions::UserOptions() {
    resetProgress();
    resetTransient();
}

void UserOptions::resetTransient() {
    rewardIndex = 0;
    showExit = false;
    possitiveEnd = false;
    pause = false;
    checkRewardThemeMsg = false;
    vedioFlag = 0;
}

void UserOptions::resetProgress() {
    coin = 0;
    tikoCardSumCoin = 0;
    playCnt = 0;
    feverCnt = 0;
    tikoCardMissCnt = 0;
    initItems();
    initDanceCard();
    initTikoCard();
}

void UserOptions::initItems() {
    for (int& count : items) count = 0;
}

void UserOptions::initDanceCard() {
    for (int& level : danceCards) level = 0;
}

void UserOptions::initTikoCard() {
    for (int& owned : tikoCards) owned = 0;
    // Slot 0 is owned from the start, so this must follow the clearing loop; getTikoCardTotal then
    // gives 1 for a fresh record.
    tikoCards[0] = 1;
}

int UserOptions::getItem(int index) const { return inTable(items, index) ? items[index] : 0; }

void UserOptions::setItem(int index, int value) {
    if (inTable(items, index)) items[index] = value;
}

int UserOptions::getDanceCard(int index) const {
    return inTable(danceCards, index) ? danceCards[index] : 0;
}

void UserOptions::setDanceCard(int index, int value) {
    if (inTable(danceCards, index)) danceCards[index] = value;
}

int UserOptions::getTikoCard(int index) const {
    return inTable(tikoCards, index) ? tikoCards[index] : 0;
}

void UserOptions::setTikoCard(int index, int value) {
    if (inTable(tikoCards, index)) tikoCards[index] = value;
}

void UserOptions::countPlay() {
    if (playCnt < INT_MAX) ++playCnt;
}

void UserOptions::countFever() {
    if (feverCnt < INT_MAX) ++feverCnt;
}

int UserOptions::getTikoCardTotal() const {
    int total = 0;
    for (int owned : tikoCards) {
        if (owned > 0) ++total;
    }
    return total;
}

void UserOptions::setRewardName(const char* name) {
    if (name == nullptr) name = "";
    size_t length = utf8PrefixLength(name, kRewardNameBytes);
    std::memcpy(rewardName, name, length);
    rewardName[length] = '\0';
}

// The fragment begins with a comma, so other text must precede it in the statement. From cursor 0,
// the values 5 and 7 give ",int1_0 = 5" and ",int1_1 = 7".
std::string UserOptions::getDBInt1(int value) {
    char fragment[64];
    std::snprintf(fragment, sizeof fragment, ",int1_%d = %d", intColumnCursor++, value);
    return fragment;
}

std::string UserOptions::getDBDouble1(double value) {
    // The largest double prints 309 digits before the point and six after it, which fits here
    // together with the column name.
    char fragment[400];
    std::snprintf(fragment, sizeof fragment, ",double1_%d = %lf", doubleColumnCursor++, value);
    return fragment;
}

void UserOptions::reverse(char* text) {
    size_t length = std::strlen(text);
    for (size_t i = 0; i < length / 2; ++i) {
        char swapped = text[i];
        text[i] = text[length - 1 - i];
        text[length - 1 - i] = swapped;
    }
}

// Groups are counted from the right, so the text is reversed, split by commas and reversed back:
// 1234567 becomes 7654321, then 765,432,1, then 1,234,567.
void UserOptions::addComma(double value, char* out, int decimals) {
    const char* format = decimals > 0 ? "%.1lf" : "%.0lf";
    std::snprintf(out, kFormatBufferBytes, format, value);
    // NaN also stops here: it is not at least 1000.
    if (!(value >= 1000)) return;

    std::memset(out, 0, kFormatBufferBytes);
    char reversed[kFormatBufferBytes];
    std::snprintf(reversed, sizeof reversed, format, value);
    reverse(reversed);
    int length = static_cast<int>(std::strlen(reversed));

    int written = 0;
    int source = 0;
    int integerDigits = length;
    // The decimal and the point lead the reversed text and are copied uncounted: 1234.5 goes
    // through 5.4321 and 5.432,1 to 1,234.5.
    if (decimals > 0) {
        out[written++] = reversed[source++];
        out[written++] = reversed[source++];
        integerDigits = length - 2;
    }
    int copiedDigits = 0;
    // One byte stays free for the terminator even for absurd magnitudes.
    while (source < length && written < kFormatBufferBytes - 1) {
        out[written++] = reversed[source++];
        ++copiedDigits;
        bool groupEnds = copiedDigits % kDigitsPerGroup == 0;
        // A comma needs a further digit after it, so 123456 becomes 123,456 without a leading
        // comma.
        if (groupEnds && copiedDigits < integerDigits && written < kFormatBufferBytes - 1) {
            out[written++] = ',';
        }
    }
    // reverse() measures the text with strlen, so the terminator has to be in place first.
    out[written] = '\0';
    reverse(out);
}
