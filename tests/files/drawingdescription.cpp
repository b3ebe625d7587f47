/*
 * Turns a drawing into the line-per-element text that the reader golden files hold, and compares
 * such text with expected lines. describe builds each line from live, layerLine, textFlags and
 * num. expectDescription first requires equal line counts, then checks each line with sameLine,
 * which splits both lines with tokens and lets numbers differ by up to 0.0015 while every other
 * token must match exactly. readExpectedLines loads golden files, writeFile writes test input, and
 * allFiniteElements and isChain check geometry directly.
 */
#include "drawingdescription.h"

#include <QFile>

#include "core/velement.h"
#include "core/vdrawing.h"
#include "core/vlayer.h"
#include "files/vfonts.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace DrawingDescription {

namespace {

// Every number in a description goes through goldenNumber, so actual and golden lines share one
// number form.
QString num(double v)
{
    return goldenNumber(v);
}

} // namespace

QList<const VElement *> live(const VDrawing &g, int type)
{
    QList<const VElement *> result;
    // Walks every stored element, deleted ones included, and keeps drawing order; the flag test
    // alone decides what is live.
    for (const VElement *e : g.elements) {
        if (e->hasFlags(VElement::ACTIVE) && !e->hasFlags(VElement::DELETED)
            && (type == VElement::NOTYPE || e->type == type))
            result << e;
    }
    return result;
}

QString textFlags(quint32 flags)
{
    const struct
    {
        quint32 bit;
        const char *name;
    } names[] = { { VElement::TEXTSTRAIGHT, "STRAIGHT" }, { VElement::TEXTARCCW, "ARCCW" },
                  { VElement::TEXTARCCCW, "ARCCCW" },     { VElement::TEXTLEFT, "LEFT" },
                  { VElement::TEXTRIGHT, "RIGHT" },       { VElement::TEXTCENTER, "CENTER" } };
    // Names follow the table's order, not the bit order of the argument, so STRAIGHT with LEFT
    // always reads "STRAIGHT|LEFT".
    QStringList parts;
    for (const auto &n : names) {
        if (flags & n.bit)
            parts << QLatin1String(n.name);
    }
    // "-" stands in for no bits, because an empty field would vanish in tokens and shift every
    // later field of the line.
    return parts.isEmpty() ? QStringLiteral("-") : parts.join(QLatin1Char('|'));
}

QString layerLine(const VDrawing &g)
{
    QStringList layerNames;
    // Only USED layers are named, in the drawing's layer order; with none the line is "LAYERS ",
    // which tokens reads as the single token LAYERS.
    for (const VLayer *layer : g.layers) {
        if (layer->hasFlags(VLayer::USED))
            layerNames << layer->name;
    }
    return QStringLiteral("LAYERS ") + layerNames.join(QLatin1Char(' '));
}

bool readExpectedLines(const QString &path, QStringList *lines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    lines->clear();
    // Trimming comes before the '#' test, so an indented comment is dropped too; a '#' later in a
    // line is kept as text.
    for (const QString &line : QString::fromUtf8(file.readAll()).split('\n')) {
        const QString t = line.trimmed();
        if (!t.isEmpty() && !t.startsWith(QLatin1Char('#')))
            *lines << t;
    }
    return true;
}

QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A failed open is a non-fatal failure, so the test goes on and the path is still returned.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(path);
    f.write(bytes);
    return path;
}

// One line for the layer list, then one line per live element.
QStringList describe(const VDrawing &g)
{
    // The layer line comes first, so a description is never empty and element lines start at index
    // 1.
    QStringList out { layerLine(g) };
    for (const VElement *e : live(g)) {
        const QString layer = g.getLayerName(e->layer);
        QStringList f;
        switch (e->type) {
        case VElement::POINT:
            f << "POINT" << layer << num(e->x1) << num(e->y1);
            break;
        case VElement::LINE:
            f << "LINE" << layer << num(e->x1) << num(e->y1) << num(e->x2) << num(e->y2);
            break;
        case VElement::ARC:
            f << "ARC" << layer << num(e->cx) << num(e->cy) << num(e->cr) << num(e->a1)
              << num(e->a2);
            // A reversed arc has one token more than a forward one, so a wrong direction fails on
            // the token count in sameLine.
            if (e->hasFlags(VElement::REVERSED))
                f << "R";
            break;
        case VElement::CIRCLE:
            f << "CIRCLE" << layer << num(e->cx) << num(e->cy) << num(e->cr);
            break;
        case VElement::TEXT: {
            // Quoting keeps a text with blanks as one field: hello world is written "hello world",
            // and tokens gives back hello world without the quotes.
            const QString text = e->text.contains(QLatin1Char(' '))
                ? QLatin1Char('"') + e->text + QLatin1Char('"')
                : e->text;
            // a2 holds the font number, written here by its name; the flags follow, and the text
            // comes last.
            f << "TEXT" << layer << num(e->x1) << num(e->y1) << num(e->y2) << num(e->a1)
              << num(e->cr) << fonts()->getFontName(int(e->a2)) << textFlags(e->flags) << text;
            break;
        }
        default:
            // Other types give only their number, with no layer and no geometry.
            f << "TYPE" << QString::number(e->type);
        }
        out << f.join(QLatin1Char(' '));
    }
    return out;
}

bool allFiniteElements(const VDrawing &g)
{
    for (const VElement *e : g.elements) {
        // All nine values are checked whatever the type, so a value a type does not use must be
        // finite too; deleted elements are checked as well.
        for (float v : { e->x1, e->y1, e->x2, e->y2, e->cx, e->cy, e->cr, e->a1, e->a2 }) {
            if (!std::isfinite(v))
                return false;
        }
    }
    return true;
}

bool isChain(const QList<const VElement *> &lines)
{
    // Only neighbouring lines are compared, so an open chain passes, and an empty or one-line list
    // is a chain.
    for (int i = 1; i < lines.size(); ++i) {
        if (std::fabs(lines[i]->x1 - lines[i - 1]->x2) > 0.001
            || std::fabs(lines[i]->y1 - lines[i - 1]->y2) > 0.001)
            return false;
    }
    return true;
}

// Splits at blanks, keeping "quoted parts" together.
QStringList tokens(const QString &line)
{
    QStringList result;
    QString current;
    bool quoted = false;
    bool started = false;
    // A quote only toggles quoting and marks the token as started, so "" yields an empty token;
    // repeated blanks outside quotes give no empty tokens.
    for (const QChar c : line) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            started = true;
        } else if (c == QLatin1Char(' ') && !quoted) {
            if (started)
                result << current;
            current.clear();
            started = false;
        } else {
            current += c;
            started = true;
        }
    }
    if (started)
        result << current;
    return result;
}

// Numbers agree within the rounding of the description; everything else exactly.
bool sameLine(const QString &actual, const QString &expected)
{
    const QStringList a = tokens(actual);
    const QStringList b = tokens(expected);
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        bool okA = false;
        bool okB = false;
        const double va = a[i].toDouble(&okA);
        const double vb = b[i].toDouble(&okB);
        // The tolerance applies only when both tokens parse as numbers, so 1.000 and 1.001 agree
        // while 1.000 and 1.002 do not; when only one token parses, the two are compared as text
        // and differ.
        if (okA && okB ? std::fabs(va - vb) > 0.0015 : a[i] != b[i])
            return false;
    }
    return true;
}

void expectDescription(const QStringList &actual, const QStringList &expected, const char *name)
{
    // Both full descriptions go into every failure message, so a differing line can be read in
    // context.
    const QString both = QStringLiteral("\nactual:\n  ") + actual.join(QStringLiteral("\n  "))
        + QStringLiteral("\nexpected:\n  ") + expected.join(QStringLiteral("\n  "));
    // ASSERT returns on a length mismatch, so the loop below never indexes past the expected list.
    ASSERT_EQ(actual.size(), expected.size()) << name << qPrintable(both);
    for (int i = 0; i < actual.size(); ++i)
        EXPECT_TRUE(sameLine(actual[i], expected[i])) << name << " line " << i << qPrintable(both);
}

} // namespace DrawingDescription
