#include "app/vquitonsignal.h"

#include "core/vgraphic.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int signalPipe[2] = { -1, -1 };
const int QuitSignals[] = { SIGTERM, SIGINT, SIGHUP };

extern "C" void onQuitSignal(int number)
{
    const char byte = char(number);
    // Nothing but a write is safe here; a full pipe already holds a request.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

} // namespace

VQuitOnSignal::VQuitOnSignal(QObject *parent)
    : QObject(parent)
{
    if (signalPipe[0] < 0) {
        if (::pipe(signalPipe) != 0) {
            signalPipe[0] = signalPipe[1] = -1;
            return;
        }
        for (int fd : signalPipe) {
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        }
    }
    m_notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &VQuitOnSignal::readSignal);

    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : QuitSignals)
        ::sigaction(number, &action, nullptr);
}

VQuitOnSignal::~VQuitOnSignal()
{
    for (int number : QuitSignals)
        ::signal(number, SIG_DFL);
}

void VQuitOnSignal::readSignal()
{
    char bytes[16];
    while (::read(signalPipe[0], bytes, sizeof bytes) > 0) { }
    m_received = true;
    // A running simulation lets events through between its steps and would keep the loop
    // going until its last element: every drawing's run stops first.
    for (QWidget *widget : QApplication::allWidgets()) {
        if (auto *graphic = qobject_cast<VGraphic *>(widget))
            graphic->stopSimulation();
    }
    // Nobody may be there to answer the questions that quitting through the window asks.
    QCoreApplication::exit(0);
}
