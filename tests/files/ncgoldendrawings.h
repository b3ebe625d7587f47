/*
 * Holds the named drawings that the program tests build, each through a function run on an empty
 * VDrawing and paired with the depths its layers cut at. The helpers add shapes through VDrawing's
 * add calls: layer creates a named layer and gives its number for later adds, square adds four
 * joined lines, and contour adds a closed run of lines and arcs.
 */
#ifndef NCGOLDENDRAWINGS_H
#define NCGOLDENDRAWINGS_H

// The small drawings whose programs, written through the shipped ISO generator, are kept in
// tests/data/nc/<name>.ngc.
#include "core/velement.h"
#include "core/vdrawing.h"
#include "files/vfonts.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>

namespace ncgolden {

// The depth of each layer, by layer name; other layers cut at the generator's standard.
struct Drawing
{
    const char *name;
    std::function<void(VDrawing &)> build;
    // Each pair is a layer name and its depth as text, such as "-0.5"; an empty list leaves every
    // layer at the standard.
    QList<QPair<QString, QString>> depths;
};

inline int layer(VDrawing &g, const char *name)
{
    // The number addLayer returns is what the add calls take as their layer.
    return g.addLayer(QString::fromLatin1(name));
}

inline void square(VDrawing &g, double x, double y, double w, double h, int l)
{
    // Each line starts where the previous one ends: 0, 0, 40, 30 runs through 0,0, 40,0, 40,30 and
    // 0,30, then back to 0,0.
    g.addLine(x, y, x + w, y, l, false);
    g.addLine(x + w, y, x + w, y + h, l, false);
    g.addLine(x + w, y + h, x, y + h, l, false);
    g.addLine(x, y + h, x, y, l, false);
}

// Lines and arcs both ways round, at drawing scale.
inline void contour(VDrawing &g, double x, double y, int l)
{
    // The ends meet: the first arc, centred at x+30, y+10 with radius 10, runs from 270°, which is
    // x+30, y, to 90°, which is x+30, y+20. The second arc goes from 0°, x+20, y+20, to 180°, x,
    // y+20, and is added with the flag set that the first arc leaves clear.
    g.addLine(x, y, x + 30, y, l, false);
    g.addArc(x + 30, y + 10, 10, 270, 90, false, l, false);
    g.addLine(x + 30, y + 20, x + 20, y + 20, l, false);
    g.addArc(x + 10, y + 20, 10, 0, 180, true, l, false);
    g.addLine(x, y + 20, x, y, l, false);
}

inline const Drawing drawings[] = {
    { "square", [](VDrawing &g) { square(g, 0, 0, 40, 30, layer(g, "cut")); }, {} },
    { "circle",
      [](VDrawing &g) { g.addCircle(20, 20, 10, 0, 0, false, layer(g, "cut"), false); },
      {} },
    { "arcs",
      [](VDrawing &g) {
          const int l = layer(g, "cut");
          // The two arcs sweep the same pair of angles in opposite orders, the first with the flag
          // clear and the second with it set.
          g.addArc(0, 0, 20, 30, 300, false, l, false);
          g.addArc(60, 0, 20, 300, 30, true, l, false);
      },
      {} },
    { "contour", [](VDrawing &g) { contour(g, 20000, 10000, layer(g, "cut")); }, {} },
    { "layers",
      [](VDrawing &g) {
          square(g, 0, 0, 40, 30, layer(g, "shallow"));
          g.addCircle(20, 15, 8, 90, 90, true, layer(g, "deep"), false);
      },
      { { "shallow", "-0.5" }, { "deep", "-3" } } },
    { "points",
      [](VDrawing &g) {
          const int l = layer(g, "drill");
          // Points and a line share one layer, with the line added between the points.
          g.addPoint(5, 5, l, false);
          g.addPoint(15, 5, l, false);
          g.addLine(0, 10, 20, 10, l, false);
          g.addPoint(25, 5, l, false);
      },
      {} },
    { "text",
      [](VDrawing &g) {
          // The font number comes from looking up "normal" at run time, so it depends on the fonts
          // that are loaded.
          g.addText(0, 0, fonts()->getFontNumber(QStringLiteral("normal")), QStringLiteral("VT"),
                    VElement::TEXTSTRAIGHT | VElement::TEXTLEFT, 10, 0, 0, 2, 6, 14,
                    layer(g, "text"), false);
      },
      {} },
};

} // namespace ncgolden

#endif // NCGOLDENDRAWINGS_H
