/*
 * Checks how DeviceLanguage works out a language code, region and script from the locale
 * environment variables, and how an override takes their place. The fixture saves the three
 * variables, starts each test with them unset and no override, and puts them back afterwards.
 * Tests change the variables and query again with no reset between, so the answers have to follow
 * the environment as it stands at each call.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/DeviceLanguage.h"

using namespace engine;

namespace {

// Saves and restores the locale variables around each test.
class DeviceLanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            const char* value = std::getenv(kNames[i]);
            saved[i] = value ? value : "";
            // Kept apart from the text, so that TearDown can unset a variable that did not exist
            // before instead of leaving it defined.
            wasSet[i] = value != nullptr;
        }
        // Only after the loop has copied all three values, since this removes them from the
        // process.
        setLocale(nullptr, nullptr, nullptr);
        DeviceLanguage::clearOverride();
    }
    void TearDown() override {
        for (int i = 0; i < 3; ++i) set(kNames[i], wasSet[i] ? saved[i].c_str() : nullptr);
        DeviceLanguage::clearOverride();
    }
    // A null value removes the variable; any other replaces what is there, as the final 1 asks
    // setenv to overwrite.
    static void set(const char* name, const char* value) {
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    static void setLocale(const char* all, const char* messages, const char* lang) {
        set("LC_ALL", all);
        set("LC_MESSAGES", messages);
        set("LANG", lang);
    }
    // The index into this array is also the index into saved and wasSet.
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::string saved[3];
    bool wasSet[3] = {};
};

struct LocaleCase {
    const char* lang;
    const char* code;
    const char* region;
    const char* script;
};

}  // namespace

TEST_F(DeviceLanguageTest, ReadsLanguageRegionAndScriptFromTheLocale) {
    // Letter case is normalised, so EN_us gives en and US. A malformed language part rejects the
    // whole name: k1_KR gives en, and its KR is not reported.
    const LocaleCase cases[] = {
        {"ko_KR.UTF-8", "ko", "KR", ""},
        {"zh_TW", "zh", "TW", ""},
        {"zh_CN.GB2312", "zh", "CN", ""},
        {"zh_Hant_TW", "zh", "TW", "Hant"},
        {"zh-Hans-CN", "zh", "CN", "Hans"},
        {"zh_Hant", "zh", "Hant", "Hant"},
        {"ja_JP.eucJP", "ja", "JP", ""},
        {"fr", "fr", "", ""},
        {"es_419.UTF-8", "es", "419", ""},
        {"sr_RS@latin", "sr", "RS", ""},
        {"de_DE@euro", "de", "DE", ""},
        {"EN_us", "en", "US", ""},
        {"C", "en", "", ""},
        {"C.UTF-8", "en", "", ""},
        {"POSIX", "en", "", ""},
        {"", "en", "", ""},
        {"../../etc/passwd", "en", "", ""},
        {"k1_KR", "en", "", ""},
    };
    for (const LocaleCase& c : cases) {
        setLocale(nullptr, nullptr, c.lang);
        EXPECT_EQ(DeviceLanguage::code(), c.code) << c.lang;
        EXPECT_EQ(DeviceLanguage::region(), c.region) << c.lang;
        EXPECT_EQ(DeviceLanguage::script(), c.script) << c.lang;
    }
}

TEST_F(DeviceLanguageTest, LcAllThenLcMessagesThenLang) {
    setLocale("ja_JP.UTF-8", "ko_KR.UTF-8", "fr_FR.UTF-8");
    EXPECT_EQ(DeviceLanguage::code(), "ja");
    setLocale(nullptr, "ko_KR.UTF-8", "fr_FR.UTF-8");
    EXPECT_EQ(DeviceLanguage::code(), "ko");
    setLocale("", "", "fr_FR.UTF-8");
    EXPECT_EQ(DeviceLanguage::code(), "fr") << "empty variables do not count";
    setLocale("C", nullptr, "fr_FR.UTF-8");
    EXPECT_EQ(DeviceLanguage::code(), "en") << "LC_ALL=C means the C locale";
    setLocale(nullptr, nullptr, nullptr);
    EXPECT_EQ(DeviceLanguage::code(), "en");
}

TEST_F(DeviceLanguageTest, AnOverrideWinsUntilCleared) {
    setLocale(nullptr, nullptr, "ko_KR.UTF-8");
    DeviceLanguage::setOverride("zh", "TW");
    EXPECT_EQ(DeviceLanguage::code(), "zh");
    EXPECT_EQ(DeviceLanguage::region(), "TW");
    // The one-argument form also drops the TW set before, and IT comes back in lower case.
    DeviceLanguage::setOverride("IT");
    EXPECT_EQ(DeviceLanguage::code(), "it");
    EXPECT_EQ(DeviceLanguage::region(), "");
    DeviceLanguage::setOverride("zh_Hant_TW");
    EXPECT_EQ(DeviceLanguage::script(), "Hant");
    EXPECT_EQ(DeviceLanguage::region(), "TW");
    // An override that cannot be read still hides LANG: the answer is en, not ko.
    DeviceLanguage::setOverride("not a language");
    EXPECT_EQ(DeviceLanguage::code(), "en");
    DeviceLanguage::clearOverride();
    EXPECT_EQ(DeviceLanguage::code(), "ko");
}
