/*
 * Checks how a locale name becomes a LanguageType, how that becomes a short code, and which source
 * decides the current language. The pure mapping is tested first; LocaleEnv then sets the
 * environment variables that getCurrentLanguage reads, and an override set on Device takes
 * precedence over them. Both the environment and the override belong to the whole process, so
 * tests that touch them have to put them back.
 */
#include "engine/platform/Device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace qv {
namespace {

TEST(Device, LanguageFromLocaleStrings) {
    // The part before the first _, -, . or @ decides, in either letter case. It must match a whole
    // code: "eng" and "d" give Other although they resemble en and de.
    struct Case {
        const char* locale;
        LanguageType language;
    } cases[] = {
        {"de_DE.UTF-8", LanguageType::German},
        {"de_AT", LanguageType::German},
        {"DE", LanguageType::German},
        {"fr_CA.UTF-8", LanguageType::French},
        {"it_IT@euro", LanguageType::Italian},
        {"en_GB.UTF-8", LanguageType::English},
        {"en", LanguageType::English},
        {"zh_CN.GB2312", LanguageType::Chinese},
        {"zh_TW.UTF-8", LanguageType::Chinese},
        {"zh-Hans-CN", LanguageType::Chinese},
        {"es_ES.UTF-8", LanguageType::Spanish},
        {"ja_JP.UTF-8", LanguageType::Japanese},
        {"pt_BR", LanguageType::Portuguese},
        {"nb_NO.UTF-8", LanguageType::Norwegian},
        {"iw_IL", LanguageType::Hebrew},
        {"C", LanguageType::English},
        {"C.UTF-8", LanguageType::English},
        {"POSIX", LanguageType::English},
        {"", LanguageType::English},
        {"xx_YY.UTF-8", LanguageType::Other},
        {"eng_US", LanguageType::Other},
        {"d", LanguageType::Other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(Device::languageFromLocale(c.locale), c.language);
    }
}

TEST(Device, LanguageCodes) {
    EXPECT_STREQ(Device::languageCode(LanguageType::Chinese), "zh");
    EXPECT_STREQ(Device::languageCode(LanguageType::English), "en");
    EXPECT_STREQ(Device::languageCode(LanguageType::German), "de");
    EXPECT_STREQ(Device::languageCode(LanguageType::French), "fr");
    EXPECT_STREQ(Device::languageCode(LanguageType::Italian), "it");
    EXPECT_STREQ(Device::languageCode(LanguageType::Japanese), "ja");
    EXPECT_STREQ(Device::languageCode(LanguageType::Other), "");
    // Every listed language maps back from its own code.
    for (int i = 0; i < static_cast<int>(LanguageType::Other); ++i) {
        const auto l = static_cast<LanguageType>(i);
        // An empty code maps back to English, so any other language that lacks a code fails here
        // too.
        EXPECT_EQ(Device::languageFromLocale(Device::languageCode(l)), l) << Device::languageName(l);
    }
}

// Sets the three locale variables for the life of the object and restores them afterwards.
class LocaleEnv {
public:
    // A null argument unsets its variable, while an empty string leaves it set but empty. The old
    // values are all copied before the first change.
    LocaleEnv(const char* all, const char* messages, const char* lang) {
        for (int i = 0; i < 3; ++i) {
            const char* old = std::getenv(kVars[i]);
            saved_[i] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        set(0, all);
        set(1, messages);
        set(2, lang);
    }
    ~LocaleEnv() {
        for (int i = 0; i < 3; ++i) set(i, saved_[i] ? saved_[i]->c_str() : nullptr);
    }

private:
    // The index ties each name to its slot in saved_ and to the order of the constructor's
    // arguments.
    static constexpr const char* kVars[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    static void set(int i, const char* v) {
        if (v)
            ::setenv(kVars[i], v, 1);
        else
            ::unsetenv(kVars[i]);
    }
    std::optional<std::string> saved_[3];
};

TEST(Device, SystemLanguageFollowsTheEnvironmentInPosixOrder) {
    // The variables stand in order of precedence. An empty value passes the choice on to the next
    // one, but C is a real answer: with LC_ALL=C the German LANG is not consulted.
    struct Case {
        const char *all, *messages, *lang;
        LanguageType language;
        const char* code;
    } cases[] = {
        {nullptr, nullptr, "de_DE.UTF-8", LanguageType::German, "de"},
        {nullptr, "fr_FR.UTF-8", "de_DE.UTF-8", LanguageType::French, "fr"},
        {"it_IT.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8", LanguageType::Italian, "it"},
        {"", "", "zh_CN.UTF-8", LanguageType::Chinese, "zh"},  // empty values are skipped
        {nullptr, nullptr, nullptr, LanguageType::English, "en"},
        {"C", nullptr, "de_DE.UTF-8", LanguageType::English, "en"},
        {nullptr, nullptr, "sw_KE", LanguageType::Other, ""},
    };
    for (const Case& c : cases) {
        LocaleEnv env(c.all, c.messages, c.lang);
        // An unset variable is shown as - so that it can be told from an empty one.
        SCOPED_TRACE(testing::Message() << (c.all ? c.all : "-") << " / " << (c.messages ? c.messages : "-")
                                        << " / " << (c.lang ? c.lang : "-"));
        EXPECT_EQ(Device::getCurrentLanguage(), c.language);
        EXPECT_STREQ(Device::getCurrentLanguageCode(), c.code);
    }
}

TEST(Device, OverrideWinsUntilCleared) {
    LocaleEnv env(nullptr, nullptr, "fr_FR.UTF-8");
    // The override would outlive this test, so the checks before clearLanguageOverride are EXPECT
    // ones: a failing ASSERT would return early and leave Spanish in force for later tests.
    Device::setLanguageOverride(LanguageType::Spanish);
    EXPECT_EQ(Device::getCurrentLanguage(), LanguageType::Spanish);
    EXPECT_STREQ(Device::getCurrentLanguageCode(), "es");
    Device::clearLanguageOverride();
    EXPECT_EQ(Device::getCurrentLanguage(), LanguageType::French);
}

}  // namespace
}  // namespace qv
