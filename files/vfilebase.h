#ifndef VFILEBASE_H
#define VFILEBASE_H

#include <QByteArray>
#include <QFile>
#include <QString>

// A whole text file in one NUL-terminated memory buffer with a read position: the base of
// the file readers and writers. After a split into lines (separator bytes become NUL) a line
// is the run of bytes from a position up to the next NUL, and the parser walks them with
// getNextLine(). Writing holds one text and writes it in one piece, atomically.
class VFileBase : public QFile
{
public:
    // Larger files are refused: nothing the program reads comes near this size, and the
    // limit keeps every position inside an int for the progress display.
    static constexpr qint64 MaxFileSize = qint64(512) * 1024 * 1024;

    explicit VFileBase(const QString &fileName = QString());
    ~VFileBase() override;

    // Sets the file name, then loadFile().
    bool load(const QString &fileName, qint64 maxLength = -1);
    // Reads the regular file named by fileName() (at most maxLength bytes, -1: all) into a
    // new buffer, skips a UTF-8 byte-order mark and removes carriage returns. False when the
    // file cannot be opened or read, is not a regular file or is larger than MaxFileSize;
    // the buffer is then left as it was.
    bool loadFile(qint64 maxLength = -1);

    // Sets the file name, then saveFile().
    bool save(const QString &fileName);
    // Writes the text up to its NUL (nothing without a buffer) through a temporary file that
    // replaces the target only when every byte was written.
    bool saveFile();

    // Replaces the buffer with a copy of the text; a null text leaves the buffer unchanged.
    void setBuffer(const char *text);
    void setBuffer(const QByteArray &text);
    // Takes the bytes as loadFile() takes a file's contents: without a byte-order mark and
    // carriage returns.
    void setFileText(const QByteArray &bytes);
    void freeBuffer();
    // Forgets the text: releases the buffer, closes the file and sets position and length
    // to 0. (QIODevice::reset() keeps its own meaning: back to the start of an open device.)
    void discard();
    void rewind() { m_position = 0; }
    // Moves the read position; a value at or beyond the length changes nothing.
    void setPosition(qint64 position);

    qint64 position() const { return m_position; }
    qint64 length() const { return m_length; }
    bool hasBuffer() const { return !m_buffer.isNull(); }
    // The text (null without a buffer); its bytes [0, length()) followed by a NUL.
    const char *buffer() const { return m_buffer.isNull() ? nullptr : m_buffer.constData(); }

    // Removes the UTF-8 byte-order mark at the start, if any.
    void skipByteOrderMark();
    // Removes carriage returns. A CR that pairs with a neighbouring LF (CR LF or LF CR) goes;
    // a lone CR is an old-style line end and becomes LF, so CR-only files keep their lines.
    void removeCR();
    // Every byte equal to one of the given characters becomes NUL (pass 0 for unused slots).
    void splitLines(char c1, char c2 = 0, char c3 = 0, char c4 = 0);
    // Blanks (NUL) every byte from a start character through the next end character.
    void clearBetween(char start, char end);
    // Replaces every control byte (0..31) with the character.
    void replaceControlChars(char replacement);

    // The line at the read position, or null at the end; advances past the line and the
    // separators and control bytes (0..31) after it, so empty lines never come back.
    const char *getNextLine();
    // Reads lines until one equals the text; false (position at the end) when none does.
    bool findLine(const char *text);

protected:
    // Makes the buffer writable and returns its text.
    char *data();

    // Takes the text over without copying it: without a byte-order mark, and without
    // carriage returns when it may hold any.
    void takeText(QByteArray &&bytes, bool mayHaveCR);

    QByteArray m_buffer;
    qint64 m_position = 0;
    qint64 m_length = 0;
};

#endif // VFILEBASE_H
