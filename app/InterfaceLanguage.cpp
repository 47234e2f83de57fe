/*
 * Loads up to two translators and installs those it finds, Qt's texts first and the program's
 * after; the result tells only about the program's.
 */
#include "InterfaceLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcLanguage, "talwick.language")

namespace {

// English is the language the texts are written in: it needs no translation.
bool IsSourceLanguage(const QLocale& locale)
{
    return locale.language() == QLocale::English || locale.language() == QLocale::C;
}

} // namespace

bool CInterfaceLanguage::Install(const QLocale& locale, const QString& strProgramFolder)
{
    // Tried before the English check, so an English locale gets Qt's translation too if there is
    // one; without it Qt's texts stay as built in.
    if (m_qtTexts.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&m_qtTexts);

    if (IsSourceLanguage(locale))
        return false;
    // load() goes from the specific name to the general: for de_AT it tries talwick_de_AT.qm and,
    // failing that, talwick_de.qm.
    if (!m_programTexts.load(locale, QStringLiteral("talwick"), QStringLiteral("_"), strProgramFolder)) {
        qCWarning(lcLanguage, "No translation for the locale %s in %s (talwick_%s.qm); the interface is shown in English",
                  qUtf8Printable(locale.name()), qUtf8Printable(strProgramFolder), qUtf8Printable(locale.name()));
        return false;
    }
    QCoreApplication::installTranslator(&m_programTexts);
    qCInfo(lcLanguage, "Interface language of the locale %s from %s", qUtf8Printable(locale.name()),
           qUtf8Printable(m_programTexts.filePath()));
    return true;
}
