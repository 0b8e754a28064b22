// What the game asks of the device: its language, as an enum and as an ISO 639-1 code.
// Stateless apart from an override that the host may set (the desktop's --lang option).
//
// API
//   Device::getCurrentLanguage()       the override if set, otherwise the system's language
//   Device::getCurrentLanguageCode()   its two-letter code ("de"); "" for Other
//   Device::setLanguageOverride(l), clearLanguageOverride()
//   Device::languageFromLocale("de_DE.UTF-8")  -> German; "C", "POSIX" and "" -> English;
//                                      a language we do not list -> Other. Also takes bare
//                                      codes ("fr") and BCP 47 tags ("zh-Hans-CN").
//   Device::languageCode(l), Device::languageName(l)
// On the desktop the system language is the first non-empty of the environment variables
// LC_ALL, LC_MESSAGES and LANG, read at every call.
#pragma once

#include <string_view>

namespace qv {

enum class LanguageType {
    Chinese,
    English,
    German,
    French,
    Italian,
    Spanish,
    Japanese,
    Korean,
    Russian,
    Portuguese,
    Dutch,
    Arabic,
    Thai,
    Turkish,
    Polish,
    Swedish,
    Norwegian,
    Danish,
    Finnish,
    Greek,
    Hungarian,
    Czech,
    Romanian,
    Ukrainian,
    Bulgarian,
    Indonesian,
    Vietnamese,
    Hebrew,
    Persian,
    Hindi,
    Other,
};

class Device {
public:
    static LanguageType getCurrentLanguage();
    static const char* getCurrentLanguageCode();
    static void setLanguageOverride(LanguageType language);
    static void clearLanguageOverride();

    static LanguageType languageFromLocale(std::string_view locale);
    static const char* languageCode(LanguageType language);
    static const char* languageName(LanguageType language);
};

}  // namespace qv
