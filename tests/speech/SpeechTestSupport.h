#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QtGlobal>

#include <functional>

// Spins the UI thread until bDone holds, at most nMilliseconds times TALWICK_TEST_WAIT_SCALE
// (the sanitizer build runs several times slower). Only an upper bound: never a measure.
inline bool WaitFor(const std::function<bool()>& bDone, int nMilliseconds = 20000)
{
    const int nScale = qMax(1, qEnvironmentVariableIntValue("TALWICK_TEST_WAIT_SCALE"));
    QDeadlineTimer deadline(static_cast<qint64>(nMilliseconds) * nScale);
    while (!bDone()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Spins the UI thread for a while, so that whatever was going to arrive has arrived.
inline void Settle(int nMilliseconds = 1500)
{
    QDeadlineTimer deadline(nMilliseconds);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}
