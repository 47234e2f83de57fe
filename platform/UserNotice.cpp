/*
 * Logs each notice, remembers it as the last text and signals it to the listening windows.
 */
#include "UserNotice.h"

CUserNotice& CUserNotice::Instance()
{
    static CUserNotice* pNotice = new CUserNotice;  // outlives every window that listens
    return *pNotice;
}

void CUserNotice::ReportFailure(const QLoggingCategory& category, const QString& text)
{
    qCWarning(category).noquote() << text;
    Post(text, kFailureMilliseconds);
}

void CUserNotice::ReportState(const QLoggingCategory& category, const QString& text)
{
    qCInfo(category).noquote() << text;
    Post(text, kStateMilliseconds);
}

QString CUserNotice::GetLastText() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_strLast;
}

void CUserNotice::Post(const QString& text, int nMilliseconds)
{
    {
        // Stored before the signal, so that listeners already find the new text. The inner block
        // releases the lock first: a directly connected slot calling GetLastText would otherwise
        // lock the same mutex twice.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_strLast = text;
    }
    emit Posted(text, nMilliseconds);
}

void ReportFailure(const QLoggingCategory& category, const QString& text)
{
    CUserNotice::Instance().ReportFailure(category, text);
}

void ReportState(const QLoggingCategory& category, const QString& text)
{
    CUserNotice::Instance().ReportState(category, text);
}
