#include "files/vfilenc.h"

#include "core/velement.h"
#include "core/vdrawing.h"
#include "core/vini.h"
#include "core/vmath.h"
#include "core/vsavefile.h"
#include "core/vshell.h"
#include "files/vdecimal.h"
#include "files/vgeneratorformat.h"

#include <QFileInfo>
#include <QStringList>

#include <cmath>
#include <string_view>

namespace {

// Calls of the progress display that move the bar once.
constexpr int ProgressInterval = 200;

} // namespace

VFileNc::VFileNc(const QString &fileName, VDrawing *graphic)
    : VFileBase(fileName)
    , graphic(graphic)
    , sorter(graphic)
    , m_lastWritten(std::make_unique<VElement>())
    , m_contourFirst(std::make_unique<VElement>())
{
    standardOrders.fill(-1);
    if (!fileName.isNull() && graphic) {
        // Everything after the first point of the name, so "part.nc.bak" keeps "NC.BAK".
        const QString name = QFileInfo(fileName).fileName();
        const qsizetype point = name.indexOf(QLatin1Char('.'));
        graphic->extension = point < 0 ? QString() : name.mid(point + 1).toUpper();
    }
}

VFileNc::~VFileNc() = default;

bool VFileNc::sort()
{
    clearError();
    sorter.setGraphic(graphic);
    if (sorter.sort())
        return true;
    fail(TextSortFailed);
    return false;
}

namespace {

// The text a generator field stands for: its own, or the value of the parameter it names.
QString fieldText(const VDrawing &g, const QString &field)
{
    if (field.size() < 2 || field.at(0) != QLatin1Char('$'))
        return field;
    const qsizetype position = g.parameterString.indexOf(field.at(1));
    if (position < 0 || position >= VDrawing::ParameterCount)
        return field;
    return g.getParameter(int(position));
}

} // namespace

bool VFileNc::checkGeneratorValues()
{
    // The rules the generator editor applies on OK, so that what it saves is written; an
    // empty field takes the default.
    const QString *const fields[] = { &graphic->startNumber,  &graphic->numberStep,
                                      &graphic->maxArcAngle,  &graphic->maxArcLength,
                                      &graphic->tolerance,    &graphic->factor };
    const QList<QByteArray> &keys = VGeneratorFormat::checkedKeys();
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QString &field = *fields[i];
        if (field.trimmed().isEmpty())
            continue;
        // A parameter without a value leaves the field without one as well.
        const QString value = fieldText(*graphic, field);
        if (value.trimmed().isEmpty()
            || VGeneratorFormat::checkValue(keys.at(i), value) != VGeneratorFormat::ValueUsable) {
            QString detail = QLatin1String(keys.at(i)) + QStringLiteral(" = ") + field;
            if (field.startsWith(QLatin1Char('$')))
                detail += QStringLiteral(" (") + value + ')';
            fail(TextValueOutOfRange, detail);
            return false;
        }
    }
    return true;
}

bool VFileNc::getCenterLine(const VElement *element, VElement *line)
{
    sorter.setGraphic(graphic);
    if (!sorter.getCenterLine(element, line))
        return false;
    // A centre on the element's own way from its start (a line cut there and back, say) would
    // lead in along the element: it is entered at its start instead.
    const double ux = double(line->x2) - line->x1;
    const double uy = double(line->y2) - line->y1;
    const auto [dx, dy] = senseAt(element, false);
    const double length = std::hypot(dx, dy);
    const double across = length > 0 ? std::fabs(ux * dy - uy * dx) / length : 0.0;
    return !(ux * dx + uy * dy < 0 && across < std::max(graphic->getTolerance(), VTolerance));
}

void VFileNc::resetWriterState()
{
    lineNumber = graphic ? graphic->getStartNumber() : 10;
    lastX = NoPositionX;
    lastY = NoPositionY;
    contourStartX = lastX;
    contourStartY = lastY;
    lastType = VElement::NOTYPE;
    currentLayer = NoLayer;
    m_hasLastWritten = false;
    m_hasContourFirst = false;
    m_contourElements = 0;
    m_uncut.fill(0);
    m_tooSmall.fill(0);
    m_shortLines.clear();
    setUpMachine();
    m_machine.clearPosition();
}

QString VFileNc::noteString() const
{
    // The kinds by the language's own plural names: points, lines, arcs, circles, rapid marks,
    // rectangles.
    static constexpr int kindTexts[] = { 12, 13, 14, 15, 885, 886 };
    QStringList counts;
    for (size_t kind = 0; kind < m_uncut.size(); ++kind) {
        if (m_uncut[kind] > 0)
            counts << QStringLiteral("%1 %2").arg(VIni::instance()->getText(kindTexts[kind]))
                                             .arg(m_uncut[kind]);
    }
    QStringList notes;
    if (!counts.isEmpty())
        notes << VIni::instance()->getText(TextNotCut) + QStringLiteral(": ")
                + counts.join(QStringLiteral(", "));
    // Arcs and circles, by the same plural names.
    QStringList small;
    for (size_t kind = 0; kind < m_tooSmall.size(); ++kind) {
        if (m_tooSmall[kind] > 0)
            small << QStringLiteral("%1 %2").arg(VIni::instance()->getText(kindTexts[kind + 2]))
                                            .arg(m_tooSmall[kind]);
    }
    if (!small.isEmpty())
        notes << VIni::instance()->getText(TextTooSmall) + QStringLiteral(": ")
                + small.join(QStringLiteral(", "));
    return notes.join(QStringLiteral(". "));
}

const VElement *VFileNc::asCut(const VElement *element, VElement &hole)
{
    // A hole an NC program drilled is kept as its mark; it is the point a DXF save makes of it.
    if (element->type != VElement::RAPID || !element->hasFlags(VElement::HOLE))
        return element;
    hole.setPoint(element->x1, element->y1, element->layer);
    return &hole;
}

void VFileNc::writeText(QByteArray &out, const VElement *text)
{
    // Texts are machined as their strokes, laid out in a scratch document.
    VDrawing strokes;
    strokes.textToElements(text);
    for (const VElement *stroke : std::as_const(strokes.elements)) {
        countUncut(stroke);
        out += getElementCode(stroke);
    }
}

bool VFileNc::firstElement(VElement &first, const VElement **listed)
{
    for (const VElement *listedElement : std::as_const(graphic->elements)) {
        if (!listedElement->hasFlags(VElement::VISIBLE))
            continue;
        VElement hole;
        const VElement *element = asCut(listedElement, hole);
        if (element->type == VElement::TEXT) {
            // A text's insertion point is not cut; its first stroke is.
            VDrawing strokes;
            strokes.textToElements(element);
            if (strokes.elements.isEmpty())
                continue;
            first.copyGeometryFrom(strokes.elements.first());
            if (listed)
                *listed = nullptr;
            return true;
        }
        // A point is cut only when the generator has code for it; a line or arc without
        // length, without an order, or whose written ends are one point not at all.
        if ((element->type == VElement::POINT || element->isCircular()
             || element->type == VElement::LINE)
            && isCut(element) && !m_machine.writesNothing(element)) {
            first.copyGeometryFrom(element);
            if (listed)
                *listed = element == listedElement ? element : nullptr;
            return true;
        }
    }
    return false;
}

void VFileNc::writeBody(QByteArray &out)
{
    VShell *shell = VShell::instance();
    // The program start stands for the first element that is cut; without one, for the
    // first element of the list (or an empty one).
    VElement first;
    const VElement *firstCut = nullptr;
    if (!firstElement(first, &firstCut) && !graphic->elements.isEmpty())
        first.copyGeometryFrom(graphic->elements.first());
    // With the contour-centre option the program starts on the approach line of the first
    // contour, from its centre: of the first element the body cuts, past those it leaves out.
    VElement approach;
    bool headerApproach = false;
    if (graphic->contourCenter && firstCut && first.type != VElement::TEXT
        && getCenterLine(firstCut, &approach)) {
        first.copyGeometryFrom(&approach);
        headerApproach = true;
    }
    out += writeOrderByName("ProgramStart", &first);
    if (!graphic->layerStartInHeader) {
        out += writeStandard(OrderLayerStart, &first);
        currentLayer = first.layer;
    }
    // A point opens no contour: its own order goes down and up again.
    if (!graphic->contourStartInHeader && first.type != VElement::POINT) {
        // The contour opens inside its layer: a layer that would start with the first element
        // starts before the header's contour, so that the element goes on from it.
        if (graphic->layerStartInHeader) {
            out += writeStandard(OrderLayerEnd, &first);
            out += writeStandard(OrderLayerStart, &first);
            currentLayer = first.layer;
        }
        out += writeStandard(OrderContourStart, &first);
        // The header opened a contour: an element that does not continue it ends it first.
        lastType = VElement::LINE;
    }
    if (headerApproach) {
        out += getElementCode(&approach);
        // The contour proper starts after its way in.
        startContour(firstCut);
    }
    // Every short line of the drawing, so that no bridge runs along one still to come.
    const float reach = 2.0f * m_tolerance;
    for (const VElement *element : std::as_const(graphic->elements)) {
        if (element->type == VElement::LINE && element->hasFlags(VElement::VISIBLE)
            && std::fabs(element->x2 - element->x1) < reach
            && std::fabs(element->y2 - element->y1) < reach)
            m_shortLines.insert(lineKey(element->x1, element->y1, element->x2, element->y2));
    }
    for (int i = 0; i < graphic->elements.size() && !hasError(); ++i) {
        const VElement *element = graphic->elements.at(i);
        if (!element->hasFlags(VElement::VISIBLE))
            continue;
        VElement hole;
        element = asCut(element, hole);
        shell->setProgress(i, ProgressInterval);
        if (element->type != VElement::TEXT)
            countUncut(element);
        switch (element->type) {
        case VElement::POINT:
            out += getElementCode(element);
            break;
        case VElement::LINE:
        case VElement::ARC:
        case VElement::CIRCLE:
            // A new contour with the contour-centre option: first the way in from its centre.
            // The contour before is closed by the way in; without one, by the element.
            if (graphic->contourCenter && isCut(element) && !continuesPath(element)
                && !m_machine.writesNothing(element)) {
                VElement line;
                if (getCenterLine(element, &line) && !cutsNothing(&line)) {
                    out += getElementCode(&line);
                    // The contour proper starts after its way in.
                    startContour(element);
                }
            }
            out += getElementCode(element);
            break;
        case VElement::TEXT:
            writeText(out, element);
            break;
        default:
            break;
        }
    }
    // The closing orders see the last element written, as the others see theirs: its layer's
    // parameters and its coordinates. Without one, the element the program started with.
    const VElement *last = lastWritten() ? lastWritten() : &first;
    if (lastType != VElement::POINT) {
        out += closeContour();
        out += writeStandard(OrderContourEnd, last);
    }
    out += writeStandard(OrderLayerEnd, last);
    out += writeOrderByName("ProgramEnd", last);
}

bool VFileNc::save()
{
    clearError();
    if (!graphic) {
        fail(TextNoDocument);
        return false;
    }
    if (!formatPrepared && !prepareFormat())
        return false;
    if (!checkGeneratorValues())
        return false;
    resetWriterState();

    VShell *shell = VShell::instance();
    shell->iniProgress(graphic->countElements(), VIni::instance()->getText(TextWriting));
    QByteArray program;
    m_writing = true;
    writeBody(program);
    m_writing = false;
    shell->delProgress();

    // The caller reports the failure, with errorString().
    if (hasError())
        return false;
    // A drawing with elements that gives no program has not been written.
    if (program.isEmpty() && graphic->countElements() > 0) {
        fail(TextEmptyProgram);
        return false;
    }
    QString reason;
    if (VSaveFile::write(fileName(), program, &reason))
        return true;
    fail(TextCannotWrite, fileName() + QStringLiteral(" (") + reason + ')');
    return false;
}
