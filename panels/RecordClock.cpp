/*
 * Splits a count of seconds into hours, minutes and seconds by integer division and pads each.
 */
#include "RecordClock.h"

namespace {

QString TwoDigits(std::int64_t nValue)
{
    QString text = QString::number(nValue);
    if (text.size() < 2)
        text.prepend(QLatin1Char('0'));
    return text;
}

} // namespace

QString FormatRecordClock(std::int64_t nSeconds)
{
    // 90061 seconds are 25 whole hours, less 24 for one day: 01.
    const std::int64_t nHours = nSeconds / 3600 - (nSeconds / 86400) * 24;
    const std::int64_t nMinutes = nSeconds / 60 - (nSeconds / 3600) * 60;
    const std::int64_t nRest = nSeconds - (nSeconds / 60) * 60;
    return QStringLiteral("%1 : %2 : %3").arg(TwoDigits(nHours), TwoDigits(nMinutes), TwoDigits(nRest));
}
