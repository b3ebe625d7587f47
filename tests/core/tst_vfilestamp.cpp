// A file's stamp tells every change to the file from the state it was taken in, those that
// keep the size and put the modification time back included.
#include "core/vfilestamp.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <functional>

namespace {

// Opens with Truncate, so the existing file is rewritten under the same name rather than replaced.
// It succeeds only if the open works and every byte is written; the QFile closes when it leaves
// scope.
bool writeInPlace(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Sets the modification time to the one in the stamp, as `touch -r` or a copy that keeps times.
bool setModified(const QString &path, qint64 nanoseconds)
{
    // The first entry is the access time, left alone by UTIME_OMIT. The second splits the stamp's
    // nanoseconds into whole seconds and the rest: 2500000000 ns gives 2 s and 500000000 ns.
    const struct timespec times[2]
        = { { 0, UTIME_OMIT }, { time_t(nanoseconds / 1000000000), long(nanoseconds % 1000000000) } };
    // AT_FDCWD with flags 0 resolves the path from the current directory and follows links, as a
    // plain file-time change would.
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

const QByteArray Content = "LINE 100.000 100.000\n";

TEST(VFileStamp, EveryChangeToTheFileIsSeen)
{
    // Each change returns whether it could be carried out; seen says whether the stamp taken
    // afterwards must differ from the one taken before.
    const struct
    {
        const char *name;
        std::function<bool(const QString &path, const VFileStamp &before)> change;
        bool seen;
    } cases[] = {
        { "nothing done", [](const QString &, const VFileStamp &) { return true; }, false },
        { "read",
          [](const QString &path, const VFileStamp &) {
              QFile file(path);
              return file.open(QIODevice::ReadOnly) && file.readAll() == Content;
          },
          false },
        { "rewritten in place, the same size, the time put back",
          [](const QString &path, const VFileStamp &before) {
              QByteArray edited = Content;
              edited.replace("100.000", "900.000");
              return writeInPlace(path, edited) && setModified(path, before.modified);
          },
          true },
        { "the same bytes written again, the time put back",
          [](const QString &path, const VFileStamp &before) {
              return writeInPlace(path, Content) && setModified(path, before.modified);
          },
          true },
        { "permissions changed",
          [](const QString &path, const VFileStamp &) {
              return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
          },
          true },
        { "replaced by a copy with its time",
          [](const QString &path, const VFileStamp &before) {
              const QString copy = path + QStringLiteral(".new");
              // The copy carries the old content and the old modification time, so the rename
              // leaves the path naming another file that matches the old one in size, time and
              // bytes.
              return writeInPlace(copy, Content) && setModified(copy, before.modified)
                  && ::rename(QFile::encodeName(copy).constData(),
                              QFile::encodeName(path).constData())
                  == 0;
          },
          true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh directory per case keeps one case's changes, permissions included, out of the
        // next.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plate.dxf"));
        ASSERT_TRUE(writeInPlace(path, Content));
        const VFileStamp before = VFileStamp::of(path);
        ASSERT_FALSE(before.isNull());
        // File times move a few milliseconds at a time: the change comes at a later one.
        QThread::msleep(30);
        // Asserted, so a change that failed cannot pass as one the stamp did not see.
        ASSERT_TRUE(c.change(path, before));
        const VFileStamp after = VFileStamp::of(path);
        EXPECT_EQ(after != before, c.seen);
        // Every case keeps the size (the edit swaps seven characters for seven), so a seen change
        // cannot rest on the size alone.
        EXPECT_EQ(after.size, before.size);
    }
}

TEST(VFileStamp, NoFileHasTheNullStamp)
{
    QTemporaryDir dir;
    // A missing file and an empty path both give the null stamp, and it equals a
    // default-constructed one.
    EXPECT_TRUE(VFileStamp::of(dir.filePath(QStringLiteral("none.dxf"))).isNull());
    EXPECT_TRUE(VFileStamp::of(QString()).isNull());
    EXPECT_EQ(VFileStamp::of(QString()), VFileStamp());
}

} // namespace
