#pragma once

#include <QLocale>
#include <QString>
#include <QTranslator>

// The interface in the user's language: the program's own texts from talwick_<language>.qm
// in the program's folder, and Qt's own texts (standard buttons, file dialogs) from Qt's
// translations when the system has them. Where a language has no translation the interface
// stays in English, its source language. The translators stay installed while this lives.
class CInterfaceLanguage
{
public:
    // True when the program's texts are shown in the language of locale. A missing
    // translation is logged, never an obstacle to the start.
    bool Install(const QLocale& locale, const QString& strProgramFolder);

private:
    QTranslator m_programTexts;
    QTranslator m_qtTexts;
};
