// Loading and saving a drawing: the reader or writer is chosen by the file's extension.
// These members of the document live beside the readers and writers, so that the drawing
// core itself needs none of them.
#include "core/vdrawing.h"

#include "core/velement.h"
#include "core/vini.h"
#include "core/vlayer.h"
#include "files/vfiledxf.h"
#include "files/vfilenc.h"
#include "files/vfileplt.h"
#include "files/vfileutil.h"
#include "files/vpassedover.h"
#include "files/vreadnote.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iterator>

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

// The kinds of element a DXF file keeps, with the entity that holds each.
constexpr struct
{
    VElement::Type type;
    const char *entity;
} KeptKinds[] = { { VElement::POINT, "POINT" },
                  { VElement::LINE, "LINE" },
                  { VElement::ARC, "ARC" },
                  { VElement::CIRCLE, "CIRCLE" },
                  { VElement::TEXT, "TEXT" } };

// Whether the drawing holds a live element of a kind that no entity of the file holds (no
// rapid move): a file of such elements alone would come back empty.
bool holdsKindWithoutEntity(const QList<VElement *> &elements)
{
    for (const VElement *element : elements) {
        if (!element->hasFlags(VElement::ACTIVE) || element->hasAnyFlag(VElement::DELETED)
            || element->type == VElement::RAPID)
            continue;
        if (std::none_of(std::begin(KeptKinds), std::end(KeptKinds),
                         [element](const auto &kind) { return kind.type == element->type; }))
            return true;
    }
    return false;
}

// How many live elements of each kind a drawing read back holds.
QHash<int, qsizetype> readCounts(const QList<VElement *> &elements)
{
    QHash<int, qsizetype> counts;
    for (const VElement *element : elements) {
        if (element->hasFlags(VElement::ACTIVE) && !element->hasAnyFlag(VElement::DELETED)
            && element->isFinite())
            ++counts[element->type];
    }
    return counts;
}

// What the file did not keep, "LINE 1, TEXT 2": each kind whose count came back other than
// the writer wrote it, with the difference; empty when every count came back.
QString notKept(const QHash<int, qsizetype> &written, const QList<VElement *> &readBack)
{
    const QHash<int, qsizetype> read = readCounts(readBack);
    QStringList kinds;
    for (const auto &kind : KeptKinds) {
        const qsizetype difference = written.value(kind.type) - read.value(kind.type);
        if (difference != 0)
            kinds << QStringLiteral("%1 %2").arg(QLatin1String(kind.entity)).arg(qAbs(difference));
    }
    return kinds.join(QStringLiteral(", "));
}

// What a save wrote nothing for, as a file holds nothing of it: "<text 880> <text 881> 4,
// <text 885> 2", each kind with its count; empty when it wrote everything.
constexpr int TextLeftOut = 880;
constexpr struct
{
    VElement::Type type;
    int text;
} LeftOutKinds[] = { { VElement::LINE, 881 },   { VElement::ARC, 882 },
                     { VElement::CIRCLE, 883 }, { VElement::TEXT, 884 },
                     { VElement::RAPID, 885 },  { VElement::RECT, 886 } };

QString leftOutText(const QHash<int, qsizetype> &leftOut)
{
    QStringList kinds;
    VIni *ini = VIni::instance();
    for (const auto &kind : LeftOutKinds) {
        if (const qsizetype count = leftOut.value(kind.type); count > 0)
            kinds << QStringLiteral("%1 %2").arg(ini->getText(kind.text)).arg(count);
    }
    if (kinds.isEmpty())
        return QString();
    return ini->getText(TextLeftOut) + u' ' + kinds.join(QStringLiteral(", "));
}

// Once the file that held what the reader passed over is written over, it is gone.
void forgetPassedOverIn(VDrawing *drawing, const QString &written)
{
    if (sameFile(written, drawing->passedOverFile)) {
        drawing->passedOver.clear();
        drawing->passedOverFile.clear();
    }
}

// Whether the writer wrote no element: the file then reads back as a drawing of none.
bool wroteNothing(const QHash<int, qsizetype> &written)
{
    return std::all_of(written.cbegin(), written.cend(), [](qsizetype count) { return count == 0; });
}

// "46 elements on 46 layers past the ... went to layer default": elements a read put on the
// fallback layer, as the drawing holds no more layers; empty when none.
QString tookInText(const QList<VLayer *> &layers)
{
    qsizetype elements = 0;
    QSet<QString> names;
    for (const VLayer *layer : layers) {
        elements += layer->tookInElements;
        names.unite(layer->tookIn);
    }
    if (elements == 0)
        return QString();
    const VIni *ini = VIni::instance();
    VPassedOver passed;
    passed.add(QStringLiteral("%1 %2 %3 %4")
                   .arg(elements)
                   .arg(ini->getText(VReadNote::ElementsOn))
                   .arg(names.size())
                   .arg(ini->getText(VReadNote::LayersPastLimit)),
               0);
    return passed.text();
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
    // Taken before the bytes are read: a change while they are read is one since.
    const VFileStamp stamp = VFileStamp::of(name);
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
        notRead = file.passedOver();
    } else if (fileSuffixes(PlotFile).contains(type)) {
        VFilePlt file(name, this);
        loaded = file.load();
        notRead = file.passedOver();
        if (!loaded)
            said = VReadNote::whyUnreadable(name, VFileBase::MaxFileSize);
    } else {
        said = QFileInfo::exists(name) ? VReadNote::UnknownType : VReadNote::Missing;
    }
    notRead = VPassedOver::joined(notRead, tookInText(layers));
    if (loaded) {
        fileName = name;
        fileStamp = stamp;
        passedOver = notRead;
        passedOverFile = notRead.isEmpty() ? QString() : name;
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
    fileName = name;
    fileStamp = VFileStamp::of(name);
    forgetPassedOverIn(this, name);
    return true;
}

VDrawing::SaveCheck VDrawing::saveFileChecked(const QString &name, QString *reason, bool leaveOut,
                                              QList<const VElement *> *notKeptElements)
{
    if (reason)
        reason->clear();
    if (notKeptElements)
        notKeptElements->clear();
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
    // An element beyond the reader's range would be lost on the next open: it is never saved
    // as if kept, and left out only when asked to.
    if (!file.notKept().isEmpty()) {
        if (notKeptElements)
            *notKeptElements = file.notKept();
        if (!leaveOut) {
            QFile::remove(written);
            return NotKept;
        }
    }
    // Whole: it reads as a drawing, not cut short, and gives back as many elements of each
    // kind as the writer wrote.
    VDrawing check;
    int note = VReadNote::None;
    const bool loaded = check.loadFile(written, &note);
    const int fault = VReadNote::readFault(check, loaded, note, wroteNothing(file.keptCounts()));
    const QString lost = fault == VReadNote::None ? notKept(file.keptCounts(), check.elements)
                                                  : QString();
    if (fault != VReadNote::None || !lost.isEmpty()
        || (holdsKindWithoutEntity(elements) && !check.hasElements())) {
        QFile::remove(written);
        if (reason)
            *reason = fault != VReadNote::None ? VIni::instance()->getText(fault) : lost;
        return NotReadBack;
    }
    // Decided before the new file takes the name.
    const bool replacesSource = sameFile(target, passedOverFile);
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
    fileStamp = VFileStamp::of(target);
    // The file that held what was passed over now holds what the drawing holds, no more.
    if (replacesSource) {
        passedOver.clear();
        passedOverFile.clear();
    }
    // What was left out is still only in the drawing.
    setModified(!file.notKept().isEmpty());
    // What the file holds nothing of is named, never dropped unsaid.
    if (reason)
        *reason = leftOutText(file.leftOutCounts());
    return Saved;
}
