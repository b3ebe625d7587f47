#include "core/vsavefile.h"

#include <QSaveFile>

#include <cerrno>
#include <unistd.h>

namespace {

bool fail(QSaveFile &file, QString *reason, const QString &why)
{
    if (reason)
        *reason = why;
    file.cancelWriting();
    return false;
}

} // namespace

bool VSaveFile::write(const QString &path, QByteArrayView bytes, QString *reason)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (reason)
            *reason = file.errorString();
        return false;
    }
    if (!bytes.isEmpty() && file.write(bytes.data(), bytes.size()) != bytes.size())
        return fail(file, reason, file.errorString());
    return commit(file, reason);
}

bool VSaveFile::commit(QSaveFile &file, QString *reason)
{
    if (!file.isOpen())
        return fail(file, reason, file.errorString());
    // The toolkit's commit() puts the temporary file in place even when the last write of its
    // buffer failed (a full disk shows only then), which leaves an empty or cut file where the
    // old one was: the buffer is written and checked first.
    // A write cut short (a file-size limit) gives no reason; the next one gives the system's.
    const bool flushed = file.error() == QFileDevice::NoError && (file.flush() || file.flush());
    if (!flushed || file.error() != QFileDevice::NoError)
        return fail(file, reason, file.errorString());
    // Some file systems report a full disk only when the data goes to the disk.
    if (::fsync(file.handle()) != 0) {
        const int error = errno;
        if (error != EINVAL && error != EROFS)
            return fail(file, reason, qt_error_string(error));
    }
    if (!file.commit() || file.error() != QFileDevice::NoError) {
        if (reason)
            *reason = file.errorString();
        return false;
    }
    return true;
}
