/*
 * Carries a signal out of its handler into the event loop through a socket pair. OnSignal writes
 * one byte to one end; the notifier on the other end wakes OnReadable, which calls the callback.
 * The handler finds the write end in a single global, so only one object may live at a time.
 */
#include "TerminationSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT};

// The write end of the pipe of the one live object; read by the handler only.
volatile std::sig_atomic_t g_nSignalWriteFd = -1;

} // namespace

CTerminationSignals::CTerminationSignals(std::function<void()> onSignal)
    : m_onSignal(std::move(onSignal))
{
    // On failure m_fds stays at -1: no handler is installed, and the destructor returns early.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, m_fds) != 0)
        return;
    g_nSignalWriteFd = m_fds[1];
    m_pNotifier = new QSocketNotifier(m_fds[0], QSocketNotifier::Read, this);
    connect(m_pNotifier, &QSocketNotifier::activated, this, &CTerminationSignals::OnReadable);

    struct sigaction action = {};
    action.sa_handler = &CTerminationSignals::OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int nSignal : kSignals)
        sigaction(nSignal, &action, nullptr);
}

CTerminationSignals::~CTerminationSignals()
{
    if (m_fds[0] < 0)
        return;
    // The handlers go before the descriptors close, or a late signal would write to a closed or
    // reused one.
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int nSignal : kSignals)
        sigaction(nSignal, &action, nullptr);
    g_nSignalWriteFd = -1;
    delete m_pNotifier;
    close(m_fds[0]);
    close(m_fds[1]);
}

void CTerminationSignals::OnSignal(int /*nSignal*/)
{
    // write may change errno under the code that was interrupted.
    const int nSavedErrno = errno;
    const char cByte = 1;
    // A full pipe already holds a wake-up: nothing is lost by a failed write.
    [[maybe_unused]] const ssize_t nWritten = write(g_nSignalWriteFd, &cByte, 1);
    errno = nSavedErrno;
}

void CTerminationSignals::OnReadable()
{
    char buffer[16];
    // The socket does not block, so read returns -1 once it is empty; three bytes waiting make one
    // call.
    while (read(m_fds[0], buffer, sizeof buffer) > 0) {
    }
    m_onSignal();
}
