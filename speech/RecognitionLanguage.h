#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

// Which language the text recogniser reads, and where its data lies. The data comes only from
// the installed tesseract-ocr-<language> packages.
class CRecognitionLanguage
{
public:
    // The folder Debian's tesseract-ocr-* packages install their data into.
    static QString InstalledDataFolder();

    // The engine's name of the locale's language ("deu" for de_DE, "chi_sim" for zh_CN);
    // "eng" for a language it has no name for here.
    static QString CodeForLocale(const QLocale& locale);

    // The Debian package that holds a language's data ("tesseract-ocr-chi-sim").
    static QString PackageFor(const QString& strCode);

    // The languages whose data lies in strDataFolder, by the engine's names, sorted; the
    // engine's page orientation data is not a language.
    static QStringList Installed(const QString& strDataFolder);

    // The locale's language when its data lies in strDataFolder, else English. Empty, with
    // strError naming the folder and the package to install, when neither is there.
    static QString Choose(const QLocale& locale, const QString& strDataFolder, QString& strError);
    // strChosen (the user's choice, an engine's name) when its data lies there, else as above.
    static QString Choose(const QString& strChosen, const QLocale& locale, const QString& strDataFolder,
                          QString& strError);
};
