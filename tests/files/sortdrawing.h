#ifndef SORTDRAWING_H
#define SORTDRAWING_H

#include "core/velement.h"
#include "core/vdrawing.h"

#include <QString>
#include <QStringList>

#include <ostream>

// Readable failure messages for the chains compared below.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// Builders for the sorting tests: elements appended straight to a drawing's list, in the
// given order, and a compact description of the list after sorting.
namespace SortDrawing {

inline VElement *append(VDrawing &g, const VElement &e)
{
    auto *element = new VElement(&g);
    element->copyGeometryFrom(&e);
    g.elements.append(element);
    return element;
}

inline VElement *line(VDrawing &g, float x1, float y1, float x2, float y2, int layer = 1)
{
    VElement e;
    e.setLine(x1, y1, x2, y2, quint8(layer));
    return append(g, e);
}

inline VElement *arc(VDrawing &g, float cx, float cy, float r, float a1, float a2, bool cw,
                     int layer = 1)
{
    VElement e;
    e.setArc(cx, cy, r, a1, a2, cw, quint8(layer));
    return append(g, e);
}

inline VElement *circle(VDrawing &g, float cx, float cy, float r, bool cw = false, int layer = 1)
{
    VElement e;
    e.setCircle(cx, cy, r, 0, 0, cw, quint8(layer));
    return append(g, e);
}

inline VElement *point(VDrawing &g, float x, float y, int layer = 1)
{
    VElement e;
    e.setPoint(x, y, quint8(layer));
    return append(g, e);
}

inline VElement *rect(VDrawing &g, float x1, float y1, float x2, float y2, int layer = 1)
{
    VElement e;
    e.setRect(x1, y1, x2, y2, quint8(layer));
    return append(g, e);
}

inline VElement *text(VDrawing &g, float x, float y, int layer = 1)
{
    VElement e;
    e.setText(x, y, 0, QStringLiteral("T"), VElement::TEXTSTRAIGHT | VElement::TEXTLEFT, 5, 0, 0, 1,
              3, 7, quint8(layer));
    return append(g, e);
}

// A closed polygon of lines through the points, in this order.
inline void polygon(VDrawing &g, std::initializer_list<std::pair<float, float>> corners,
                    int layer = 1)
{
    const std::vector<std::pair<float, float>> p(corners);
    for (size_t i = 0; i < p.size(); ++i) {
        const auto &a = p[i];
        const auto &b = p[(i + 1) % p.size()];
        line(g, a.first, a.second, b.first, b.second, layer);
    }
}

inline QString number(float v)
{
    return QString::number(double(v), 'g', 7);
}

// "x1,y1>x2,y2" per element, with "b" and "e" for the contour marks and "/c" and the contour
// number when asked.
inline QString chain(const VDrawing &g, bool contours = false)
{
    QStringList parts;
    for (const VElement *e : g.elements) {
        QString s = number(e->x1) + ',' + number(e->y1) + '>' + number(e->x2) + ',' + number(e->y2);
        if (e->type == VElement::ARC || e->type == VElement::CIRCLE)
            s += e->hasAnyFlag(VElement::REVERSED) ? QStringLiteral("cw") : QStringLiteral("ccw");
        if (e->hasAnyFlag(VElement::CONTBEG | VElement::CONTEND))
            s += ':';
        if (e->hasAnyFlag(VElement::CONTBEG))
            s += 'b';
        if (e->hasAnyFlag(VElement::CONTEND))
            s += 'e';
        if (contours)
            s += '/' + QString::number(e->contour);
        parts << s;
    }
    return parts.join(' ');
}

} // namespace SortDrawing

#endif // SORTDRAWING_H
