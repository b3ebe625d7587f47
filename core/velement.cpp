#include "core/velement.h"

#include "core/varcends.h"
#include "core/vlog.h"
#include "core/vrange.h"

#include <algorithm>
#include <cmath>

namespace {

// So small a bulge that the arc cannot be told from its chord: a radius of millions of chords
// would only add rounding noise.
constexpr double BulgeOfAChord = 1e-6;

// The characters of a text up to its first NUL, as the 8-bit consumers see them.
QStringView textChars(const QString &text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? QStringView(text) : QStringView(text).left(nul);
}

bool isBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// Length of the line break starting at i: CR LF and LF CR are one break, any other CR or LF
// stands alone (so "A\n\nB" keeps its blank line).
qsizetype breakLength(QStringView text, qsizetype i)
{
    if (i + 1 < text.size() && isBreak(text[i + 1]) && text[i + 1] != text[i])
        return 2;
    return 1;
}

// Finds line n of the text; false when the text has fewer lines.
bool findLine(QStringView text, int n, qsizetype &start, qsizetype &length)
{
    if (n < 0)
        return false;
    qsizetype i = 0;
    for (int line = 0; line < n; ++line) {
        while (i < text.size() && !isBreak(text[i]))
            ++i;
        if (i >= text.size())
            return false;
        i += breakLength(text, i);
    }
    start = i;
    while (i < text.size() && !isBreak(text[i]))
        ++i;
    length = i - start;
    return true;
}

} // namespace

VElement::VElement()
{
    reset();
}

VElement::VElement(VDrawing *owner, quint32 initialFlags)
{
    reset();
    graphic = owner;
    flags = initialFlags;
}

void VElement::reset()
{
    flags = 0;
    type = NOTYPE;
    left = top = right = bottom = 0;
    layer = 0;
    contour = 0;
    deletedStep = createdStep = 0;
    x1 = y1 = x2 = y2 = 0;
    cx = cy = cr = 0;
    a1 = a2 = 0;
    text.clear();
}

void VElement::copyGeometryFrom(const VElement *src)
{
    if (!src || src == this)
        return;
    type = src->type;
    x1 = src->x1;
    y1 = src->y1;
    x2 = src->x2;
    y2 = src->y2;
    cx = src->cx;
    cy = src->cy;
    cr = src->cr;
    a1 = src->a1;
    a2 = src->a2;
    layer = src->layer;
    contour = src->contour;
    left = src->left;
    top = src->top;
    right = src->right;
    bottom = src->bottom;
    text = src->text;
    flags = src->flags;
}

void VElement::copyFrom(const VElement *src)
{
    if (!src || src == this)
        return;
    copyGeometryFrom(src);
    graphic = src->graphic;
    deletedStep = src->deletedStep;
    createdStep = src->createdStep;
}

bool VElement::isOfTypeGroup(int group) const
{
    switch (group) {
    case GROUP_NONE:
        return false;
    case GROUP_ALL:
        return true;
    case GROUP_CIRCULAR:
        return type == ARC || type == CIRCLE;
    case GROUP_LINE:
        return type == LINE;
    case GROUP_LINE_ARC:
        return type == LINE || type == ARC;
    case GROUP_LINE_ARC_CIRCLE:
        return type == LINE || type == ARC || type == CIRCLE;
    default:
        return group >= POINT && type == group;
    }
}

bool VElement::compare(const VElement *other, float tolerance, bool acceptReversed) const
{
    if (!other)
        return true;
    bool equal = type == other->type && flags == other->flags && compFloat(x1, other->x1, tolerance)
        && compFloat(y1, other->y1, tolerance) && compFloat(x2, other->x2, tolerance)
        && compFloat(y2, other->y2, tolerance);
    // Circles and arcs are fixed by centre, radius and the end points compared above, with
    // the direction in the flags; their angles follow from those. An angle is no measure of
    // where an arc lies: far out a float step of an end (0.002 at 25 m) turns a small arc's
    // angles by more than the tolerance (0.013 degrees at r 9), while its points stay one.
    if (equal && (isCircular() || type == TEXT)) {
        equal = compFloat(cx, other->cx, tolerance) && compFloat(cy, other->cy, tolerance)
            && compFloat(cr, other->cr, tolerance);
    }
    // A text also by its angle and font, which sit in the angle fields.
    if (equal && type == TEXT)
        equal = compFloat(a1, other->a1, tolerance) && compFloat(a2, other->a2, tolerance);
    if (equal && type == TEXT)
        equal = text == other->text;
    if (!equal && acceptReversed) {
        VElement reversed;
        reversed.copyGeometryFrom(other);
        reversed.turn();
        equal = compare(&reversed, tolerance, false);
    }
    return equal;
}

quint32 VElement::textLayoutFlags(quint32 flags)
{
    const quint32 alignment = (flags & TEXTRIGHT) ? TEXTRIGHT
        : (flags & TEXTCENTER)                    ? TEXTCENTER
                                                  : TEXTLEFT;
    const quint32 layout = (flags & TEXTARCCCW) ? TEXTARCCCW
        : (flags & TEXTARCCW)                   ? TEXTARCCW
                                                : TEXTSTRAIGHT;
    return alignment | layout;
}

bool VElement::isFinite() const
{
    return allFinite({ x1, y1, x2, y2, cx, cy, cr, a1, a2, left, top, right, bottom });
}

bool isWithinRange(const VElement &e)
{
    for (const float v : { e.x1, e.y1, e.x2, e.y2, e.cx, e.cy, e.cr }) {
        if (!(std::fabs(double(v)) <= VMaxCoordinate))
            return false;
    }
    return true;
}

int VElement::getNumberOfTextLines() const
{
    if (type != TEXT)
        return -1;
    const QStringView chars = textChars(text);
    int lines = 1;
    for (qsizetype i = 0; i < chars.size();) {
        if (isBreak(chars[i])) {
            i += breakLength(chars, i);
            ++lines;
        } else {
            ++i;
        }
    }
    return lines;
}

void VElement::getTextLine(int n, char *buffer, int maxLength) const
{
    if (!buffer || maxLength < 0)
        return;
    qsizetype start = 0;
    qsizetype length = 0;
    if (type != TEXT || !findLine(textChars(text), n, start, length)) {
        buffer[0] = '\0';
        return;
    }
    const qsizetype count = std::min<qsizetype>(length, maxLength);
    for (qsizetype i = 0; i < count; ++i) {
        const char16_t c = text[start + i].unicode();
        buffer[i] = c <= 0xff ? char(c) : '?';
    }
    buffer[count] = '\0';
}

QString VElement::textLine(int n) const
{
    qsizetype start = 0;
    qsizetype length = 0;
    if (type != TEXT || !findLine(textChars(text), n, start, length))
        return QString();
    return text.mid(start, length);
}

void VElement::setBasic(int newType, quint8 newLayer)
{
    type = newType;
    flags = VISIBLE | ACTIVE;
    layer = newLayer;
    // Fields a type does not use hold 0; the setters of arcs and texts fill them again.
    cx = cy = cr = 0;
    a1 = a2 = 0;
}

void VElement::setPoint(float x, float y, quint8 newLayer)
{
    if (!allFinite({ x, y }))
        return;
    setBasic(POINT, newLayer);
    x1 = x2 = x;
    y1 = y2 = y;
    recalculateBorders();
}

void VElement::setLine(float sx, float sy, float ex, float ey, quint8 newLayer)
{
    setTwoPoints(LINE, sx, sy, ex, ey, newLayer);
}

void VElement::setArc(float centerX, float centerY, float r, float startAngle, float endAngle,
                      bool reversed, quint8 newLayer)
{
    setCircular(ARC, centerX, centerY, r, startAngle, endAngle, reversed, newLayer);
}

void VElement::setArc(const VPointD &centre, double r, double startAngle, double endAngle,
                      bool reversed, quint8 newLayer)
{
    setArc(float(centre.x), float(centre.y), float(r), float(startAngle), float(endAngle), reversed,
           newLayer);
    if (type != ARC || cx != float(centre.x) || cy != float(centre.y) || cr != float(r))
        return;
    const VPointD start = pointOnCircle(centre.x, centre.y, r, startAngle);
    const VPointD end = pointOnCircle(centre.x, centre.y, r, endAngle);
    const float ends[4] = { float(start.x), float(start.y), float(end.x), float(end.y) };
    if (!allFinite({ ends[0], ends[1], ends[2], ends[3] }))
        return;
    x1 = ends[0];
    y1 = ends[1];
    x2 = ends[2];
    y2 = ends[3];
    recalculateBorders();
}

void VElement::setCircle(float centerX, float centerY, float r, float startAngle, float endAngle,
                         bool reversed, quint8 newLayer)
{
    setCircular(CIRCLE, centerX, centerY, r, startAngle, endAngle, reversed, newLayer);
}

void VElement::setCircular(int newType, float centerX, float centerY, float r, float startAngle,
                           float endAngle, bool reversed, quint8 newLayer)
{
    // A radius that is not above 0 has no circle: it would give an inside-out box, a negative
    // length and points that lie 2r away from themselves.
    if (!allFinite({ centerX, centerY, r, startAngle, endAngle }) || !(r > 0.0f))
        return;
    const VElement before(*this);
    setBasic(newType, newLayer);
    cx = centerX;
    cy = centerY;
    cr = r;
    a1 = correctAngle(startAngle);
    a2 = correctAngle(endAngle);
    setFlags(REVERSED, reversed);
    calculateEndpoints();
    recalculateBorders();
    if (!isFinite())
        *this = before;
}

void VElement::setArcPPP(float px1, float py1, float px2, float py2, float px3, float py3,
                         quint8 newLayer)
{
    if (!allFinite({ px1, py1, px2, py2, px3, py3 }))
        return;
    if (samePoint(px1, py1, px2, py2) || samePoint(px2, py2, px3, py3)
        || samePoint(px1, py1, px3, py3))
        return;
    // The centre is where the perpendicular bisectors of P1P2 and P2P3 meet; they are parallel
    // (no circle) when the two chords run in the same or the opposite direction.
    const double chordTurn = std::fmod(
        std::fabs(double(getAngle(px1, py1, px2, py2)) - getAngle(px2, py2, px3, py3)), 180.0);
    if (chordTurn < VTolerance || 180.0 - chordTurn < VTolerance)
        return;
    // Circumcentre relative to P1: with b = P2 - P1 and c = P3 - P1 it solves
    // 2 b.u = |b|^2 and 2 c.u = |c|^2, so u = (c_y|b|^2 - b_y|c|^2, b_x|c|^2 - c_x|b|^2) / d
    // with d = 2 (b_x c_y - b_y c_x).
    const double bx = double(px2) - px1;
    const double by = double(py2) - py1;
    const double qx = double(px3) - px1;
    const double qy = double(py3) - py1;
    const double d = 2.0 * (bx * qy - by * qx);
    if (d == 0.0 || !std::isfinite(d))
        return;
    const double b2 = bx * bx + by * by;
    const double q2 = qx * qx + qy * qy;
    const float centerX = float(px1 + (qy * b2 - by * q2) / d);
    const float centerY = float(py1 + (bx * q2 - qx * b2) / d);
    if (!allFinite({ centerX, centerY }))
        return;

    const VElement before(*this);
    setBasic(ARC, newLayer);
    cx = centerX;
    cy = centerY;
    cr = getDistance(centerX, centerY, px1, py1);
    a1 = getAngle(centerX, centerY, px1, py1);
    a2 = getAngle(centerX, centerY, px3, py3);
    if (!isAngleBetween(getAngle(centerX, centerY, px2, py2), a1, a2))
        flags |= REVERSED;
    // The arc starts and ends on the given points: end points recomputed from float angles
    // miss them by a few thousandths on flat arcs and would open the contour there.
    x1 = px1;
    y1 = py1;
    x2 = px3;
    y2 = py3;
    recalculateBorders();
    if (!isFinite())
        *this = before;
}

void VElement::setArcBulge(float sx, float sy, float ex, float ey, float bulge, quint8 newLayer)
{
    if (!allFinite({ sx, sy, ex, ey, bulge }))
        return;
    // An arc needs a chord: between one point twice it would have radius 0.
    if (std::fabs(bulge) >= BulgeOfAChord && samePoint(sx, sy, ex, ey))
        return;
    const VElement before(*this);
    x1 = sx;
    y1 = sy;
    x2 = ex;
    y2 = ey;
    if (std::fabs(bulge) < BulgeOfAChord) {
        setBasic(LINE, newLayer);
        recalculateBorders();
        return;
    }
    setBasic(ARC, newLayer);
    if (bulge < 0)
        flags |= REVERSED;

    // The bulge is tan(theta / 4) of the included angle theta; the chord c and the radius r
    // meet in c / 2 = r sin(theta / 2), and the centre lies h = sqrt(r^2 - (c/2)^2) from the
    // chord's middle on its perpendicular.
    const double theta = radToDeg(4.0 * std::atan(double(bulge)));
    const double halfChord = getDistance(sx, sy, ex, ey) / 2.0;
    double r
        = std::fabs(theta) < 0.0001 ? 1.0 : std::fabs(halfChord / std::sin(degToRad(theta / 2.0)));
    r = std::max(r, halfChord);
    double h = std::sqrt(std::fabs(square(r) - square(halfChord)));
    const double direction = double(getAngle(sx, sy, ex, ey)) + (bulge > 0 ? 90.0 : -90.0);
    if (theta > 180.0 || theta < -180.0)
        h = -h; // more than half a turn: the centre lies beyond the chord
    const double midX = (double(sx) + ex) / 2.0;
    const double midY = (double(sy) + ey) / 2.0;
    cx = float(midX + h * std::cos(degToRad(direction)));
    cy = float(midY + h * std::sin(degToRad(direction)));
    cr = float(r);
    calculateAngles();
    recalculateBorders();
    if (!isFinite())
        *this = before;
}

void VElement::setRect(float sx, float sy, float ex, float ey, quint8 newLayer)
{
    setTwoPoints(RECT, sx, sy, ex, ey, newLayer);
}

void VElement::setText(float x, float y, int font, const QString &newText, quint32 extraFlags,
                       float height, float angle, float radius, float letterSpacing,
                       float wordSpacing, float lineDistance, quint8 newLayer)
{
    if (newText.isEmpty()
        || !allFinite({ x, y, height, angle, radius, letterSpacing, wordSpacing, lineDistance }))
        return;
    setBasic(TEXT, newLayer);
    flags |= extraFlags;
    x1 = x;
    y1 = y;
    a2 = float(font);
    text = newText;
    y2 = height;
    a1 = angle; // kept as given: the layout reads it as it stands
    cr = radius;
    x2 = letterSpacing;
    cx = wordSpacing;
    cy = lineDistance;
    recalculateBorders();
}

void VElement::setText(float x, float y, int font, const char *latin1Text, quint32 extraFlags,
                       float height, float angle, float radius, float letterSpacing,
                       float wordSpacing, float lineDistance, quint8 newLayer)
{
    if (!latin1Text)
        return;
    setText(x, y, font, QString::fromLatin1(latin1Text), extraFlags, height, angle, radius,
            letterSpacing, wordSpacing, lineDistance, newLayer);
}

void VElement::setRapid(float sx, float sy, float ex, float ey, quint8 newLayer)
{
    setTwoPoints(RAPID, sx, sy, ex, ey, newLayer);
}

void VElement::setRapidTo(float x, float y, quint8 newLayer)
{
    setRapid(x, y, x, y, newLayer);
}

QString VElement::description() const
{
    static const char *const typeNames[]
        = { "POINT", "LINE", "ARC", "CIRCLE", "TEXT", "RECT", "RAPID" };
    const QString typeName = type >= POINT && type <= RAPID ? QLatin1String(typeNames[type - POINT])
                                                            : QStringLiteral("NONE(%1)").arg(type);
    QString out
        = QStringLiteral("Typ: %1 layer %2 contour %3").arg(typeName).arg(layer).arg(contour);
    for (const float value : { x1, y1, x2, y2, cx, cy, cr, a1, a2 })
        out += QLatin1Char(' ') + QString::number(value, 'g', 9);

    static const struct
    {
        quint32 bit;
        const char *name;
    } flagNames[] = {
        { VISIBLE, "VISIBLE" },
        { ACTIVE, "ACTIVE" },
        { REVERSED, "REVERSED" },
        { TOOLOFFL, "TOOLOFFL" },
        { TOOLOFFR, "TOOLOFFR" },
        { TOOLOFFO, "TOOLOFFO" },
        { CONV, "CONV" },
        { CONTBEG, "CONTBEG" },
        { CONTEND, "CONTEND" },
        { BROKEN, "BROKEN" },
        { OPENBEG, "OPENBEG" },
        { OPENEND, "OPENEND" },
        { TEXTSTRAIGHT, "TEXTSTRAIGHT" },
        { TEXTARCCW, "TEXTARCCW" },
        { TEXTARCCCW, "TEXTARCCCW" },
        { TEXTLEFT, "TEXTLEFT" },
        { TEXTRIGHT, "TEXTRIGHT" },
        { TEXTCENTER, "TEXTCENTER" },
        { TAGGED, "TAGGED" },
        { TAGSTP, "TAGSTP" },
        { TAGEND, "TAGEND" },
    };
    for (const auto &flag : flagNames) {
        if (flags & flag.bit)
            out += QLatin1Char(' ') + QLatin1String(flag.name);
    }
    if (!text.isEmpty())
        out += QStringLiteral(" \"%1\"").arg(text);
    return out;
}

void VElement::dump() const
{
    *VLog::instance() << description();
}

void VElement::setTwoPoints(int newType, float sx, float sy, float ex, float ey, quint8 newLayer)
{
    if (!allFinite({ sx, sy, ex, ey }))
        return;
    setBasic(newType, newLayer);
    x1 = sx;
    y1 = sy;
    x2 = ex;
    y2 = ey;
    recalculateBorders();
}
