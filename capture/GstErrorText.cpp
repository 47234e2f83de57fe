#include "GstErrorText.h"

#include "GLibOwners.h"

QString GstErrorText(GstMessage* pMessage)
{
    GError* pError = nullptr;
    gchar* pszDebug = nullptr;
    gst_message_parse_error(pMessage, &pError, &pszDebug);
    const CGErrorPtr error(pError);
    const CGStringPtr debug(pszDebug);
    QString strText = QString::fromUtf8(pError ? pError->message : "unknown error");
    // The debug text's last line is the reason when it is not a path of elements.
    const QString strLast = QString::fromUtf8(pszDebug ? pszDebug : "").section(QLatin1Char('\n'), -1).trimmed();
    if (!strLast.isEmpty() && !strLast.contains(QLatin1Char('/')) && !strText.contains(strLast))
        strText += QStringLiteral(" (") + strLast + QLatin1Char(')');
    return strText;
}
