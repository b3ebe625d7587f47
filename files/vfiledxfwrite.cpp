#include "files/vfiledxf.h"

#include "core/varcends.h"
#include "core/velement.h"
#include "core/vdrawing.h"
#include "core/vini.h"
#include "core/vlayer.h"
#include "core/vmath.h"
#include "core/vshell.h"
#include "files/vdxfstring.h"
#include "files/vdxftext.h"
#include "files/vfonts.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

namespace {

using namespace std::literals;

constexpr int WritingText = 293;
// The status panel redraws on every 200th element written.
constexpr int ProgressInterval = 200;
// Longest text line written into one TEXT entity.
constexpr int MaxTextLineLength = 32759;
// Where an element goes whose layer is gone, as in the document.
constexpr std::string_view FallbackLayer = "default"sv;
// A text whose font has no name is written with the font every reader falls back to.
constexpr std::string_view FallbackFont = "normal"sv;
// Characters that no DXF table name may hold: other programs refuse such a layer or style.
constexpr std::string_view ForbiddenNameChars = "<>/\\\":;?*|=`"sv;

// Fixed parts of the file.
constexpr std::string_view SectionHeader = "  0\nSECTION\n  2\nHEADER\n"sv;
constexpr std::string_view TablesStart = "  0\nENDSEC\n  0\nSECTION\n  2\nTABLES\n  0\n"
                                         "TABLE\n  2\nLTYPE\n 70\n     1\n  0\nLTYPE\n  2\n"
                                         "CONTINUOUS\n 70\n    64\n  3\nAusgez\n 72\n    65\n 73\n"
                                         "  0\n 40\n0.000000\n  0\nENDTAB\n  0\nTABLE\n"
                                         "  2\nLAYER\n 70\n"sv;
constexpr std::string_view LayerEntryStart = "  0\nLAYER\n  2\n"sv;
constexpr std::string_view LayerEntryFlags = " 70\n    64\n"sv;
constexpr std::string_view LayerEntryLineType = "  6\nCONTINUOUS\n"sv;
// Every layer and entity is drawn in colour 7; a layer that is off has the colour negative.
constexpr int LayerColour = 7;
// The file's strings are in this code page, with escapes for the letters it lacks.
constexpr VDxfString::CodePage FileCodePage = VDxfString::CodePage::Ansi1252;
constexpr std::string_view TableEnd = "  0\nENDTAB\n"sv;
constexpr std::string_view StyleTableStart = "  0\nTABLE\n  2\nSTYLE\n 70\n"sv;
constexpr std::string_view StyleEntryStart = "  0\nSTYLE\n  2\n"sv;
constexpr std::string_view StyleEntryEnd = " 70\n     0\n 40\n0.000000\n 41\n1.000000\n 50\n"
                                           "0.000000\n 71\n     0\n 42\n1.000000\n  3\ntxt\n"
                                           "  4\n\n"sv;
constexpr std::string_view AppIdTableStart = "  0\nTABLE\n  2\nAPPID\n 70\n     1\n  0\nAPPID\n"
                                           "  2\n"sv;
constexpr std::string_view AppIdEntryEnd = " 70\n     0\n"sv;
constexpr std::string_view BlocksAndEntities = "  0\nENDSEC\n  0\nSECTION\n  2\nBLOCKS\n  0\n"
                                               "ENDSEC\n  0\nSECTION\n  2\nENTITIES\n"sv;
constexpr std::string_view FileEnd = "  0\nENDSEC\n  0\nEOF"sv;
constexpr std::string_view EntityColourAndLineType = " 62\n     7\n  6\nCONTINUOUS\n"sv;

void append(QByteArray &out, std::string_view text)
{
    out.append(text.data(), qsizetype(text.size()));
}

// A group code line: the code right-aligned in three places.
void appendCode(QByteArray &out, int code)
{
    out += QByteArray::number(code).rightJustified(3);
    out += '\n';
}

// Six decimals (or the given number), whatever the locale; a value that rounds to zero has
// no sign.
void appendNumber(QByteArray &out, double value, int decimals = 6)
{
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::fixed, decimals);
    std::string_view text(buffer, size_t(result.ptr - buffer));
    if (text.front() == '-' && text.find_first_not_of("-0."sv) == std::string_view::npos)
        text.remove_prefix(1);
    append(out, text);
}

void appendNumberPair(QByteArray &out, int code, double value, int decimals = 6)
{
    appendCode(out, code);
    appendNumber(out, value, decimals);
    out += '\n';
}

// A count as the tables declare it: right-aligned in six places.
void appendCount(QByteArray &out, qsizetype count)
{
    out += QByteArray::number(count).rightJustified(6);
    out += '\n';
}

void appendIntegerPair(QByteArray &out, int code, int value)
{
    appendCode(out, code);
    appendCount(out, value);
}

void appendStringPair(QByteArray &out, int code, std::string_view value)
{
    appendCode(out, code);
    append(out, value);
    out += '\n';
}

// A value line holds one line of text: control characters (a line break would end the value
// and shift every pair after it) become blanks.
QString oneLine(const QString &text, QChar replacement = u' ')
{
    QString line = text;
    for (QChar &c : line) {
        if (c.unicode() < 32)
            c = replacement;
    }
    return line;
}

// A name that every DXF program takes for a layer or a text style.
QString tableName(const QString &name)
{
    QString line = oneLine(name, u'_');
    for (QChar &c : line) {
        if (c.unicode() < 128 && ForbiddenNameChars.find(char(c.unicode())) != std::string_view::npos)
            c = u'_';
    }
    return line;
}

// Table names are one name whatever their case.
QString tableKey(const QString &name)
{
    return name.toCaseFolded();
}

// The entries of one table: every name once, in the order of first use.
class NameTable
{
public:
    void add(const QString &name)
    {
        const QString key = tableKey(name);
        if (m_keys.contains(key))
            return;
        m_keys.insert(key);
        m_names.push_back(name);
    }
    bool contains(const QString &name) const { return m_keys.contains(tableKey(name)); }
    const std::vector<QString> &names() const { return m_names; }

private:
    QSet<QString> m_keys;
    std::vector<QString> m_names;
};

// A name or text line as the file holds it.
QByteArray fileString(const QString &text)
{
    return VDxfString::encode(text, FileCodePage);
}

// A live element: not deleted, whether tagged or shown or not.
bool isLive(const VElement *element)
{
    return element->hasFlags(VElement::ACTIVE) && !element->hasFlags(VElement::DELETED);
}

// A hole mark of an NC program is kept as a point: the drilling orders cut points.
bool isHoleMark(const VElement *element)
{
    return element->type == VElement::RAPID && element->hasFlags(VElement::HOLE);
}

bool isWritten(const VElement *element)
{
    if (isHoleMark(element))
        return isLive(element) && element->isFinite();
    switch (element->type) {
    case VElement::POINT:
    case VElement::LINE:
    case VElement::ARC:
    case VElement::CIRCLE:
    case VElement::TEXT:
        // Nothing that is not a number ever reaches the file.
        return isLive(element) && element->isFinite();
    default:
        return false;
    }
}

// What an ARC entity holds.
struct ArcGroups
{
    VPointD centre;
    double radius = 0;
    double start = 0; // degrees, counter-clockwise to the end, as DXF arcs run
    double end = 0;
    int angleDecimals = 6;
};

// How far the middle of an arc may move when it is written through its ends, beyond the
// rounding of its float centre and radius (see arcGroups).
constexpr double MaxMiddleMove = 0.01;
// Rounding steps of the float centre and radius the middle may move by: one step of a float
// of magnitude m is at most m 2^-23.
constexpr double MiddleMoveSteps = 2.0;
// Largest distance that the last decimal of an angle may move an end.
constexpr double AngleDigitDistance = 1e-6;
constexpr int MaxAngleDecimals = 15;

// The value a reader gets from the number as written.
double asWritten(double value, int decimals)
{
    QByteArray text;
    appendNumber(text, value, decimals);
    double read = 0;
    std::from_chars(text.constData(), text.constData() + text.size(), read);
    return read;
}

// The ends a reader computes from the groups, as the elements store them.
bool endsComeBack(const ArcGroups &arc, const VPointD &from, const VPointD &to)
{
    const double start = asWritten(arc.start, arc.angleDecimals);
    const double span = arcFileSpan(start, asWritten(arc.end, arc.angleDecimals));
    const VPointD centre { asWritten(arc.centre.x, 6), asWritten(arc.centre.y, 6) };
    const double radius = asWritten(arc.radius, 6);
    const VPointD ends[2] = { pointOnCircle(centre.x, centre.y, radius, start),
                              pointOnCircle(centre.x, centre.y, radius, start + span) };
    // Ends that stay within the tolerance keep their contours closed.
    return samePoint(float(ends[0].x), float(ends[0].y), float(from.x), float(from.y))
        && samePoint(float(ends[1].x), float(ends[1].y), float(to.x), float(to.y));
}

// Whether a reader takes the value as written: beyond the reader's range the entity holding it
// would be dropped.
bool inReach(double value, int decimals = 6)
{
    return std::fabs(asWritten(value, decimals)) <= VFileDxf::MaxValue;
}

// Two ends that the reader, taking them as written, holds for one point: it makes no line.
bool sameAsWritten(double x1, double y1, double x2, double y2)
{
    return samePoint(float(asWritten(x1, 6)), float(asWritten(y1, 6)), float(asWritten(x2, 6)),
                     float(asWritten(y2, 6)));
}

VPointD middleOf(const ArcGroups &arc)
{
    double span = std::fmod(arc.end - arc.start, 360.0);
    if (span <= 0)
        span += 360.0;
    return pointOnCircle(arc.centre.x, arc.centre.y, arc.radius, arc.start + span / 2);
}

// A reader computes the ends of an arc from its centre, radius and angles. The element's own
// values give its ends back within the tolerance as a rule; far from its centre, though, a
// float angle or a float radius that misses the stored ends by their rounding puts them off
// the lines they meet. Such an arc is written through its stored ends, in double: the centre moved onto their
// perpendicular bisector, the radius to both, and the angles with as many decimals as keep
// the ends within a micrometre. The middle of the stored arc is no surer than its float centre
// and radius: far out (a centre a kilometre off is a float of steps of 0.06 mm) the move onto
// the bisector takes it by their rounding, which is no change of the arc.
ArcGroups arcGroups(const VElement &e)
{
    // A clockwise arc is the counter-clockwise one from its end to its start.
    const bool reversed = e.hasFlags(VElement::REVERSED);
    ArcGroups plain;
    plain.centre = VPointD { double(e.cx), double(e.cy) };
    plain.radius = double(e.cr);
    plain.start = double(reversed ? e.a2 : e.a1);
    plain.end = double(reversed ? e.a1 : e.a2);
    const VPointD from = reversed ? VPointD { double(e.x2), double(e.y2) }
                                  : VPointD { double(e.x1), double(e.y1) };
    const VPointD to = reversed ? VPointD { double(e.x1), double(e.y1) }
                                : VPointD { double(e.x2), double(e.y2) };
    if (endsComeBack(plain, from, to))
        return plain;
    const double chordX = to.x - from.x;
    const double chordY = to.y - from.y;
    const double chord = std::hypot(chordX, chordY);
    if (!(chord > 0) || !std::isfinite(chord))
        return plain;
    const double ux = -chordY / chord;
    const double uy = chordX / chord;
    const double mx = (from.x + to.x) / 2;
    const double my = (from.y + to.y) / 2;
    const double along = (plain.centre.x - mx) * ux + (plain.centre.y - my) * uy;
    ArcGroups exact;
    exact.centre = VPointD { mx + along * ux, my + along * uy };
    exact.radius = std::hypot(from.x - exact.centre.x, from.y - exact.centre.y);
    exact.start = radToDeg(std::atan2(from.y - exact.centre.y, from.x - exact.centre.x));
    exact.end = radToDeg(std::atan2(to.y - exact.centre.y, to.x - exact.centre.x));
    exact.start += exact.start < 0 ? 360.0 : 0.0;
    exact.end += exact.end < 0 ? 360.0 : 0.0;
    const double perDegree = degToRad(1.0) * exact.radius;
    if (perDegree > AngleDigitDistance)
        exact.angleDecimals = std::clamp(
            int(std::ceil(std::log10(perDegree / (2 * AngleDigitDistance)))), 6,
            MaxAngleDecimals);
    const VPointD before = middleOf(plain);
    const VPointD after = middleOf(exact);
    const double rounding = MiddleMoveSteps
        * std::max({ std::fabs(plain.centre.x), std::fabs(plain.centre.y), plain.radius })
        / 8388608.0;
    if (!(exact.radius > 0) || !std::isfinite(exact.radius)
        || !(std::hypot(after.x - before.x, after.y - before.y) <= MaxMiddleMove + rounding))
        return plain;
    return exact;
}

class DxfWriter
{
public:
    explicit DxfWriter(const VDrawing &document);

    // The whole file.
    QByteArray write();

private:
    void writeHeader(QByteArray &out) const;
    void writeTables(QByteArray &out) const;
    // Writes what the element keeps in the file; false, writing nothing, when a value lies
    // beyond the reader's range.
    bool writeEntity(const VElement *e);
    void writeLine(const VElement *e, double x1, double y1, double x2, double y2);
    void writeArc(const VElement *e);
    void writeTexts(const VElement *e);
    // A number pair of the entity being written; a value beyond the reader's range marks it.
    void number(int code, double value, int decimals = 6);
    // The element's entities, as the kind the reader will make of them; counted in kept once
    // the whole element is written.
    void count(VElement::Type kind)
    {
        pendingKind = kind;
        ++pendingCount;
    }
    // Keyword and the common part of every entity: layer, colour and line type.
    void startEntity(std::string_view keyword, const VElement *e);
    void writeTextSettings(const VElement *e, double radius);
    const QString &layerName(const VElement *e);

    const VDrawing &graphic;
    // Names of the used layers by number; null where no used layer has the number.
    std::array<QString, 256> layerNames;
    // Whether the layer of the number is hidden: it is written as a layer that is off.
    std::array<bool, 256> layerHidden {};
    QString fallbackLayer;
    NameTable layerTable;
    NameTable styleTable;
    QByteArray entities;
    bool beyondReach = false;
    VElement::Type pendingKind = VElement::NOTYPE;
    qsizetype pendingCount = 0;

public:
    // What the reader makes of the file, by element type: see VFileDxf::keptCounts().
    QHash<int, qsizetype> kept;
    // The elements left out, each with a value beyond the reader's range.
    QList<const VElement *> notKept;
    // What got no entity as the file holds nothing of it, by element type: see
    // VFileDxf::leftOutCounts().
    QHash<int, qsizetype> leftOut;
};

DxfWriter::DxfWriter(const VDrawing &document)
    : graphic(document)
    , fallbackLayer(QString::fromLatin1(FallbackLayer.data(), qsizetype(FallbackLayer.size())))
{
    // The first used layer of a number wins, as in the document's own look-up.
    std::vector<const VLayer *> used;
    for (int i = 0; i < graphic.layers.size(); ++i) {
        const VLayer *layer = graphic.getLayerAt(i);
        if (layer && layer->hasFlags(VLayer::USED) && layer->number >= 0
            && layer->number < int(layerNames.size())
            && layerNames[size_t(layer->number)].isNull()) {
            layerNames[size_t(layer->number)] = tableName(layer->name);
            layerHidden[size_t(layer->number)] = !layer->hasFlags(VLayer::VISIBLE);
            used.push_back(layer);
        }
    }
    // A name that had to change must not become the name of another layer: "a/b" next to
    // "a_b" would merge the two layers, and their parameters, in the file. The names that
    // stayed as they were are taken first; a changed one that meets a taken name gets a
    // number.
    QSet<QString> taken;
    for (const VLayer *layer : used) {
        const QString &name = layerNames[size_t(layer->number)];
        if (name == layer->name)
            taken.insert(tableKey(name));
    }
    for (const VLayer *layer : used) {
        QString &name = layerNames[size_t(layer->number)];
        if (name == layer->name)
            continue;
        const QString base = name;
        for (int n = 2; taken.contains(tableKey(name)); ++n)
            name = base + u'_' + QString::number(n);
        taken.insert(tableKey(name));
    }
    for (const VLayer *layer : used)
        layerTable.add(layerNames[size_t(layer->number)]);
}

const QString &DxfWriter::layerName(const VElement *e)
{
    const QString &name = layerNames[e->layer];
    if (!name.isNull())
        return name;
    // The element's layer is gone: it goes to the fallback layer, which the table then holds.
    layerTable.add(fallbackLayer);
    return fallbackLayer;
}

QByteArray DxfWriter::write()
{
    VShell *shell = VShell::instance();
    int written = 0;
    for (const VElement *e : graphic.elements) {
        if (!isWritten(e)) {
            // A rapid move and a rectangle have no entity; each is still named.
            if (isLive(e) && e->isFinite() && e->type != VElement::NOTYPE)
                ++leftOut[e->type];
            continue;
        }
        if (!writeEntity(e))
            notKept.append(e);
        shell->setProgress(++written, ProgressInterval);
    }
    QByteArray out;
    out.reserve(entities.size() + 4096);
    writeHeader(out);
    writeTables(out);
    append(out, BlocksAndEntities);
    out += entities;
    append(out, FileEnd);
    return out;
}

void DxfWriter::writeHeader(QByteArray &out) const
{
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    graphic.getBorders(&left, &top, &right, &bottom);
    // The file holds hidden elements and hole marks too, which the drawing's borders leave
    // out: the extent covers them.
    for (const VElement *e : graphic.elements) {
        if (isWritten(e) && (!e->hasFlags(VElement::VISIBLE) || isHoleMark(e))) {
            left = std::min(left, e->left);
            right = std::max(right, e->right);
            bottom = std::min(bottom, e->bottom);
            top = std::max(top, e->top);
        }
    }
    const struct
    {
        std::string_view name;
        float x, y;
    } variables[] = { { "$LIMMIN"sv, left, bottom },
                      { "$LIMMAX"sv, right, top },
                      { "$EXTMIN"sv, left, bottom },
                      { "$EXTMAX"sv, right, top } };
    append(out, SectionHeader);
    appendStringPair(out, 9, "$DWGCODEPAGE"sv);
    appendStringPair(out, 3, VDxfString::codePageName(FileCodePage));
    for (const auto &v : variables) {
        appendStringPair(out, 9, v.name);
        appendNumberPair(out, 10, double(v.x));
        appendNumberPair(out, 20, double(v.y));
    }
}

void DxfWriter::writeTables(QByteArray &out) const
{
    append(out, TablesStart);
    appendCount(out, qsizetype(layerTable.names().size()));
    for (const QString &name : layerTable.names()) {
        append(out, LayerEntryStart);
        out += fileString(name);
        out += '\n';
        append(out, LayerEntryFlags);
        const int number = int(std::find(layerNames.cbegin(), layerNames.cend(), name)
                               - layerNames.cbegin());
        const bool hidden = number < int(layerHidden.size()) && layerHidden[size_t(number)];
        appendIntegerPair(out, 62, hidden ? -LayerColour : LayerColour);
        append(out, LayerEntryLineType);
    }
    append(out, TableEnd);
    // Every style a text names is declared, so that other programs keep it; an empty
    // drawing needs none.
    if (!styleTable.names().empty()) {
        append(out, StyleTableStart);
        appendCount(out, qsizetype(styleTable.names().size()));
        for (const QString &name : styleTable.names()) {
            append(out, StyleEntryStart);
            out += fileString(name);
            out += '\n';
            append(out, StyleEntryEnd);
        }
        append(out, TableEnd);
    }
    // The application name under which the texts carry their settings.
    append(out, AppIdTableStart);
    append(out, VDxfText::ApplicationName);
    out += '\n';
    append(out, AppIdEntryEnd);
    append(out, TableEnd);
}

void DxfWriter::startEntity(std::string_view keyword, const VElement *e)
{
    append(entities, "  0\n"sv);
    append(entities, keyword);
    append(entities, "\n  8\n"sv);
    entities += fileString(layerName(e));
    entities += '\n';
    append(entities, EntityColourAndLineType);
}

void DxfWriter::number(int code, double value, int decimals)
{
    beyondReach = beyondReach || !inReach(value, decimals);
    appendNumberPair(entities, code, value, decimals);
}

// The file keeps what the reader makes of it, and the counts say so: a line whose ends the
// reader takes for one point (far out, two neighbouring floats are one), and a circle or arc of
// no radius, are nothing and are not written but counted as left out; an arc of nearly one
// turn is read as a circle, and one of nearly no turn goes as the line of its ends.
bool DxfWriter::writeEntity(const VElement *e)
{
    const qsizetype before = entities.size();
    beyondReach = false;
    pendingCount = 0;
    switch (e->type) {
    case VElement::POINT:
    case VElement::RAPID: // a hole mark (see isWritten)
        startEntity("POINT"sv, e);
        number(10, double(e->x1));
        number(20, double(e->y1));
        count(VElement::POINT);
        break;
    case VElement::LINE:
        writeLine(e, double(e->x1), double(e->y1), double(e->x2), double(e->y2));
        break;
    case VElement::ARC:
        writeArc(e);
        break;
    case VElement::CIRCLE:
        if (asWritten(double(e->cr), 6) <= 0)
            break;
        startEntity("CIRCLE"sv, e);
        number(10, double(e->cx));
        number(20, double(e->cy));
        number(40, double(e->cr));
        count(VElement::CIRCLE);
        break;
    case VElement::TEXT:
        writeTexts(e);
        break;
    default:
        break;
    }
    if (!beyondReach) {
        // Nothing written, and nothing beyond reach: the file holds nothing of it, which the
        // save names.
        if (pendingCount > 0)
            kept[pendingKind] += pendingCount;
        else
            ++leftOut[e->type];
        return true;
    }
    entities.truncate(before);
    return false;
}

void DxfWriter::writeLine(const VElement *e, double x1, double y1, double x2, double y2)
{
    if (sameAsWritten(x1, y1, x2, y2)) {
        // Nothing to read back; a value beyond range is still said.
        beyondReach = !inReach(x1) || !inReach(y1) || !inReach(x2) || !inReach(y2);
        return;
    }
    startEntity("LINE"sv, e);
    number(10, x1);
    number(20, y1);
    number(11, x2);
    number(21, y2);
    count(VElement::LINE);
}

void DxfWriter::writeArc(const VElement *e)
{
    const ArcGroups arc = arcGroups(*e);
    if (asWritten(arc.radius, 6) <= 0)
        return;
    const double span = arcFileSpan(asWritten(arc.start, arc.angleDecimals),
                                    asWritten(arc.end, arc.angleDecimals));
    const bool fullTurn = arcClosesCircle(asWritten(arc.radius, 6), span);
    if (!fullTurn && withinTolerance(span, 0.0)) {
        // Flatter than the reader's smallest arc (its middle lies a few millionths of its
        // length off its chord): the line between its ends keeps the contour.
        writeLine(e, double(e->x1), double(e->y1), double(e->x2), double(e->y2));
        return;
    }
    startEntity("ARC"sv, e);
    number(10, arc.centre.x);
    number(20, arc.centre.y);
    number(40, arc.radius);
    number(50, arc.start, arc.angleDecimals);
    number(51, arc.end, arc.angleDecimals);
    count(fullTurn ? VElement::CIRCLE : VElement::ARC);
}

// One TEXT entity per line that holds anything, each read back as a text of its own. The style
// name carries font, layout and the radius of that very line; every line, empty or not, moves
// the next one by the line distance.
void DxfWriter::writeTexts(const VElement *e)
{
    const int justification
        = e->hasFlags(VElement::TEXTRIGHT) ? 2 : (e->hasFlags(VElement::TEXTCENTER) ? 1 : 0);
    const bool ccw = e->hasFlags(VElement::TEXTARCCCW);
    const bool cw = e->hasFlags(VElement::TEXTARCCW);
    QString font = tableName(fonts()->getFontName(int(e->a2)));
    if (font.isEmpty())
        font = QString::fromLatin1(FallbackFont.data(), qsizetype(FallbackFont.size()));
    if (ccw)
        font += QLatin1StringView(VFileDxf::ArcTextCcwMark.data(),
                                  qsizetype(VFileDxf::ArcTextCcwMark.size()));
    else if (cw)
        font += QLatin1StringView(VFileDxf::ArcTextCwMark.data(),
                                  qsizetype(VFileDxf::ArcTextCwMark.size()));

    const double distance = double(e->cy);
    const double angle = degToRad(double(e->a1));
    double x = double(e->x1);
    double y = double(e->y1);
    double radius = double(e->cr);
    const int lines = e->getNumberOfTextLines();
    for (int i = 0; i < lines; ++i) {
        const QString line = e->textLine(i).left(MaxTextLineLength);
        if (!line.isEmpty()) {
            QString style = font;
            if (ccw || cw) {
                QByteArray number;
                appendNumber(number, radius);
                style += QLatin1Char(VFileDxf::ArcTextRadiusMark) + QString::fromLatin1(number);
            }
            styleTable.add(style);
            // An aligned text is placed by its alignment point (11/21); the first point is
            // then the left end of its baseline, as other programs expect it. A text on an
            // arc has the centre of its arc at both.
            double firstX = x;
            double firstY = y;
            if (justification != 0 && !ccw && !cw) {
                const double width = double(fonts()->getLineWidth(
                    int(e->a2), line, 0, e->y2, e->x2, e->cx));
                const double shift = justification == 1 ? width / 2 : width;
                firstX -= shift * std::cos(angle);
                firstY -= shift * std::sin(angle);
            }
            startEntity("TEXT"sv, e);
            number(10, firstX);
            number(20, firstY);
            number(40, double(e->y2));
            number(50, double(e->a1));
            appendCode(entities, 72);
            entities += QByteArray::number(justification);
            entities += '\n';
            if (justification != 0) {
                number(11, x);
                number(21, y);
            }
            appendCode(entities, 7);
            entities += fileString(style);
            entities += '\n';
            appendCode(entities, 1);
            entities += VDxfString::encodeText(oneLine(line), FileCodePage);
            entities += '\n';
            writeTextSettings(e, radius);
            count(VElement::TEXT);
        }
        if (cw) {
            radius -= distance;
        } else if (ccw) {
            radius += distance;
        } else {
            x += std::sin(angle) * distance;
            y -= std::cos(angle) * distance;
        }
    }
}

// What DXF has no group for, as extended data that other programs pass over.
void DxfWriter::writeTextSettings(const VElement *e, double radius)
{
    int layout = VDxfText::Straight;
    if (e->hasFlags(VElement::TEXTARCCCW))
        layout = VDxfText::ArcCcw;
    else if (e->hasFlags(VElement::TEXTARCCW))
        layout = VDxfText::ArcCw;
    appendStringPair(entities, 1001, VDxfText::ApplicationName);
    appendStringPair(entities, 1000, VDxfText::TextRecord);
    appendIntegerPair(entities, 1070, layout);
    appendNumberPair(entities, 1040, layout == VDxfText::Straight ? 0.0 : radius);
    appendNumberPair(entities, 1040, double(e->x2));
    appendNumberPair(entities, 1040, double(e->cx));
    appendNumberPair(entities, 1040, double(e->cy));
}

} // namespace

bool VFileDxf::save()
{
    if (!m_graphic)
        return false;
    VShell *shell = VShell::instance();
    shell->iniProgress(m_graphic->countElements(), VIni::instance()->getText(WritingText));
    DxfWriter writer(*m_graphic);
    setBuffer(writer.write());
    // The file is written through a temporary one that replaces it only when complete.
    m_kept = writer.kept;
    m_notKept = writer.notKept;
    m_leftOut = writer.leftOut;
    const bool written = saveFile();
    freeBuffer();
    shell->delProgress();
    return written;
}
