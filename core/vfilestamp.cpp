/*
 * Fills a VFileStamp from stat() on the path, following links. An empty path or a failed stat
 * gives the default stamp, whose inode of -1 makes it null.
 */
#include "core/vfilestamp.h"

#include <QFile>

#include <sys/stat.h>

namespace {

qint64 nanoseconds(const struct timespec &time)
{
    // Seconds are scaled to nanoseconds and the fraction is added: 2 s and 500 ns give 2000000500.
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

} // namespace

VFileStamp VFileStamp::of(const QString &path)
{
    struct stat status {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    VFileStamp stamp;
    stamp.device = qint64(status.st_dev);
    stamp.inode = qint64(status.st_ino);
    stamp.size = qint64(status.st_size);
    stamp.modified = nanoseconds(status.st_mtim);
    stamp.changed = nanoseconds(status.st_ctim);
    return stamp;
}
