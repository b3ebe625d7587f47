#ifndef VFILEUTIL_H
#define VFILEUTIL_H

#include <QString>

class QWidget;

// Copies source to destination. An existing destination is overwritten only when the user
// agrees (the question starts with message). Refuses to copy a file onto itself; true only
// when every byte was written (a failed copy keeps the previous destination).
bool copyFile(const QString &source, const QString &destination, const QString &message,
              QWidget *parent);

// Asks whether the existing file may be overwritten; false without asking for a null name or
// message.
bool showFileMessage(const QString &fileName, const QString &message, QWidget *parent);
// Whether both names lead to one existing file (links and ".." resolved).
bool sameFile(const QString &a, const QString &b);

// Asks whether the file may be deleted ("Delete <objectWord> '<file>'?") and removes it on
// yes. True only when the file was removed; a null argument or a missing file asks nothing.
// When the removal itself fails, reason gets the system's words (it stays empty on a no).
bool confirmDeleteFile(const QString &fileName, const QString &objectWord, QWidget *parent,
                       QString *reason = nullptr);

// True when the file's "Format" and "Version" headers match the expected values (compared
// without regard to case); a null expected value is not checked.
bool fileCheckFormat(const QString &fileName, const QString &format, const QString &version);

// Reads the header line "# name: value" of the program's own text files. When a header of
// that name (any case) is found, value gets its first maxLength characters and the result is
// true; otherwise value is left untouched.
bool fileGetFormatInfo(const QString &fileName, const QString &headerName, QString &value,
                       int maxLength);

#endif // VFILEUTIL_H
