/*
 * Settles which language to read by checking the disk for a readable data file. A user's choice is
 * tried first, then the locale's language as the table maps it, then English; only when all of
 * these fail does a caller get an empty name and an error. No result is kept between calls, so
 * data installed meanwhile is found at the next one.
 */
#include "RecognitionLanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace
{
constexpr const char* kEnglish = "eng";

// Locale names ("zh_TW") and languages ("de") to the engine's language names. A full name
// is looked up before its language, so that Chinese of Taiwan and Hong Kong reads traditional.
struct CLanguageName
{
    const char* pszLocale;
    const char* pszCode;
};
constexpr CLanguageName kLanguageNames[] = {
    {"zh_TW", "chi_tra"}, {"zh_HK", "chi_tra"}, {"zh", "chi_sim"}, {"en", "eng"}, {"de", "deu"},
    {"fr", "fra"},        {"es", "spa"},        {"it", "ita"},     {"pt", "por"}, {"nl", "nld"},
    {"sv", "swe"},        {"da", "dan"},        {"nb", "nor"},     {"nn", "nor"}, {"fi", "fin"},
    {"pl", "pol"},        {"cs", "ces"},        {"sk", "slk"},     {"sl", "slv"}, {"hu", "hun"},
    {"ro", "ron"},        {"ru", "rus"},        {"uk", "ukr"},     {"bg", "bul"}, {"el", "ell"},
    {"tr", "tur"},        {"ja", "jpn"},        {"ko", "kor"},     {"ar", "ara"}, {"he", "heb"},
    {"hi", "hin"},        {"ca", "cat"},        {"hr", "hrv"},     {"sr", "srp"}, {"lt", "lit"},
    {"lv", "lav"},        {"et", "est"},        {"vi", "vie"},     {"th", "tha"}, {"id", "ind"},
};

// A file that exists but cannot be opened counts as missing, so that Choose moves on to its next
// candidate.
bool HasData(const QString& strDataFolder, const QString& strCode)
{
    return QFileInfo(strDataFolder + QLatin1Char('/') + strCode + QStringLiteral(".traineddata")).isReadable();
}
}

QString CRecognitionLanguage::InstalledDataFolder()
{
    // Debian 12's tesseract-ocr packages; the folder of the release before it as a fallback.
    static const char* const kFolders[] = {"/usr/share/tesseract-ocr/5/tessdata", "/usr/share/tesseract-ocr/4.00/tessdata"};
    for (const char* pszFolder : kFolders) {
        if (QFileInfo(QString::fromLatin1(pszFolder)).isDir())
            return QString::fromLatin1(pszFolder);
    }
    // With neither folder there, the first is still returned, so that an error can name a place.
    return QString::fromLatin1(kFolders[0]);
}

QString CRecognitionLanguage::CodeForLocale(const QLocale& locale)
{
    const QString strName = locale.name();
    const QString strLanguage = strName.section(QLatin1Char('_'), 0, 0);
    // The full name goes through the whole table before the bare language does, so the order of
    // the rows does not matter: zh_TW stops at chi_tra, while zh_CN matches no row and then finds
    // chi_sim as zh.
    for (const QString& strKey : {strName, strLanguage}) {
        for (const CLanguageName& name : kLanguageNames) {
            if (strKey == QLatin1String(name.pszLocale))
                return QString::fromLatin1(name.pszCode);
        }
    }
    return QString::fromLatin1(kEnglish);
}

QString CRecognitionLanguage::PackageFor(const QString& strCode)
{
    // The replacement works in place, hence the copy of strCode.
    return QStringLiteral("tesseract-ocr-") + QString(strCode).replace(QLatin1Char('_'), QLatin1Char('-'));
}

QStringList CRecognitionLanguage::Installed(const QString& strDataFolder)
{
    QStringList codes;
    // A folder that does not exist gives an empty list, not an error.
    const QFileInfoList files = QDir(strDataFolder).entryInfoList({QStringLiteral("*.traineddata")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo& file : files) {
        if (const QString strCode = file.completeBaseName(); strCode != QLatin1String("osd"))
            codes << strCode;
    }
    return codes;
}

QString CRecognitionLanguage::Choose(const QString& strChosen, const QLocale& locale, const QString& strDataFolder,
                                     QString& strError)
{
    // A choice without data is passed over silently; strError stays untouched unless the locale's
    // language and English are missing too.
    if (!strChosen.isEmpty() && HasData(strDataFolder, strChosen))
        return strChosen;
    return Choose(locale, strDataFolder, strError);
}

QString CRecognitionLanguage::Choose(const QLocale& locale, const QString& strDataFolder, QString& strError)
{
    const QString strCode = CodeForLocale(locale);
    if (HasData(strDataFolder, strCode))
        return strCode;
    const QString strEnglish = QString::fromLatin1(kEnglish);
    if (HasData(strDataFolder, strEnglish))
        return strEnglish;
    // The package named is the one for the locale's language, not for English or the user's
    // choice: de_DE asks for tesseract-ocr-deu.
    strError = QCoreApplication::translate("CPageRecognition",
                                           "No text recognition data in %1: install the package %2.")
                   .arg(strDataFolder, PackageFor(strCode));
    return {};
}
