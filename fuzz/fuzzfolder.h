// A program folder for the fuzz targets whose readers take a file name: one temporary folder
// per process, into which each input is written before the reader opens it.
#ifndef FUZZFOLDER_H
#define FUZZFOLDER_H

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

class FuzzFolder
{
public:
    // The folder of this process; created on the first call, removed at exit.
    static FuzzFolder &instance()
    {
        static FuzzFolder folder;
        return folder;
    }

    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // Replaces the file's contents with the input. A failure here is the machine's, not the
    // reader's, so it stops the run instead of fuzzing on without an input.
    void write(const QString &name, const std::uint8_t *data, std::size_t size) const
    {
        QFile file(filePath(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            std::abort();
    }

private:
    FuzzFolder()
    {
        if (!m_dir.isValid())
            std::abort();
    }

    QTemporaryDir m_dir;
};

#endif // FUZZFOLDER_H
