// File utilities: copying, the overwrite and delete questions and the header lines of the
// program's own text files.

#include "files/vfileutil.h"

#include "core/vini.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Tests of the file helpers for copying, the overwrite and delete questions and the reading of '#'
// header lines. Each fixture test runs in a program folder with the language of the test data's
// language file loaded. The shell's answer is set before a call, and the questions it was asked
// are checked afterwards. This shows both what was asked and whether a call asked anything at all.
// The plain TEST cases read header files only and need no shell.
class FileUtilTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        // An ASSERT in the base SetUp returns only from that function, so this check keeps the
        // language copy from running in a folder that was never made.
        if (HasFatalFailure())
            return;
        // Copying the file in and then loading it is the required order: loadLanguage reads the
        // file at the path that ini names.
        ASSERT_TRUE(QFile::copy(testDataPath("fileutil/language.vlg"), ini->languageFilePath()));
        ASSERT_TRUE(ini->loadLanguage());
    }

    QString path(const QString &name) const { return dir.filePath(name); }
    // The ASSERTs here return only from this helper, but they still mark the test as failed.
    void write(const QString &name, const QByteArray &content)
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // QFile::write returns the number of bytes written, so a short write fails here rather
        // than later in a content comparison.
        ASSERT_EQ(file.write(content), content.size());
    }
    QByteArray read(const QString &name) const
    {
        QFile file(path(name));
        // A missing file reads as the "<missing>" marker, so it never compares equal to any
        // content a test expects, not even empty content.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    TestShell shell;
};

TEST_F(FileUtilTest, OverwriteQuestion)
{
    shell.answer = true;
    // The answer given to the question is what showFileMessage returns.
    EXPECT_TRUE(showFileMessage("/tmp/x.vmg", "Generator file", nullptr));
    ASSERT_EQ(shell.questions.size(), 1);
    EXPECT_EQ(shell.questions[0],
              QString("Generator file\n'/tmp/x.vmg'\nalready exists.\n"
                      "Do you want to overwrite it?\n"));
    shell.answer = false;
    EXPECT_FALSE(showFileMessage("/tmp/x.vmg", "Generator file", nullptr));

    // Nothing to ask about: no question.
    shell.answer = true;
    // Neither an empty path nor an empty kind of file asks anything; the count stays at the two
    // questions asked above.
    EXPECT_FALSE(showFileMessage(QString(), "File", nullptr));
    EXPECT_FALSE(showFileMessage("/tmp/x", QString(), nullptr));
    EXPECT_EQ(shell.questions.size(), 2);
}

TEST_F(FileUtilTest, CopyToANewFile)
{
    // The explicit length of 19 keeps the NUL byte and what follows it. CR LF, NUL and 0xFF
    // together show that the copy is byte for byte, with no text translation.
    const QByteArray content("line\r\nbinary \0\xFF end", 19);
    write("source.vmg", content);
    EXPECT_TRUE(copyFile(path("source.vmg"), path("copy.vmg"), "Generator file", nullptr));
    EXPECT_EQ(read("copy.vmg"), content);
    // The target did not exist, so nothing was asked.
    EXPECT_TRUE(shell.questions.isEmpty());
}

TEST_F(FileUtilTest, CopyOntoAnExistingFileAsksFirst)
{
    write("source.vmg", "new");
    write("target.vmg", "old");
    shell.answer = false;
    // A no leaves the existing target as it was and makes the copy report false.
    EXPECT_FALSE(copyFile(path("source.vmg"), path("target.vmg"), "Generator file", nullptr));
    EXPECT_EQ(read("target.vmg"), QByteArray("old"));
    ASSERT_EQ(shell.questions.size(), 1);
    EXPECT_TRUE(shell.questions[0].startsWith("Generator file\n'" + path("target.vmg") + "'\n"));

    shell.answer = true;
    EXPECT_TRUE(copyFile(path("source.vmg"), path("target.vmg"), "Generator file", nullptr));
    EXPECT_EQ(read("target.vmg"), QByteArray("new"));
}

TEST_F(FileUtilTest, CopyOntoItselfIsRefused)
{
    write("self.vmg", "keep me");
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    ASSERT_TRUE(QFile::link(path("self.vmg"), path("link.vmg")));
    shell.answer = true;
    // These are four names for one file: the plain path, a detour through sub/.., a "./" step and
    // a symbolic link. Each is refused without a question, and the content is kept.
    const QString sameFileNames[] = { path("self.vmg"), dir.path() + "/sub/../self.vmg",
                                      dir.path() + "/./self.vmg", path("link.vmg") };
    for (const QString &destination : sameFileNames) {
        EXPECT_FALSE(copyFile(path("self.vmg"), destination, "File", nullptr))
            << qPrintable(destination);
        EXPECT_EQ(read("self.vmg"), QByteArray("keep me")) << qPrintable(destination);
    }
    EXPECT_TRUE(shell.questions.isEmpty());
}

TEST_F(FileUtilTest, FailedCopiesReportFalse)
{
    write("source.vmg", "data");
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    shell.answer = true;
    const struct
    {
        const char *name;
        QString source;
        QString destination;
    } cases[] = {
        { "missing source", path("none.vmg"), path("out1.vmg") },
        { "source is a folder", path("folder"), path("out2.vmg") },
        { "destination folder missing", path("source.vmg"), path("missing/out.vmg") },
        { "destination is a folder", path("source.vmg"), path("folder") },
        { "empty names", QString(), QString() },
    };
    // Every case fails. The checks after the loop show that the failed copies made no output file
    // and did not replace the folder.
    for (const auto &c : cases)
        EXPECT_FALSE(copyFile(c.source, c.destination, "File", nullptr)) << c.name;
    EXPECT_FALSE(QFile::exists(path("out1.vmg")));
    EXPECT_FALSE(QFile::exists(path("out2.vmg")));
    EXPECT_TRUE(QFileInfo(path("folder")).isDir());
}

TEST_F(FileUtilTest, DeleteQuestion)
{
    write("old.vmg", "x");
    shell.answer = false;
    EXPECT_FALSE(confirmDeleteFile(path("old.vmg"), "Generator file", nullptr));
    EXPECT_TRUE(QFile::exists(path("old.vmg")));
    ASSERT_EQ(shell.questions.size(), 1);
    // Unlike the overwrite question, the delete question is one line of kind and quoted path that
    // ends in "?".
    EXPECT_EQ(shell.questions[0], "Delete Generator file\n'" + path("old.vmg") + "'?");

    shell.answer = true;
    EXPECT_TRUE(confirmDeleteFile(path("old.vmg"), "Generator file", nullptr));
    EXPECT_FALSE(QFile::exists(path("old.vmg")));
}

TEST_F(FileUtilTest, DeleteOfAMissingFileAsksNothing)
{
    shell.answer = true;
    // A missing file and an empty name both return false before any question is asked.
    EXPECT_FALSE(confirmDeleteFile(path("none.vmg"), "File", nullptr));
    EXPECT_FALSE(confirmDeleteFile(QString(), "File", nullptr));
    EXPECT_TRUE(shell.questions.isEmpty());
}

TEST_F(FileUtilTest, DeleteReportsWhetherTheFileWasRemoved)
{
    // A folder with content cannot be removed as a file: yes, but nothing removed.
    ASSERT_TRUE(QDir(dir.path()).mkdir("busy"));
    write("busy/inner.txt", "x");
    shell.answer = true;
    QString reason;
    // The reason is filled in only when removal was tried after a yes and failed.
    EXPECT_FALSE(confirmDeleteFile(path("busy"), "File", nullptr, &reason));
    EXPECT_EQ(shell.questions.size(), 1);
    EXPECT_TRUE(QFileInfo(path("busy")).isDir());
    // The system's words say why; a no says nothing.
    EXPECT_FALSE(reason.isEmpty());
    write("kept.txt", "x");
    shell.answer = false;
    reason.clear();
    EXPECT_FALSE(confirmDeleteFile(path("kept.txt"), "File", nullptr, &reason));
    EXPECT_TRUE(reason.isEmpty());
}

// Each lookup starts from "untouched", so a value that is not overwritten shows up in the
// comparison.
TEST(VFileUtil, HeaderLines)
{
    const QString file = testDataPath("fileutil/header.txt");
    const struct
    {
        const char *name;
        const char *header;
        const char *expected;
    } cases[] = {
        { "plain, CR removed", "Name", "cursive" },
        { "any case, first match wins", "NAME", "cursive" },
        { "format", "format", "VFONT" },
        { "after empty lines", "Version", "2" },
        { "empty value", "Empty", "" },
        { "empty name", "", "nameless" },
        { "blanks kept inside and behind", "Spaced", "value with blanks " },
        { "one control character removed", "Tail", "tab" },
    };
    for (const auto &c : cases) {
        QString value = "untouched";
        // 127 is the most characters copied into the value; the last call in this test shows the
        // cut.
        EXPECT_TRUE(fileGetFormatInfo(file, c.header, value, 127)) << c.name;
        EXPECT_EQ(value, QString(c.expected)) << c.name;
    }

    // Lines without '#' in front are no headers; missing names leave the value alone.
    for (const char *missing : { "Plain", "Indented", "Second", "Nothing" }) {
        QString value = "untouched";
        EXPECT_FALSE(fileGetFormatInfo(file, missing, value, 127)) << missing;
        EXPECT_EQ(value, QString("untouched")) << missing;
    }
    QString value = "untouched";
    EXPECT_FALSE(fileGetFormatInfo(testDataPath("fileutil/none.txt"), "Name", value, 127));
    EXPECT_FALSE(fileGetFormatInfo(file, QString(), value, 127));
    // A folder given as the file fails like a missing one.
    EXPECT_FALSE(fileGetFormatInfo(testDataPath("fileutil"), "Name", value, 127));
    // Every failed lookup above left the value alone.
    EXPECT_EQ(value, QString("untouched"));
    // The copy is cut to the maximum length.
    EXPECT_TRUE(fileGetFormatInfo(file, "Name", value, 3));
    EXPECT_EQ(value, QString("cur"));
}

TEST(VFileUtil, SecondHeaderWithBlanksAndColons)
{
    // "# NAME :: value" reads like "#Name:value".
    QTemporaryDir dir;
    const QString file = dir.filePath("font.vfn");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // No newline comes between the x's and "#Version:1", so that header does not start a line of
    // its own.
    out.write("# NAME :: cursive\n#Format:vfont\n" + QByteArray(1000, 'x') + "#Version:1\n");
    out.close();
    QString value;
    EXPECT_TRUE(fileGetFormatInfo(file, "Name", value, 127));
    EXPECT_EQ(value, QString("cursive"));
    // The header behind an overlong line is part of that line, not a header.
    EXPECT_FALSE(fileGetFormatInfo(file, "Version", value, 127));
}

TEST(VFileUtil, CheckFormat)
{
    const QString file = testDataPath("fileutil/header.txt");
    // The format compares without regard to case ("vfont" against "VFONT"), and an empty
    // expectation is not checked.
    EXPECT_TRUE(fileCheckFormat(file, "vfont", "2"));
    EXPECT_TRUE(fileCheckFormat(file, "VFont", QString()));
    EXPECT_TRUE(fileCheckFormat(file, QString(), "2"));
    EXPECT_FALSE(fileCheckFormat(file, "vfont", "3"));
    EXPECT_FALSE(fileCheckFormat(file, "other", "2"));
    // Nothing expected: true without opening the file.
    EXPECT_TRUE(fileCheckFormat(testDataPath("fileutil/none.txt"), QString(), QString()));
    EXPECT_FALSE(fileCheckFormat(testDataPath("fileutil/none.txt"), "vfont", QString()));
    // The language file does not carry the expected format header, so the check fails.
    EXPECT_FALSE(fileCheckFormat(testDataPath("fileutil/language.vlg"), "vfont", QString()));
}

} // namespace
