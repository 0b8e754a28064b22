/*
 * Turns locale strings into LanguageType values, and those values into codes and names, by linear
 * search of one constant table. The current language is the atomic override if one is set;
 * otherwise the environment is read again and its locale string goes through languageFromLocale.
 * Aliases are consulted only on the way from string to enum, so a system that reports "nb" becomes
 * Norwegian and comes back out as "no".
 */
#include "engine/platform/Device.h"

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <string>
#include <utility>

namespace qv {
namespace {

// LanguageType::Other has no row, so a search for it runs off the end of the table and takes the
// return after the loop.
struct Entry {
    LanguageType language;
    const char* code;
    const char* name;
};

// ISO 639-1 codes. Norwegian has two written forms (Bokmål, Nynorsk) with their own codes.
constexpr Entry kLanguages[] = {
    {LanguageType::Chinese, "zh", "Chinese"},
    {LanguageType::English, "en", "English"},
    {LanguageType::German, "de", "German"},
    {LanguageType::French, "fr", "French"},
    {LanguageType::Italian, "it", "Italian"},
    {LanguageType::Spanish, "es", "Spanish"},
    {LanguageType::Japanese, "ja", "Japanese"},
    {LanguageType::Korean, "ko", "Korean"},
    {LanguageType::Russian, "ru", "Russian"},
    {LanguageType::Portuguese, "pt", "Portuguese"},
    {LanguageType::Dutch, "nl", "Dutch"},
    {LanguageType::Arabic, "ar", "Arabic"},
    {LanguageType::Thai, "th", "Thai"},
    {LanguageType::Turkish, "tr", "Turkish"},
    {LanguageType::Polish, "pl", "Polish"},
    {LanguageType::Swedish, "sv", "Swedish"},
    {LanguageType::Norwegian, "no", "Norwegian"},
    {LanguageType::Danish, "da", "Danish"},
    {LanguageType::Finnish, "fi", "Finnish"},
    {LanguageType::Greek, "el", "Greek"},
    {LanguageType::Hungarian, "hu", "Hungarian"},
    {LanguageType::Czech, "cs", "Czech"},
    {LanguageType::Romanian, "ro", "Romanian"},
    {LanguageType::Ukrainian, "uk", "Ukrainian"},
    {LanguageType::Bulgarian, "bg", "Bulgarian"},
    {LanguageType::Indonesian, "id", "Indonesian"},
    {LanguageType::Vietnamese, "vi", "Vietnamese"},
    {LanguageType::Hebrew, "he", "Hebrew"},
    {LanguageType::Persian, "fa", "Persian"},
    {LanguageType::Hindi, "hi", "Hindi"},
};

// Other codes in use for languages above: the Norwegian written forms and the codes that
// older systems still report for Hebrew and Indonesian.
constexpr std::pair<const char*, LanguageType> kAliases[] = {
    {"nb", LanguageType::Norwegian},
    {"nn", LanguageType::Norwegian},
    {"iw", LanguageType::Hebrew},
    {"in", LanguageType::Indonesian},
};

// Enumerators count up from 0 (Chinese), so -1 cannot collide with a real language.
constexpr int kNoOverride = -1;
std::atomic<int> overrideLanguage{kNoOverride};

// The pointer returned for a set variable belongs to the process environment, so use it at once
// rather than keep it.
const char* systemLocale() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // A variable set to the empty string counts as unset: with LC_ALL="" and LANG="de_DE" the
        // result is "de_DE".
        if (v && *v) return v;
    }
    return "";
}

}  // namespace

LanguageType Device::languageFromLocale(std::string_view locale) {
    // "language[_territory][.codeset][@modifier]", or a tag "language[-script][-region]".
    size_t end = locale.find_first_of("_.@-");
    // Without a separator, end is npos and substr takes the whole text, so "fr" stays "fr";
    // "zh-Hans-CN" is cut at the first '-' to "zh".
    std::string code(locale.substr(0, end));
    // std::tolower is undefined for negative values, which a plain char may hold, hence the cast
    // through unsigned char.
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (code.empty() || code == "c" || code == "posix") return LanguageType::English;
    // Whole codes are compared, so a three-letter code such as "fil" does not match "fi" and ends
    // as Other.
    for (const Entry& e : kLanguages)
        if (code == e.code) return e.language;
    for (const auto& [alias, language] : kAliases)
        if (code == alias) return language;
    return LanguageType::Other;
}

LanguageType Device::getCurrentLanguage() {
    // Loaded once, so that a clear from another thread between the test and the cast cannot turn
    // kNoOverride into a LanguageType.
    int o = overrideLanguage.load();
    if (o != kNoOverride) return static_cast<LanguageType>(o);
    return languageFromLocale(systemLocale());
}

const char* Device::getCurrentLanguageCode() {
    return languageCode(getCurrentLanguage());
}

void Device::setLanguageOverride(LanguageType language) {
    overrideLanguage = static_cast<int>(language);
}

void Device::clearLanguageOverride() {
    overrideLanguage = kNoOverride;
}

const char* Device::languageCode(LanguageType language) {
    for (const Entry& e : kLanguages)
        if (e.language == language) return e.code;
    return "";
}

const char* Device::languageName(LanguageType language) {
    for (const Entry& e : kLanguages)
        if (e.language == language) return e.name;
    return "Other";
}

}  // namespace qv
