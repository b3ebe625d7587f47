// Loading and saving a drawing: the reader or writer is chosen by the file's extension.
// These members of the document live beside the readers and writers, so that the drawing
// core itself needs none of them.
#include "core/vdrawing.h"

#include "core/velement.h"
#include "core/vini.h"
#include "files/vfiledxf.h"
#include "files/vfilenc.h"
#include "files/vfileplt.h"
#include "files/vreadnote.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>

namespace {

// The file type: the last suffix of the name, upper-cased, so that "part.v2.dxf" is a DXF
// drawing and a folder with a point in its name decides nothing.
QString fileType(const QString &fileName)
{
    return QFileInfo(fileName).suffix().toUpper();
}

// The suffixes of each file kind, as the readers take them. NC programs: the generators
// write NGC and TAP as well as NC and CNC; D programs may call subroutines.
const char *const DrawingSuffixes[] = { "DXF" };
const char *const NcSuffixes[] = { "NC", "CNC", "NGC", "TAP", "D" };
const char *const PlotSuffixes[] = { "PLT", "HP" };

template<size_t N> QStringList listOf(const char *const (&suffixes)[N])
{
    QStringList list;
    for (const char *suffix : suffixes)
        list << QLatin1String(suffix);
    return list;
}

// A name for a new file beside path that no file has: hidden, and with the drawing suffix,
// so that the reader takes it.
QString freeNameBeside(const QString &path)
{
    const QFileInfo info(path);
    QString name;
    do {
        name = QStringLiteral("%1/.%2.%3.dxf")
                   .arg(info.absolutePath(), info.fileName())
                   .arg(QRandomGenerator::global()->generate(), 0, 36);
    } while (QFileInfo::exists(name));
    return name;
}

// Whether the drawing holds an element that a file keeps: live, not deleted, no rapid move.
bool hasElementToKeep(const QList<VElement *> &elements)
{
    for (const VElement *element : elements) {
        if (element->hasFlags(VElement::ACTIVE) && !element->hasAnyFlag(VElement::DELETED)
            && element->type != VElement::RAPID)
            return true;
    }
    return false;
}

bool hasLiveElement(const QList<VElement *> &elements)
{
    for (const VElement *element : elements) {
        if (element->hasAnyFlag(VElement::ACTIVE))
            return true;
    }
    return false;
}

} // namespace

bool VDrawing::loadFile(const QString &name, int *note)
{
    // The readers add thousands of elements; the views hear of them once, at the end.
    VQuietChanges quiet(this, true);
    const QString type = fileType(name);
    bool loaded = false;
    int said = VReadNote::None;
    QString notRead;
    if (fileSuffixes(DrawingFile).contains(type)) {
        VFileDxf file(name, this);
        loaded = file.load();
        said = file.note();
        notRead = file.passedOver();
    } else if (fileSuffixes(NcFile).contains(type)) {
        VFileNc file(name, this);
        loaded = file.load();
        said = file.note();
    } else if (fileSuffixes(PlotFile).contains(type)) {
        VFilePlt file(name, this);
        loaded = file.load();
        if (!loaded)
            said = VReadNote::whyUnreadable(name, VFileBase::MaxFileSize);
    } else {
        said = QFileInfo::exists(name) ? VReadNote::UnknownType : VReadNote::Missing;
    }
    if (loaded) {
        fileName = name;
        passedOver = notRead;
        // The file's elements are where the drawing starts: a load is no step to undo.
        clearUndoHistory();
        setModified(false);
        // An empty drawing is said as such; a file cut short says that first.
        if (said != VReadNote::CutShort && !hasLiveElement(elements))
            said = VReadNote::NoElements;
    } else if (said == VReadNote::None) {
        said = VReadNote::Unreadable;
    }
    if (note)
        *note = said;
    return loaded;
}

QStringList VDrawing::fileSuffixes(FileKind kind)
{
    switch (kind) {
    case DrawingFile:
        return listOf(DrawingSuffixes);
    case NcFile:
        return listOf(NcSuffixes);
    case PlotFile:
        return listOf(PlotSuffixes);
    }
    return {};
}

bool VDrawing::saveFile(const QString &name, QString *reason)
{
    // Only DXF is written; the program's own drawing tag and every other type write nothing.
    if (fileType(name) != QLatin1String("DXF"))
        return false;
    VFileDxf file(name, this);
    if (!file.save()) {
        if (reason)
            *reason = file.errorString();
        return false;
    }
    // The file holds what the drawing holds, nothing more.
    fileName = name;
    passedOver.clear();
    return true;
}

VDrawing::SaveCheck VDrawing::saveFileChecked(const QString &name, QString *reason)
{
    if (reason)
        reason->clear();
    if (fileType(name) != QLatin1String("DXF"))
        return NotWritten;
    // Through a link, the file it names takes the new content.
    const QFileInfo info(name);
    const QString target = info.isSymLink() && info.exists() ? info.canonicalFilePath() : name;
    const QString written = freeNameBeside(target);
    VFileDxf file(written, this);
    if (!file.save()) {
        if (reason)
            *reason = file.errorString();
        return NotWritten;
    }
    // Whole: it reads as a drawing, not cut short, and a drawing with elements gives
    // elements back.
    VDrawing check;
    int note = VReadNote::None;
    const bool loaded = check.loadFile(written, &note);
    if (!loaded || note == VReadNote::CutShort || check.outOfMemoryFlag
        || (hasElementToKeep(elements) && !check.hasElements())) {
        QFile::remove(written);
        if (reason && !loaded && note != VReadNote::None)
            *reason = VIni::instance()->getText(note);
        return NotReadBack;
    }
    if (QFileInfo::exists(target))
        QFile::setPermissions(written, QFile::permissions(target));
    // One step that replaces the old file by the complete new one.
    if (std::rename(QFile::encodeName(written).constData(), QFile::encodeName(target).constData())
        != 0) {
        const int error = errno;
        if (reason)
            *reason = qt_error_string(error);
        QFile::remove(written);
        return NotWritten;
    }
    fileName = name;
    // The file holds what the drawing holds, nothing more.
    passedOver.clear();
    setModified(false);
    return Saved;
}
