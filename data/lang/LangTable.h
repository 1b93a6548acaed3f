#pragma once
#include <cstddef>

// One language's texts: (key, UTF-8 text) pairs, every language listing the same
// keys in the same order.
struct LangEntry {
    const char* key;
    const char* text;
};

struct LangTable {
    const LangEntry* entries;
    std::size_t count;
};

extern const LangTable kLangKR;   // Korean
extern const LangTable kLangUS;   // English
extern const LangTable kLangJP;   // Japanese
extern const LangTable kLangCH;   // Chinese, traditional characters
extern const LangTable kLangCH2;  // Chinese, simplified characters
extern const LangTable kLangSP;   // Spanish
extern const LangTable kLangFR;   // French
extern const LangTable kLangIT;   // Italian
extern const LangTable kLangVT;   // Vietnamese
extern const LangTable kLangTI;   // Thai
