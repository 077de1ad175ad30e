#include "QuitSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int QuitSignals[] = {SIGTERM, SIGHUP, SIGINT};
// The pipe from the handler (end 0) to the event loop (end 1).
int Pipe[2] = {-1, -1};

extern "C" void Handle(int Signal)
{
    // write is safe in a handler; errno is the interrupted code's.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(Signal);
    [[maybe_unused]] const ssize_t n = ::write(Pipe[0], &byte, 1);
    errno = saved;
}

} // namespace

TQuitSignals::TQuitSignals(QObject* Parent) : QObject(Parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, Pipe) != 0)
        return;
    // A full pipe drops the byte rather than blocking the handler.
    ::fcntl(Pipe[0], F_SETFL, ::fcntl(Pipe[0], F_GETFL) | O_NONBLOCK);
    FNotifier = new QSocketNotifier(Pipe[1], QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &TQuitSignals::Read);
    struct sigaction action {};
    action.sa_handler = Handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : QuitSignals)
        ::sigaction(signal, &action, nullptr);
}

TQuitSignals::~TQuitSignals()
{
    for (int signal : QuitSignals)
        std::signal(signal, SIG_DFL);
    for (int& end : Pipe) {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
}

void TQuitSignals::Read()
{
    unsigned char byte = 0;
    if (::read(Pipe[1], &byte, 1) == 1)
        emit Caught(byte);
}

void DieOfSignal(int Signal)
{
    std::signal(Signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, Signal);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(Signal);
    std::_Exit(128 + Signal);
}
