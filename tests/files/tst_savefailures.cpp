// Every writer of the program on a disk that is full and under a file-size limit: the save
// fails and the file that was there stays byte for byte, with no temporary file left beside
// it. The full disk is a small file system of its own, which only root may mount; elsewhere
// those cases are skipped.
#include "cam/vgeneratorfile.h"
#include "core/vdrawing.h"
#include "core/vini.h"
#include "core/vsavefile.h"
#include "files/vfilenc.h"
#include "files/vfileutil.h"
#include "files/vfonts.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <unistd.h>

namespace {

// The file that is there before each save; no writer produces fewer bytes than the limit.
const QByteArray OldBytes = "the file as it was\n";
constexpr qint64 FileSizeLimit = 64;

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// One writer of the program: it writes the file at path, and says whether it did.
struct Writer
{
    const char *name;
    std::function<bool(const QString &path)> save;
};

class SaveFailureTest : public ProgramFolderTest
{
protected:
    static void SetUpTestSuite()
    {
        // The font list is read once per process: from the shipped fonts, as the other tests
        // of the process expect.
        VIni::instance()->setProgramFolder(QDir::cleanPath(sourceDataPath(QString())));
        fonts();
    }

    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        const int layer = drawing.addLayer(QStringLiteral("cut"));
        // Far out on a sheet, as the real drawings are.
        for (int i = 0; i < 20; ++i)
            drawing.addLine(29000 + i, 100, 29000 + i, 29900, layer, false);
        VGeneratorFile generator;
        ASSERT_TRUE(generator.read(sourceDataPath(QStringLiteral("machines/iso.vmg"))));
        drawing.machineGenerator = sourceDataPath(QStringLiteral("machines/iso.vmg"));
        setStandardParameters(drawing, generator);
        copySource = dir.filePath(QStringLiteral("source.txt"));
        ASSERT_TRUE(writeBytes(copySource, QByteArray(300, 'c')));
        shell.answer = true; // overwrite the copy's target
    }

    QList<Writer> writers()
    {
        return {
            { "plain bytes",
              [](const QString &path) { return VSaveFile::write(path, QByteArray(200, 'b')); } },
            { "drawing", [this](const QString &path) { return drawing.saveFile(path); } },
            { "checked drawing",
              [this](const QString &path) {
                  return drawing.saveFileChecked(path) == VDrawing::Saved;
              } },
            { "NC program",
              [this](const QString &path) { return VFileNc(path, &drawing).save(); } },
            { "generator",
              [](const QString &path) {
                  VGeneratorFile generator;
                  return generator.read(sourceDataPath(QStringLiteral("machines/iso.vmg")))
                      && generator.write(path);
              } },
            { "new generator",
              [](const QString &path) {
                  return VGeneratorFile::writeDefaultTemplate(path, QStringLiteral("mill"));
              } },
            { "file copy",
              [this](const QString &path) {
                  return copyFile(copySource, path, QStringLiteral("File"), nullptr);
              } },
            { "settings",
              [this](const QString &path) {
                  ini->setProgramFolder(QFileInfo(path).path());
                  const bool written = ini->writeIniFile();
                  ini->setProgramFolder(dir.path());
                  return written;
              } },
        };
    }

    // The name each writer gives its file.
    static QString fileName(const Writer &w)
    {
        const QString name = QLatin1String(w.name);
        if (name == QLatin1String("settings"))
            return QStringLiteral("quorrl.ini");
        if (name == QLatin1String("drawing") || name == QLatin1String("checked drawing"))
            return QStringLiteral("old.dxf");
        return QStringLiteral("old.out");
    }

    TestShell shell;
    VDrawing drawing;
    QString copySource;
};

TEST_F(SaveFailureTest, EveryWriterWorksWithRoom)
{
    for (const Writer &w : writers()) {
        SCOPED_TRACE(w.name);
        const QString path = dir.filePath(fileName(w));
        ASSERT_TRUE(writeBytes(path, OldBytes));
        EXPECT_TRUE(w.save(path));
        EXPECT_GT(readAll(path).size(), qsizetype(FileSizeLimit));
        QFile::remove(path);
    }
}

TEST_F(SaveFailureTest, AFullDiskKeepsTheOldFile)
{
    int row = 0;
    for (const Writer &w : writers()) {
        SCOPED_TRACE(w.name);
        const QString folder = dir.filePath(QStringLiteral("disk%1").arg(row++));
        SmallDisk disk(folder);
        if (!disk.mounted())
            GTEST_SKIP() << qPrintable(disk.why());
        const QString path = folder + QLatin1Char('/') + fileName(w);
        ASSERT_TRUE(writeBytes(path, OldBytes));
        ASSERT_TRUE(disk.fill());
        EXPECT_FALSE(w.save(path));
        EXPECT_EQ(readAll(path), OldBytes);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                  QStringList({ "filler", fileName(w) }));
    }
}

TEST_F(SaveFailureTest, AFileSizeLimitFailsTheSaveAndKeepsTheOldFile)
{
    for (const Writer &w : writers()) {
        SCOPED_TRACE(w.name);
        const QString folder = dir.filePath(QString::fromLatin1(w.name).replace(' ', '_'));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = folder + QLatin1Char('/') + fileName(w);
        ASSERT_TRUE(writeBytes(path, OldBytes));
        bool saved = true;
        {
            // The process ignores the signal of the limit (as the program does), so that the
            // write fails instead of ending it.
            FileSizeLimited limit(FileSizeLimit);
            ASSERT_TRUE(limit.set());
            saved = w.save(path);
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(readAll(path), OldBytes);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList(fileName(w)));
    }
}

TEST(VSaveFile, FailuresGiveTheSystemsReason)
{
    QTemporaryDir dir;
    QString reason;
    EXPECT_FALSE(VSaveFile::write(dir.filePath(QStringLiteral("missing/x")), "x", &reason));
    EXPECT_FALSE(reason.isEmpty());

    const QString path = dir.filePath(QStringLiteral("big"));
    ASSERT_TRUE(writeBytes(path, OldBytes));
    reason.clear();
    {
        FileSizeLimited limit(FileSizeLimit);
        ASSERT_TRUE(limit.set());
        EXPECT_FALSE(VSaveFile::write(path, QByteArray(100, 'x'), &reason));
    }
    EXPECT_EQ(reason, qt_error_string(EFBIG));
    EXPECT_EQ(readAll(path), OldBytes);

    // A file the caller wrote in pieces is committed the same way.
    QSaveFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("new ");
    file.write("content");
    EXPECT_TRUE(VSaveFile::commit(file, &reason));
    EXPECT_EQ(readAll(path), "new content");
    // Nothing opened: nothing committed.
    QSaveFile closed(path);
    EXPECT_FALSE(VSaveFile::commit(closed));
    EXPECT_EQ(readAll(path), "new content");
}

} // namespace
