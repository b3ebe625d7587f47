/*
 * Checks a text reader that keeps a file's bytes in one buffer apart from its device position.
 * load reads a file into the buffer, turning every kind of line end into LF and dropping a leading
 * byte-order mark; it fails without touching the buffer held before. splitLines, clearBetween and
 * replaceControlChars then rework the buffer in place, and after rewind, getNextLine and findLine
 * walk it line by line until a null pointer marks the end. save writes the buffer out, and discard
 * drops it. The device calls open, read and reset move only the file position and leave the buffer
 * and its line position alone.
 */
#include "files/vfilebase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class VFileBaseTest : public ::testing::Test
{
protected:
    // f is not closed explicitly: its destructor closes and flushes it when the function returns,
    // before the caller loads the path.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // Every line getNextLine gives after a split at LF.
    static QList<QByteArray> lines(VFileBase &file)
    {
        file.splitLines('\n');
        file.rewind();
        QList<QByteArray> result;
        // Each line is copied into a QByteArray, because the pointer getNextLine returns points
        // into the buffer.
        while (const char *line = file.getNextLine())
            result << QByteArray(line);
        return result;
    }

    QTemporaryDir dir;
};

TEST_F(VFileBaseTest, LineEndsOfEveryKindReadAlike)
{
    // All six inputs, including a trailing CR, the order LF CR and a leading byte-order mark, must
    // give the same three lines. A final line end adds no empty line.
    const QList<QByteArray> expected { "first", "second", "third" };
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        { "LF", "first\nsecond\nthird\n" },
        { "CR LF", "first\r\nsecond\r\nthird\r\n" },
        { "CR LF, last byte CR", "first\r\nsecond\r\nthird\r" },
        { "LF CR", "first\n\rsecond\n\rthird" },
        { "CR only", "first\rsecond\rthird\r" },
        { "byte-order mark",
          "\xEF\xBB\xBF"
          "first\nsecond\nthird" },
    };
    for (const auto &c : cases) {
        VFileBase file;
        ASSERT_TRUE(file.load(write("f.txt", c.bytes))) << c.name;
        EXPECT_EQ(lines(file), expected) << c.name;
    }
}

TEST_F(VFileBaseTest, RemovingCarriageReturnsShortensTheLength)
{
    VFileBase file;
    ASSERT_TRUE(file.load(write("crlf.txt", "ab\r\ncd\r\n")));
    // Eight bytes lose their two CRs, leaving 6.
    EXPECT_EQ(file.length(), 6);
    EXPECT_EQ(QByteArray(file.buffer()), QByteArray("ab\ncd\n"));
    // Text files written on Windows with an empty line keep it.
    ASSERT_TRUE(file.load(write("blank.txt", "a\r\n\r\nb")));
    // The blank line survives in the buffer; empty lines are skipped only when lines are read.
    EXPECT_EQ(QByteArray(file.buffer()), QByteArray("a\n\nb"));
    // A large file is read in pieces: a single line end far into it, or one split between
    // two pieces, is still found.
    for (const qsizetype at : { qsizetype(700000), qsizetype(256 * 1024 - 1) }) {
        QByteArray large(1024 * 1024, 'x');
        large[at] = '\r';
        large[at + 1] = '\n';
        ASSERT_TRUE(file.load(write("large.txt", large))) << at;
        // Removing the one CR shortens the text by one byte and shifts the LF into the CR's place
        // at index at.
        EXPECT_EQ(file.length(), large.size() - 1) << at;
        EXPECT_EQ(QByteArray(file.buffer()).indexOf('\r'), -1) << at;
        EXPECT_EQ(file.buffer()[at], '\n') << at;
    }
}

TEST_F(VFileBaseTest, EmptyFileLoadsWithoutLines)
{
    VFileBase file;
    ASSERT_TRUE(file.load(write("empty.txt", QByteArray())));
    // An empty file still yields a buffer, unlike after discard(), but one of length 0 with no
    // lines.
    EXPECT_TRUE(file.hasBuffer());
    EXPECT_EQ(file.length(), 0);
    EXPECT_EQ(file.getNextLine(), nullptr);
}

TEST_F(VFileBaseTest, BlankLinesAreSkippedButSpacesAreALine)
{
    VFileBase file;
    ASSERT_TRUE(file.load(write("b.txt", "one\n\n\n   \ntwo\n")));
    // The two empty lines are skipped, while a line of three spaces is returned.
    EXPECT_EQ(lines(file), (QList<QByteArray> { "one", "   ", "two" }));
}

TEST_F(VFileBaseTest, LinesMayStartWithLatin1Letters)
{
    VFileBase file;
    // A control byte before a line is skipped, a letter is not.
    ASSERT_TRUE(file.load(write("l.txt",
                                "x\n\xE4nderung\n\x01\xFC"
                                "ber\n")));
    // The 0x01 byte in front of the third line is dropped, while bytes above 0x7F at a line start
    // are kept.
    EXPECT_EQ(lines(file),
              (QList<QByteArray> { "x", "\xE4nderung",
                                   "\xFC"
                                   "ber" }));
}

TEST_F(VFileBaseTest, ReplaceControlCharsKeepsLatin1Letters)
{
    VFileBase file;
    file.setBuffer("a\tb\x01\xE9");
    file.replaceControlChars(' ');
    // The tab and 0x01 become spaces, while 0xE9 stays.
    EXPECT_EQ(QByteArray(file.buffer()), QByteArray("a b \xE9"));
}

TEST_F(VFileBaseTest, SetPositionIgnoresValuesAtOrBeyondTheLength)
{
    VFileBase file;
    file.setBuffer("abcdef");
    // Only 0 to length - 1 are accepted. For "abcdef", 6, 100 and -1 are all ignored, so the
    // position stays 3.
    file.setPosition(3);
    EXPECT_EQ(file.position(), 3);
    file.setPosition(6);
    EXPECT_EQ(file.position(), 3);
    file.setPosition(100);
    EXPECT_EQ(file.position(), 3);
    file.setPosition(-1);
    EXPECT_EQ(file.position(), 3);
}

// A file that starts with a line end starts with an empty line; the line after it is whole.
TEST_F(VFileBaseTest, EmptyFirstLineKeepsTheNext)
{
    VFileBase file;
    file.setBuffer("\nG1 X5\n\nG1 X10\n");
    // Only an empty line at the very start is returned; the later empty line is skipped. A leading
    // NUL acts as a line end, just as a leading LF does.
    EXPECT_EQ(lines(file), (QList<QByteArray> { "", "G1 X5", "G1 X10" }));
    file.setBuffer(QByteArray("\0a", 2));
    file.rewind();
    EXPECT_STREQ(file.getNextLine(), "");
    EXPECT_STREQ(file.getNextLine(), "a");
    EXPECT_EQ(file.getNextLine(), nullptr);
}

TEST_F(VFileBaseTest, SplitLinesAtSeveralCharacters)
{
    VFileBase file;
    file.setBuffer("PU;PD1,2:");
    // All four characters act as line ends. The trailing ':' leaves no empty line.
    file.splitLines('\n', '\r', ';', ':');
    file.rewind();
    EXPECT_STREQ(file.getNextLine(), "PU");
    EXPECT_STREQ(file.getNextLine(), "PD1,2");
    EXPECT_EQ(file.getNextLine(), nullptr);
}

TEST_F(VFileBaseTest, ClearBetweenBlanksAComment)
{
    VFileBase file;
    file.setBuffer("G1 (cut) X1");
    file.clearBetween('(', ')');
    file.rewind();
    // The bracket and its contents turn into a line break, so the text around it comes back as two
    // lines.
    EXPECT_STREQ(file.getNextLine(), "G1 ");
    EXPECT_STREQ(file.getNextLine(), " X1");
    EXPECT_EQ(file.getNextLine(), nullptr);

    // A start without an end blanks the rest, across lines.
    file.setBuffer("A\nB(x\nC\n");
    file.splitLines('\n');
    file.clearBetween('(', ')');
    file.rewind();
    EXPECT_STREQ(file.getNextLine(), "A");
    EXPECT_STREQ(file.getNextLine(), "B");
    EXPECT_EQ(file.getNextLine(), nullptr);
}

TEST_F(VFileBaseTest, FindLineStopsBehindTheMatch)
{
    VFileBase file;
    file.setBuffer("a\nVERTEX\nb\n");
    file.splitLines('\n');
    file.rewind();
    // Only a whole line matches: "VERTEXX" does not match "VERTEX". A failed search leaves the
    // reader at the end.
    EXPECT_TRUE(file.findLine("VERTEX"));
    EXPECT_STREQ(file.getNextLine(), "b");
    file.rewind();
    EXPECT_FALSE(file.findLine("VERTEXX"));
    EXPECT_EQ(file.getNextLine(), nullptr);
}

TEST_F(VFileBaseTest, MaximumLengthReadsAPrefix)
{
    VFileBase file;
    // The second argument caps the number of bytes read: 4 keeps "0123".
    ASSERT_TRUE(file.load(write("m.txt", "0123456789"), 4));
    EXPECT_EQ(QByteArray(file.buffer()), QByteArray("0123"));
}

TEST_F(VFileBaseTest, UnreadableInputsFailAndKeepTheBuffer)
{
    const QString tooLarge = dir.filePath("large.bin");
    {
        QFile f(tooLarge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Sparse: takes no disk space.
        ASSERT_TRUE(f.resize(VFileBase::MaxFileSize + 1));
    }
    const struct
    {
        const char *name;
        QString path;
    } cases[] = {
        { "missing file", dir.filePath("missing.txt") },
        { "folder", dir.path() },
        { "device", QStringLiteral("/dev/zero") },
        { "larger than the limit", tooLarge },
        { "no name", QString() },
    };
    // Each kind of failure must leave the buffer loaded before it, "kept", as it was.
    for (const auto &c : cases) {
        VFileBase file;
        file.setBuffer("kept");
        EXPECT_FALSE(file.load(c.path)) << c.name;
        EXPECT_STREQ(file.buffer(), "kept") << c.name;
    }
}

TEST_F(VFileBaseTest, SaveWritesTheTextUpToItsEnd)
{
    // The old contents are longer than the new text, so any tail left behind would show in the
    // read-back.
    const QString path = write("out.txt", "old contents");
    VFileBase file;
    file.setBuffer("new\ntext");
    ASSERT_TRUE(file.save(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("new\ntext"));

    VFileBase empty;
    // An object that never had a buffer still saves, writing a file of zero bytes.
    ASSERT_TRUE(empty.save(dir.filePath("empty.txt")));
    EXPECT_EQ(QFileInfo(dir.filePath("empty.txt")).size(), 0);
}

TEST_F(VFileBaseTest, FailedSaveKeepsThePreviousFile)
{
    VFileBase file;
    file.setBuffer("text");
    EXPECT_FALSE(file.save(dir.filePath("no/such/folder/out.txt")));
    // A folder in the way of the target cannot be replaced.
    QDir(dir.path()).mkdir("taken");
    write("taken/keep.txt", "keep");
    // Saving onto an existing folder fails, and the file inside the folder survives.
    EXPECT_FALSE(file.save(dir.filePath("taken")));
    EXPECT_TRUE(QFileInfo(dir.filePath("taken/keep.txt")).exists());
}

TEST_F(VFileBaseTest, DiscardReleasesEverything)
{
    VFileBase file;
    file.setBuffer("abc\ndef");
    file.setPosition(2);
    file.discard();
    // discard() clears the buffer, the position and the length together.
    EXPECT_FALSE(file.hasBuffer());
    EXPECT_EQ(file.position(), 0);
    EXPECT_EQ(file.length(), 0);
    EXPECT_EQ(file.getNextLine(), nullptr);
}

TEST_F(VFileBaseTest, DeviceResetKeepsTheText)
{
    // reset() is the device's own: back to the start of the open file, the text untouched.
    write("device.txt", "0123456789");
    // The object is both the text buffer and a device opened on the given path. Reading and
    // reset() move only the device position (pos), never the text position or length.
    VFileBase file(dir.filePath("device.txt"));
    file.setBuffer("abc\ndef");
    file.setPosition(4);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.read(3), QByteArray("012"));
    EXPECT_TRUE(file.reset());
    EXPECT_EQ(file.pos(), 0);
    EXPECT_EQ(file.read(2), QByteArray("01"));
    EXPECT_TRUE(file.hasBuffer());
    EXPECT_EQ(file.position(), 4);
    EXPECT_EQ(file.length(), 7);
}

} // namespace
