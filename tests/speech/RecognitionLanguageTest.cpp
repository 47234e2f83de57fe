/*
 * Checks how a locale becomes an engine language code, how a code becomes a package name, and how
 * a language is picked from the data files in a folder. The choosing tests fill a temporary folder
 * with empty .traineddata files, so they depend on file names and not on what the machine has
 * installed. Only the last test looks at the real data folder and so needs the English data on the
 * machine. Choose has two forms: one goes by the locale, the other tries a preferred code first.
 */
#include "RecognitionLanguage.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace
{
TEST(RecognitionLanguageTest, TheLocaleNamesTheEnginesLanguage)
{
    // The territory decides only for Chinese in this table: zh_CN gives the simplified data, zh_TW
    // and zh_HK the traditional, while de_DE and de_AT share one code.
    static const struct
    {
        const char* pszLocale;
        const char* pszCode;
    } kCases[] = {
        {"de_DE", "deu"},     {"de_AT", "deu"},     {"en_GB", "eng"}, {"fr_CA", "fra"},
        {"zh_CN", "chi_sim"}, {"zh_TW", "chi_tra"}, {"zh_HK", "chi_tra"},
        {"pt_BR", "por"},     {"nb_NO", "nor"},     {"C", "eng"},
        // A language without a name here reads English rather than nothing.
        {"sw_KE", "eng"},
    };
    for (const auto& testCase : kCases) {
        EXPECT_EQ(CRecognitionLanguage::CodeForLocale(QLocale(QString::fromLatin1(testCase.pszLocale))),
                  QString::fromLatin1(testCase.pszCode))
            << testCase.pszLocale;
    }
}

TEST(RecognitionLanguageTest, PackagesAreNamedAsDebianNamesThem)
{
    EXPECT_EQ(CRecognitionLanguage::PackageFor(QStringLiteral("eng")), QStringLiteral("tesseract-ocr-eng"));
    // The underscore of a code becomes a hyphen, because Debian package names may not hold
    // underscores.
    EXPECT_EQ(CRecognitionLanguage::PackageFor(QStringLiteral("chi_sim")), QStringLiteral("tesseract-ocr-chi-sim"));
}

// The locale's language when its data is installed, else English, else a reason that names the
// folder looked in and the package to install.
TEST(RecognitionLanguageTest, ChoosesTheInstalledDataOrSaysWhatToInstall)
{
    // In the third row only German data is there for an English locale: the choice is empty, as
    // data that is neither the locale's nor English is not taken.
    static const struct
    {
        QStringList installed;
        const char* pszLocale;
        const char* pszChosen; // empty: none
    } kCases[] = {
        {{QStringLiteral("deu"), QStringLiteral("eng")}, "de_DE", "deu"},
        {{QStringLiteral("eng")}, "de_DE", "eng"},
        {{QStringLiteral("deu")}, "en_US", ""},
        {{}, "de_DE", ""},
    };
    for (const auto& testCase : kCases) {
        const QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        for (const QString& strCode : testCase.installed) {
            QFile data(folder.filePath(strCode + QStringLiteral(".traineddata")));
            ASSERT_TRUE(data.open(QIODevice::WriteOnly));
        }
        QString strError;
        const QLocale locale(QString::fromLatin1(testCase.pszLocale));
        const QString strChosen = CRecognitionLanguage::Choose(locale, folder.path(), strError);
        EXPECT_EQ(strChosen, QString::fromLatin1(testCase.pszChosen)) << testCase.pszLocale;
        if (strChosen.isEmpty()) {
            EXPECT_TRUE(strError.contains(folder.path())) << qPrintable(strError);
            // The package named is that of the locale's own language, not of the English fallback.
            EXPECT_TRUE(strError.contains(CRecognitionLanguage::PackageFor(CRecognitionLanguage::CodeForLocale(locale))))
                << qPrintable(strError);
        }
    }
}

// The languages to choose from are those whose data is installed; the user's choice wins over
// the locale while its data is there.
TEST(RecognitionLanguageTest, TheInstalledLanguagesAreListedAndTheChoiceIsKept)
{
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // osd.traineddata has the right suffix but is no language to read, and deu.txt has a
    // language's code but the wrong suffix; the list must leave out both.
    for (const char* pszName : {"fra.traineddata", "eng.traineddata", "osd.traineddata", "deu.txt"}) {
        QFile data(folder.filePath(QString::fromLatin1(pszName)));
        ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(CRecognitionLanguage::Installed(folder.path()), QStringList({QStringLiteral("eng"), QStringLiteral("fra")}));
    EXPECT_TRUE(CRecognitionLanguage::Installed(folder.filePath(QStringLiteral("none"))).isEmpty());

    QString strError;
    const QLocale english(QStringLiteral("en_GB"));
    EXPECT_EQ(CRecognitionLanguage::Choose(QStringLiteral("fra"), english, folder.path(), strError), QStringLiteral("fra"));
    EXPECT_EQ(CRecognitionLanguage::Choose(QStringLiteral("deu"), english, folder.path(), strError), QStringLiteral("eng"))
        << "the chosen language's data was removed";
    EXPECT_EQ(CRecognitionLanguage::Choose(QString(), QLocale(QStringLiteral("fr_FR")), folder.path(), strError),
              QStringLiteral("fra"));
    // The same strError went through all three calls: falling back from deu to eng is not an
    // error.
    EXPECT_TRUE(strError.isEmpty()) << qPrintable(strError);
}

TEST(RecognitionLanguageTest, TheInstalledFolderHoldsTheEnglishPackagesData)
{
    EXPECT_TRUE(QFile::exists(CRecognitionLanguage::InstalledDataFolder() + QStringLiteral("/eng.traineddata")));
}
}
