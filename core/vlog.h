#ifndef VLOG_H
#define VLOG_H

#include <QTextStream>

// The debug stream: every diagnostic message of the program is written here and
// discarded. It has no device, and its output operators return at once, so nothing
// reaches a file, the console or a window.
class VLog : public QTextStream
{
public:
    // The single stream, created on the first call and never deleted.
    static VLog *instance();

    template<typename T> VLog &operator<<(const T &) { return *this; }

private:
    VLog();
};

#endif // VLOG_H
