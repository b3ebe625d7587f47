#ifndef VFILESTAMP_H
#define VFILESTAMP_H

#include <QString>
#include <QtGlobal>

// One state of a file: where its bytes lie, how many there are and when they last changed, to
// the nanosecond. A file replaced by a new one (as every save does) gets a new stamp even
// within one tick of the clock; one written in place changes its times. Tools that copy a
// file's time along (or put it back) set the modification time only: the status change time
// moves on any write, rename or time setting, and nothing can set it back.
struct VFileStamp
{
    qint64 device = -1;
    qint64 inode = -1;
    qint64 size = -1;
    qint64 modified = -1; // nanoseconds since the epoch
    qint64 changed = -1; // status change, nanoseconds since the epoch

    // The stamp of the file the path leads to (through links); null when there is none.
    // Taken after the program's own last change to the file (a rename, new permissions),
    // since those move the status change time too.
    static VFileStamp of(const QString &path);
    bool isNull() const { return inode < 0; }
    bool operator==(const VFileStamp &other) const = default;
};

#endif // VFILESTAMP_H
