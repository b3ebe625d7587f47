#ifndef VQUITONSIGNAL_H
#define VQUITONSIGNAL_H

#include <QObject>

class QSocketNotifier;

// Ends the event loop when the process is asked to terminate (SIGTERM, SIGINT, SIGHUP), so
// that the program ends as through Quit and its settings are written. The signal handler
// only writes a byte to a pipe; the quitting happens in the event loop.
class VQuitOnSignal : public QObject
{
    Q_OBJECT

public:
    explicit VQuitOnSignal(QObject *parent = nullptr);
    ~VQuitOnSignal() override;

    // Whether the loop was ended by one of the signals.
    bool received() const { return m_received; }

private:
    void readSignal();

    QSocketNotifier *m_notifier = nullptr;
    bool m_received = false;
};

#endif // VQUITONSIGNAL_H
