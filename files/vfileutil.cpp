/*
 * Copies, overwrites and deletes files only after a yes/no question through the shell, and reads
 * "# name: value" header lines from the program's text files. The question words come from the
 * settings' language texts by number. copyFile asks through showFileMessage only when the
 * destination exists, then streams the source in chunks into a QSaveFile, so the destination
 * changes only when the copy is committed. fileCheckFormat builds on fileGetFormatInfo, which
 * scans the file line by line and splits each line with splitHeaderLine.
 */
#include "files/vfileutil.h"

#include "core/vini.h"
#include "core/vsavefile.h"
#include "core/vshell.h"
#include "core/vstring.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Language texts of the questions.
constexpr int TextYes = 168;
constexpr int TextNo = 169;
constexpr int TextAlreadyExists = 176;
constexpr int TextOverwrite = 177;
constexpr int TextDelete = 178;

// Header lines are short: longer lines are cut, and each part is cut to this length.
constexpr qsizetype HeaderLineLength = 127;
constexpr qsizetype HeaderPartLength = 127;
// Reading 64 KiB at a time keeps memory use fixed, however large the source is.
constexpr qint64 CopyChunkSize = 64 * 1024;

QString text(int n)
{
    return VIni::instance()->getText(n);
}

} // namespace

bool sameFile(const QString &a, const QString &b)
{
    // A missing file has an empty canonical path, so a missing first name never matches, not even
    // when the second is missing too.
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

bool showFileMessage(const QString &fileName, const QString &message, QWidget *parent)
{
    // Only null strings are refused; an empty but non-null name or message still asks.
    if (fileName.isNull() || message.isNull())
        return false;
    // The question is the message, the quoted name and the two language texts, each on its own
    // line.
    const QString question
        = QStringLiteral("%1\n'%2'\n%3\n%4\n")
              .arg(message, fileName, text(TextAlreadyExists), text(TextOverwrite));
    return VShell::instance()->askYesNo(question, text(TextYes), text(TextNo), parent);
}

bool copyFile(const QString &source, const QString &destination, const QString &message,
              QWidget *parent)
{
    if (source.isEmpty() || destination.isEmpty())
        return false;
    // Copying a file onto itself would empty it.
    if (sameFile(source, destination))
        return false;
    // The question comes before the source is checked, so a yes can still end in false for a
    // source that is not a regular file.
    if (QFileInfo::exists(destination) && !showFileMessage(destination, message, parent))
        return false;
    // Only regular files: a device or pipe might never end.
    if (!QFileInfo(source).isFile())
        return false;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(CopyChunkSize);
        // A short or empty read without an error writes what came and lets atEnd decide.
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            out.cancelWriting();
            return false;
        }
        if (out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return false;
        }
    }
    // A read can return its last data and set the error at the same time; this catches it after
    // the loop.
    if (in.error() != QFileDevice::NoError) {
        out.cancelWriting();
        return false;
    }
    return VSaveFile::commit(out);
}

bool confirmDeleteFile(const QString &fileName, const QString &objectWord, QWidget *parent,
                       QString *reason)
{
    if (fileName.isNull() || objectWord.isNull() || !QFileInfo::exists(fileName))
        return false;
    const QString question
        = QStringLiteral("%1 %2\n'%3'?").arg(text(TextDelete), objectWord, fileName);
    if (!VShell::instance()->askYesNo(question, text(TextYes), text(TextNo), parent))
        return false;
    QFile file(fileName);
    // The reason is set only here: on a no or on refused arguments it stays as the caller left it.
    if (file.remove())
        return true;
    if (reason)
        *reason = file.errorString();
    return false;
}

namespace {

// Splits a header line "#" blanks name separator(blanks and ':') value. False when the line
// is not a header line.
bool splitHeaderLine(const QString &line, QString &name, QString &value)
{
    if (!line.startsWith(QLatin1Char('#')))
        return false;
    // For "#  Format: Vantrel Font" the blanks are passed, the name "Format" runs to the ':', and
    // the ':' and blank after it are passed, leaving the value "Vantrel Font". "#: x" gives an
    // empty name.
    qsizetype pos = 1;
    while (pos < line.size() && line.at(pos) == QLatin1Char(' '))
        ++pos;
    const qsizetype nameStart = pos;
    while (pos < line.size() && line.at(pos) != QLatin1Char(':')
           && line.at(pos) != QLatin1Char(' '))
        ++pos;
    name = line.mid(nameStart, qMin(pos - nameStart, HeaderPartLength));
    while (pos < line.size()
           && (line.at(pos) == QLatin1Char(' ') || line.at(pos) == QLatin1Char(':')))
        ++pos;
    value = line.mid(pos, HeaderPartLength);
    // A control character at the end (the CR of a CR LF line end) is not part of the value;
    // an empty value has none.
    if (!value.isEmpty() && value.back().unicode() < 32)
        value.chop(1);
    return true;
}

} // namespace

bool fileGetFormatInfo(const QString &fileName, const QString &headerName, QString &value,
                       int maxLength)
{
    if (fileName.isNull() || headerName.isNull() || !QFileInfo(fileName).isFile())
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray raw;
    // The first header with that name decides; later duplicates are never read.
    while (readTextLine(file, raw, HeaderLineLength)) {
        QString name, found;
        if (!splitHeaderLine(QString::fromLatin1(raw), name, found))
            continue;
        if (name.compare(headerName, Qt::CaseInsensitive) == 0) {
            // A negative maxLength is treated as zero, giving an empty value but still true.
            value = found.left(qMax(0, maxLength));
            return true;
        }
    }
    return false;
}

namespace {

// Length of the header buffers of the format check.
constexpr int FormatValueLength = 127;

bool headerMatches(const QString &fileName, const QString &headerName, const QString &expected)
{
    QString value;
    return fileGetFormatInfo(fileName, headerName, value, FormatValueLength)
        && value.compare(expected, Qt::CaseInsensitive) == 0;
}

} // namespace

bool fileCheckFormat(const QString &fileName, const QString &format, const QString &version)
{
    // Both checks always run; with both expected values null the result is true and the file is
    // not opened.
    bool result = true;
    if (!format.isNull() && !headerMatches(fileName, QStringLiteral("Format"), format))
        result = false;
    if (!version.isNull() && !headerMatches(fileName, QStringLiteral("Version"), version))
        result = false;
    return result;
}
