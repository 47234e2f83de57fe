#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// Turns SIGTERM and SIGINT (a logout, Ctrl+C in the terminal) into a call on the UI thread,
// so that the program can close its window the normal way. The handler only writes a byte
// to a pipe; the call happens when the event loop reads it. While the object lives, the
// signals no longer end the process by themselves; afterwards their default action returns.
class CTerminationSignals : public QObject
{
public:
    explicit CTerminationSignals(std::function<void()> onSignal);
    ~CTerminationSignals() override;
    CTerminationSignals(const CTerminationSignals&) = delete;
    CTerminationSignals& operator=(const CTerminationSignals&) = delete;

private:
    static void OnSignal(int nSignal);
    void OnReadable();

    std::function<void()> m_onSignal;
    int m_fds[2] = {-1, -1};   // read end, write end
    QSocketNotifier* m_pNotifier = nullptr;
};
