// What the benchmark programs share: the platform they run on, and the memory figures of the
// process read from the kernel.
#ifndef BENCHSUPPORT_H
#define BENCHSUPPORT_H

#include <QByteArray>
#include <QFile>

#include <sys/resource.h>

#include <clocale>

// Documents are widgets: the offscreen platform unless the caller chose another. Call before
// the application object is made; numbers never follow the user's locale.
inline void prepareBenchPlatform()
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

inline void useNeutralNumbers()
{
    std::setlocale(LC_NUMERIC, "C");
}

// A field of /proc/self/status in MiB ("VmRSS:", "VmHWM:"); -1 when unknown.
inline double statusMiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

// Peak resident memory of the process so far, in MiB.
inline double peakMiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB on Linux
}

#endif // BENCHSUPPORT_H
