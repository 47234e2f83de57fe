/*
 * Checks, from a table of locales and available voices, which voice language ChooseVoiceLanguage
 * picks.
 */
#include "SpeechVoice.h"

#include <gtest/gtest.h>

namespace {

struct CVoiceCase
{
    const char* pszLocale;
    QStringList available;
    const char* pszExpected;
};

// Language with region goes before language alone: en_US takes "en-us", while en_GB finds no such
// pair and takes "en". "FR" matches whatever its case, and the answer is lower case.
const CVoiceCase kCases[] = {
    {"de_DE", {"af", "de", "en", "en-us"}, "de"},
    {"pt_BR", {"pt", "pt-br", "en"}, "pt-br"},
    {"en_US", {"en", "en-us"}, "en-us"},
    {"en_GB", {"en", "en-us"}, "en"},
    {"fr_FR", {"FR", "en"}, "fr"},
    {"xx_YY", {"de", "en"}, "en"},
    {"C", {"de", "en"}, "en"},
    {"", {"de", "en"}, "en"},
};

TEST(SpeechVoiceTest, LocaleLanguageWhenSpokenElseEnglish)
{
    for (const CVoiceCase& testCase : kCases) {
        SCOPED_TRACE(testCase.pszLocale);
        EXPECT_EQ(ChooseVoiceLanguage(QString::fromLatin1(testCase.pszLocale), testCase.available),
                  QString::fromLatin1(testCase.pszExpected));
    }
}

} // namespace
