#pragma once

#include <QString>
#include <QStringList>

// The synthesiser's language for a locale: its language with the region ("pt-br") when a
// voice speaks exactly that, else the plain language ("pt"), else English.
// strLocaleName as QLocale::name() gives it ("pt_BR"); available: the voices' languages.
QString ChooseVoiceLanguage(const QString& strLocaleName, const QStringList& available);
