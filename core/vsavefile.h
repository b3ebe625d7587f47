#ifndef VSAVEFILE_H
#define VSAVEFILE_H

#include <QByteArrayView>
#include <QString>

class QSaveFile;

// Replaces a file only by a complete new one. The bytes go to a temporary file beside it,
// which takes the old file's place only when every byte has reached the disk; on any failure
// the old file stays as it was and the temporary file is removed.
class VSaveFile
{
public:
    // The whole new content of path. False, with the system's reason in *reason, when the file
    // could not be opened, written or put in place.
    static bool write(const QString &path, QByteArrayView bytes, QString *reason = nullptr);
    // Ends a QSaveFile that the caller opened and wrote: false, with the reason, when any
    // write failed, including the last one of its buffer.
    static bool commit(QSaveFile &file, QString *reason = nullptr);
};

#endif // VSAVEFILE_H
