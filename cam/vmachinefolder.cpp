/*
 * Lists the machine generator files ("*.vmg") of the folder VIni names as lower-case keys, finds a
 * key's file again, and checks whether a path lies directly in that folder. generatorNames and
 * generatorPath both read the folder through generatorFiles, whose flag tells whether the folder
 * could be read; generatorKey turns each file name into the key that generatorNames lists.
 */
#include "cam/vmachinefolder.h"

#include "core/vini.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// The plain generator files of the machines folder; name filters of QDir ignore case.
QFileInfoList generatorFiles(bool *readable)
{
    QDir folder(VIni::instance()->machinesFolder());
    *readable = folder.exists() && folder.isReadable();
    // A missing or unreadable folder gives no files; generatorNames then returns false, while
    // generatorPath falls back to VIni.
    if (!*readable)
        return {};
    // NoSort leaves the order to generatorNames. The Readable filter drops files that cannot be
    // read.
    return folder.entryInfoList({ QStringLiteral("*.vmg") }, QDir::Files | QDir::Readable,
                                QDir::NoSort);
}

} // namespace

bool VMachineFolder::generatorNames(QStringList *names)
{
    bool readable = false;
    QFileInfoList files = generatorFiles(&readable);
    if (!readable)
        return false;
    // Whole file names are compared by character code, so "ISO.vmg" (code 73) comes before
    // "iso.vmg" (code 105).
    std::sort(files.begin(), files.end(), [](const QFileInfo &a, const QFileInfo &b) {
        return QString::compare(a.fileName(), b.fileName(), Qt::CaseSensitive) < 0;
    });
    for (const QFileInfo &file : std::as_const(files))
        names->append(generatorKey(file.fileName()));
    return true;
}

QString VMachineFolder::generatorPath(const QString &name)
{
    if (name.isEmpty())
        return QString();
    const QString wanted = name + QStringLiteral(".vmg");
    bool readable = false;
    // The flag is not checked: an unreadable folder gives an empty list, and both passes fall
    // through to VIni.
    const QFileInfoList files = generatorFiles(&readable);
    // The exact spelling wins over one that differs in case.
    for (const QFileInfo &file : files) {
        if (file.fileName() == wanted)
            return file.filePath();
    }
    for (const QFileInfo &file : files) {
        if (file.fileName().compare(wanted, Qt::CaseInsensitive) == 0)
            return file.filePath();
    }
    return VIni::instance()->getMachineGeneratorPath(name);
}

QString VMachineFolder::generatorKey(const QString &nameOrPath)
{
    // lastIndexOf gives -1 when there is no '/', so mid(0) keeps the whole text. For
    // "m/ISO.v2.VMG": "ISO.v2.VMG", then "ISO", then "iso".
    QString key = nameOrPath.mid(nameOrPath.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype point = key.indexOf(QLatin1Char('.'));
    if (point >= 0)
        key.truncate(point);
    return key.toLower();
}

bool VMachineFolder::isPlainInFolder(const QString &path)
{
    const QFileInfo info(path);
    // canonicalFilePath is empty for a folder that does not exist, which refuses every path. The
    // parent is resolved the same way, so "." or ".." segments do not matter. A path that does not
    // exist yet is allowed, so a new file may be created there.
    const QString folder = QFileInfo(VIni::instance()->machinesFolder()).canonicalFilePath();
    return !folder.isEmpty() && !info.isSymLink() && (!info.exists() || info.isFile())
        && QFileInfo(info.absolutePath()).canonicalFilePath() == folder;
}
