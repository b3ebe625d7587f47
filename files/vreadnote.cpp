/*
 * Maps what is known of a file and of a finished read onto the note numbers of VReadNote:
 * whyUnreadable explains a failed whole-file load, readFault judges a read that ran.
 */
#include "files/vreadnote.h"

#include "core/vdrawing.h"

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
    // An existing, readable, non-empty file within the size limit leaves no known reason.
    return Unreadable;
}

int VReadNote::readFault(const VDrawing &read, bool loaded, int note, bool mayBeEmpty)
{
    // A failed load keeps the reader's own note; only a note-less failure becomes Unreadable.
    if (!loaded)
        return note != None ? note : Unreadable;
    // A file written anew by another program reads cut short until its writer is done.
    if (note == CutShort)
        return EndsEarly;
    if (note == BlocksCutShort)
        return TooManyElements;
    // Cut-short notes are checked first, so they win over the memory flag.
    if (read.outOfMemoryFlag)
        return OutOfMemory;
    if (note == NoElements && !mayBeEmpty)
        return HoldsNothing;
    return None;
}
