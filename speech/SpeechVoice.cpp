/*
 * Normalises the locale name and tries it whole, then its first part: "de_AT" gives "de-at", then
 * "de"; a name matching neither gives "en".
 */
#include "SpeechVoice.h"

QString ChooseVoiceLanguage(const QString& strLocaleName, const QStringList& available)
{
    const QString strFull = strLocaleName.toLower().replace(QLatin1Char('_'), QLatin1Char('-'));
    const QString strLanguage = strFull.section(QLatin1Char('-'), 0, 0);
    for (const QString& strWanted : {strFull, strLanguage}) {
        if (!strWanted.isEmpty() && available.contains(strWanted, Qt::CaseInsensitive))
            return strWanted;
    }
    return QStringLiteral("en");
}
