/*
 * Helpers for edit tests: they build a VGraphic from text lines, run edit commands written as
 * words, and describe elements as text for comparison with expected lines. addFromLine and runEdit
 * split a line on blanks, check the numbers with parseFloats, and call the matching VGraphic add
 * or edit method. Before a transformation, runEdit fills the graphic's preview list with moved
 * copies. describeElement, describeAll and describeShown write the type, the layer, the geometry
 * formatted by goldenNumber, and the flags. countNotWhite counts the drawn pixels of a rendered
 * image.
 */
#include "editsupport.h"

#include "core/velement.h"
#include "core/vgraphic.h"
#include "files/vfonts.h"
#include "testsupport.h"

#include <functional>
#include <map>

namespace EditSupport {

namespace {

QString num(double v)
{
    // Numbers go through goldenNumber so that described geometry has the same form as the expected
    // text.
    return goldenNumber(v);
}

QString typeName(int type)
{
    switch (type) {
    case VElement::POINT:
        return QStringLiteral("POINT");
    case VElement::LINE:
        return QStringLiteral("LINE");
    case VElement::ARC:
        return QStringLiteral("ARC");
    case VElement::CIRCLE:
        return QStringLiteral("CIRCLE");
    case VElement::TEXT:
        return QStringLiteral("TEXT");
    case VElement::RECT:
        return QStringLiteral("RECT");
    case VElement::RAPID:
        return QStringLiteral("RAPID");
    default:
        // A type not listed here is written as TYPE followed by its number, for example TYPE9.
        return QStringLiteral("TYPE%1").arg(type);
    }
}

// Type, layer and geometry.
QStringList geometry(const VGraphic &g, const VElement *e)
{
    QStringList f { typeName(e->type), g.getLayerName(e->layer) };
    // A layer without a name is written as "layer" followed by its number, for example layer3.
    if (f.last().isEmpty())
        f.last() = QStringLiteral("layer%1").arg(e->layer);
    // A point gives one position; an arc or circle gives its centre and radius, plus both angles
    // for an arc and "R" when reversed. Text gives x1, y1, y2, a1 and the string, and every other
    // type, lines included, gives both corner points.
    switch (e->type) {
    case VElement::POINT:
        f << num(e->x1) << num(e->y1);
        break;
    case VElement::ARC:
    case VElement::CIRCLE:
        f << num(e->cx) << num(e->cy) << num(e->cr);
        if (e->type == VElement::ARC)
            f << num(e->a1) << num(e->a2);
        if (e->hasFlags(VElement::REVERSED))
            f << QStringLiteral("R");
        break;
    case VElement::TEXT:
        f << num(e->x1) << num(e->y1) << num(e->y2) << num(e->a1) << e->text;
        break;
    default:
        f << num(e->x1) << num(e->y1) << num(e->x2) << num(e->y2);
    }
    return f;
}

bool parseFloats(const QStringList &words, int from, int count, float *out)
{
    if (words.size() < from + count)
        return false;
    for (int i = 0; i < count; ++i) {
        bool ok = false;
        out[i] = words.at(from + i).toFloat(&ok);
        if (!ok)
            return false;
    }
    return true;
}

VElement *elementAt(VGraphic &g, const QString &word)
{
    bool ok = false;
    const int index = word.toInt(&ok);
    // The word must be an integer within the element list; anything else gives nullptr, which
    // callers take as a failed command.
    return ok && index >= 0 && index < g.elements.size() ? g.elements.at(index) : nullptr;
}

bool isEnd(const QString &word)
{
    // Only the exact word "end" counts; any other word means the start.
    return word == QLatin1String("end");
}

// tag / untag with a kind and its arguments.
bool runTag(VGraphic &g, bool tag, const QStringList &w)
{
    // The second word chooses the kind. all, none and invert take no arguments and make the same
    // call for tag and untag. window and points take four numbers, fence four, contour an element
    // index, layer a name whose number is above 0, and doubles one number; an unknown kind or bad
    // arguments return false.
    const QString kind = w.value(1);
    float v[4];
    if (kind == QLatin1String("all"))
        g.tagAll(true);
    else if (kind == QLatin1String("none"))
        g.tagNothing(true);
    else if (kind == QLatin1String("invert"))
        g.tagInvert(true);
    else if ((kind == QLatin1String("window") || kind == QLatin1String("points"))
             && parseFloats(w, 2, 4, v))
        g.tagRange(v[0], v[1], v[2], v[3], tag, true, kind == QLatin1String("points"));
    else if (kind == QLatin1String("fence") && parseFloats(w, 2, 4, v))
        g.tagInters(v[0], v[1], v[2], v[3], tag, true);
    else if (kind == QLatin1String("contour") && elementAt(g, w.value(2)))
        g.tagContour(elementAt(g, w.value(2)), tag, true);
    else if (kind == QLatin1String("layer") && g.getLayerNumber(w.value(2)) > 0)
        g.tagLayer(g.getLayerNumber(w.value(2)), tag, true);
    else if (kind == QLatin1String("doubles") && parseFloats(w, 2, 1, v))
        g.tagDoubles(v[0], true);
    else
        return false;
    return true;
}

} // namespace

void fillPreview(VGraphic &g, float refX, float refY, bool all)
{
    // The preview list owns its copies, so the old ones are deleted before it is refilled.
    qDeleteAll(g.previewList);
    g.previewList.clear();
    for (const VElement *e : g.elements) {
        // Only visible elements are copied, and only tagged ones unless all is set.
        if (!e->hasFlags(VElement::VISIBLE) || (!all && !e->hasFlags(VElement::TAGGED)))
            continue;
        auto *copy = new VElement(&g);
        copy->copyGeometryFrom(e);
        // Each copy is moved by minus the reference point, so the preview is relative to it.
        copy->move(-refX, -refY);
        g.previewList.append(copy);
    }
}

QString describeElement(const VGraphic &g, const VElement *e, int index)
{
    // The line is the index, the geometry, the names of the set flags in a fixed order, "hidden"
    // for invisible but not deleted elements, and the create and delete steps when they are not
    // zero. For example, a visible tagged element 3 created in step 2 gives "3 LINE layer x1 y1 x2
    // y2 tagged new:2".
    QStringList f { QString::number(index) };
    f << geometry(g, e);
    const struct
    {
        quint32 bit;
        const char *name;
    } marks[] = { { VElement::TAGGED, "tagged" },
                  { VElement::TAGSTP, "start" },
                  { VElement::TAGEND, "end" },
                  { VElement::DELETED, "deleted" } };
    for (const auto &m : marks) {
        if (e->hasFlags(m.bit))
            f << QLatin1String(m.name);
    }
    if (!e->hasFlags(VElement::VISIBLE) && !e->hasFlags(VElement::DELETED))
        f << QStringLiteral("hidden");
    if (e->createdStep)
        f << QStringLiteral("new:%1").arg(e->createdStep);
    if (e->deletedStep)
        f << QStringLiteral("gone:%1").arg(e->deletedStep);
    return f.join(QLatin1Char(' '));
}

QStringList describeAll(const VGraphic &g)
{
    QStringList out;
    // Every element is listed, deleted and hidden ones included, by its position, so the numbers
    // match the element indexes that runEdit takes.
    for (int i = 0; i < g.elements.size(); ++i)
        out << describeElement(g, g.elements.at(i), i);
    return out;
}

QStringList describeShown(const VGraphic &g)
{
    QStringList out;
    // Only visible elements are listed, without index or flags, as a user would see them.
    for (const VElement *e : g.elements) {
        if (e->hasFlags(VElement::VISIBLE))
            out << geometry(g, e).join(QLatin1Char(' '));
    }
    return out;
}

bool addFromLine(VGraphic &g, const QString &line)
{
    // The line has the form "TYPE numbers [layer]"; a missing layer name gives layer "0".
    const QStringList w = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString type = w.value(0);
    float v[5];
    // The layer name, when one follows the numbers, else "0".
    const auto layerAfter = [&](int index) {
        const QString name = w.value(index);
        return name.isEmpty() ? g.addLayer(QStringLiteral("0")) : g.addLayer(name);
    };
    int added = -1;
    if (type == QLatin1String("LINE") && parseFloats(w, 1, 4, v)) {
        added = g.addLine(v[0], v[1], v[2], v[3], layerAfter(5), false);
    } else if (type == QLatin1String("POINT") && parseFloats(w, 1, 2, v)) {
        added = g.addPoint(v[0], v[1], layerAfter(3), false);
    } else if (type == QLatin1String("CIRCLE") && parseFloats(w, 1, 3, v)) {
        added = g.addCircle(v[0], v[1], v[2], 0, 0, false, layerAfter(4), false);
    } else if (type == QLatin1String("ARC") && parseFloats(w, 1, 5, v)) {
        // An "R" after the five arc numbers marks the arc as reversed and moves the layer name one
        // word further.
        const bool reversed = w.value(6) == QLatin1String("R");
        added
            = g.addArc(v[0], v[1], v[2], v[3], v[4], reversed, layerAfter(reversed ? 7 : 6), false);
    } else if (type == QLatin1String("TEXT") && parseFloats(w, 1, 3, v) && w.size() >= 5) {
        added = g.addText(v[0], v[1], fonts()->getFontNumber(QStringLiteral("normal")), w[4],
                          VElement::TEXTSTRAIGHT | VElement::TEXTLEFT, v[2], 0, 0, 2, 6, 14,
                          layerAfter(5), false);
    }
    // An unknown type or bad numbers leave added at -1, so the result is false.
    return added >= 0;
}

bool runEdit(VGraphic &g, const QString &line)
{
    const QStringList w = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString op = w.value(0);
    float v[8];
    bool ok = false;
    // The second word is read as the copy count for every command, but only the transformations
    // require it to be an integer.
    const int copies = w.value(1).toInt(&ok);
    // Tag commands are handled before the others, and their result comes from runTag.
    if (op == QLatin1String("tag") || op == QLatin1String("untag"))
        return runTag(g, op == QLatin1String("tag"), w);
    if (op == QLatin1String("undo")) {
        g.undo();
    } else if (op == QLatin1String("redo")) {
        g.redo();
    } else if (op == QLatin1String("move") && ok && parseFloats(w, 2, 4, v)) {
        const bool all = w.value(6) == QLatin1String("all");
        fillPreview(g, v[0], v[1], all);
        g.editMove(copies, v[0], v[1], v[2], v[3], all, true);
    } else if (op == QLatin1String("rotate") && ok && parseFloats(w, 2, 3, v)) {
        fillPreview(g, 0, 0);
        g.editRotate(copies, v[0], v[1], v[2], true);
    } else if (op == QLatin1String("scale") && ok && parseFloats(w, 2, 3, v)) {
        fillPreview(g, 0, 0);
        g.editScale(copies, v[0], v[1], v[2], true);
    } else if (op == QLatin1String("mirror") && ok && parseFloats(w, 2, 4, v)) {
        fillPreview(g, 0, 0);
        g.editMirror(copies, v[0], v[1], v[2], v[3], true);
    } else if (op == QLatin1String("moverotate") && ok && parseFloats(w, 2, 7, v)) {
        fillPreview(g, v[3], v[4]);
        g.editMoveRotate(copies, v[0], v[1], v[2], v[3], v[4], v[5], v[6], true);
    } else if (op == QLatin1String("rotaterotate") && ok && parseFloats(w, 2, 6, v)) {
        fillPreview(g, v[4], v[5]);
        g.editRotateRotate(copies, v[0], v[1], v[2], v[3], v[4], v[5], true);
    } else if (op == QLatin1String("delete")) {
        g.editDelete(true);
    } else if (op == QLatin1String("layer") && w.size() == 2) {
        g.editLayer(w[1], true);
    } else if (op == QLatin1String("explode")) {
        g.editTextElements(true);
    } else if (op == QLatin1String("trim") && elementAt(g, w.value(1)) && parseFloats(w, 3, 2, v)) {
        float c[3] = { v[0], v[1], 0 };
        if (w.size() >= 8 && !parseFloats(w, 5, 3, c))
            return false;
        g.editTrim(elementAt(g, w[1]), isEnd(w[2]), v[0], v[1], c[0], c[1], c[2], true);
    } else if (op == QLatin1String("cut") && elementAt(g, w.value(1)) && parseFloats(w, 2, 2, v)) {
        g.editCut(elementAt(g, w[1]), v[0], v[1], true);
    } else if (op == QLatin1String("stretch") && parseFloats(w, 1, 2, v)) {
        g.editStretch(v[0], v[1], true);
    } else if (op == QLatin1String("round") && elementAt(g, w.value(1)) && elementAt(g, w.value(2))
               && parseFloats(w, 3, 1, v) && parseFloats(w, 7, 2, v + 1)) {
        g.editRound(elementAt(g, w[1]), elementAt(g, w[2]), v[0], w[4] == QLatin1String("trim"),
                    isEnd(w[5]), isEnd(w[6]), v[1], v[2], 0, 0, true);
    } else if (op == QLatin1String("bevel") && elementAt(g, w.value(1)) && elementAt(g, w.value(2))
               && parseFloats(w, 3, 2, v) && parseFloats(w, 8, 2, v + 2)) {
        g.editBevel(elementAt(g, w[1]), elementAt(g, w[2]), v[0], v[1],
                    w[5] == QLatin1String("trim"), isEnd(w[6]), isEnd(w[7]), v[2], v[3], true);
    } else {
        // An unknown command or bad arguments return false; otherwise the result is true, whatever
        // the VGraphic method did.
        return false;
    }
    return true;
}

int countNotWhite(const QImage &image)
{
    int count = 0;
    // A pixel counts when its RGB bits are not pure white; the mask ignores alpha.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xffffff) != 0xffffff;
    }
    return count;
}

} // namespace EditSupport
