#include "files/vreadnote.h"

#include <QFileInfo>

int VReadNote::whyUnreadable(const QString &fileName, qint64 maxSize)
{
    const QFileInfo info(fileName);
    if (fileName.isEmpty() || !info.exists())
        return Missing;
    if (!info.isFile())
        return NotAFile;
    if (info.size() > maxSize)
        return TooLarge;
    if (!info.isReadable())
        return Unreadable;
    if (info.size() == 0)
        return Empty;
    return Unreadable;
}
