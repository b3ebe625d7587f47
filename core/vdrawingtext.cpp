// Laying texts out into the strokes of their font.
#include "core/vdrawing.h"

#include "core/velement.h"
#include "core/vmath.h"
#include "core/vstrokefonts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A line break is LF, CR, or one of the pairs CR LF and LF CR; returns the characters it
// takes at i (0 when there is none).
int lineBreakLength(const QString &text, qsizetype i)
{
    const char16_t c = text.at(i).unicode();
    if (c != '\n' && c != '\r')
        return 0;
    if (i + 1 < text.size()) {
        const char16_t d = text.at(i + 1).unicode();
        if ((d == '\n' || d == '\r') && d != c)
            return 2;
    }
    return 1;
}

int countLines(const QString &text)
{
    int lines = 1;
    for (qsizetype i = 0; i < text.size();) {
        const int breakLength = lineBreakLength(text, i);
        lines += breakLength > 0 ? 1 : 0;
        i += std::max(breakLength, 1);
    }
    return lines;
}

} // namespace

void VDrawing::textToElements(const VElement *text, bool add, bool draw, VPainter *painter,
                              bool bounds, float *left, float *top, float *right, float *bottom,
                              bool stamp, bool startStep)
{
    // The box grows from the empty box: from infinities, not from the no-value mark, which a
    // text beyond 32,768 would keep as its left or bottom edge.
    if (bounds) {
        // Starting from infinities, the first stroke replaces every edge through min and max. A
        // text that yields no stroke leaves an inverted box, with left above right. Top grows with
        // max and bottom with min.
        constexpr float Empty = std::numeric_limits<float>::infinity();
        if (left)
            *left = Empty;
        if (top)
            *top = -Empty;
        if (right)
            *right = -Empty;
        if (bottom)
            *bottom = Empty;
    }
    // The box is set even when nothing is laid out, so callers always get defined edges.
    if (!text || text->type != VElement::TEXT || text->text.isEmpty())
        return;
    // Each stroke gets the text's layer and is used in one way only, in this order: added, drawn,
    // or measured.
    const auto takeStroke = [&](VElement &stroke) {
        stroke.layer = text->layer;
        if (add) {
            // addElement copies the stroke's geometry into a new element, so the one stroke can be
            // filled again for the next piece.
            if (addElement(&stroke, stamp) < 0)
                outOfMemory();
        } else if (draw && painter) {
            drawTextStroke(stroke, painter);
        } else if (bounds) {
            if (left)
                *left = std::min(*left, stroke.left);
            if (top)
                *top = std::max(*top, stroke.top);
            if (right)
                *right = std::max(*right, stroke.right);
            if (bottom)
                *bottom = std::min(*bottom, stroke.bottom);
        }
    };
    layOutText(text, false, takeStroke);
    // The step starts only after every stroke of the text has been added.
    if (add && startStep)
        startUndoStep();
}

void VDrawing::layOutText(const VElement *text, bool coarse,
                          const std::function<void(VElement &)> &takeStroke)
{
    if (!text || text->type != VElement::TEXT || text->text.isEmpty())
        return;
    const VStrokeFonts *f = VStrokeFonts::instance();
    const QString &s = text->text;
    const int font = int(text->a2);
    const double h = text->y2;
    const double letterSpacing = text->x2;
    const double wordSpacing = text->cx;
    const double lineDistance = text->cy;
    const double deg = VRadToDeg;
    const bool ccwArc = text->hasFlags(VElement::TEXTARCCCW);
    // When both arc flags are set, counter-clockwise wins.
    const bool cwArc = !ccwArc && text->hasFlags(VElement::TEXTARCCW);
    // An arc whose radius is near 0, or falls to it for a later line, gives no room to lay
    // letters out on: such a text runs straight.
    const double lastRadius = text->cr + (ccwArc ? 1.0 : -1.0) * lineDistance * (countLines(s) - 1);
    const bool onArc = (ccwArc || cwArc) && text->cr > VTolerance && lastRadius > VTolerance;
    // Angles and radii change by sign: +1 for counter-clockwise, -1 for clockwise.
    const double sign = ccwArc ? 1.0 : -1.0;

    // One stroke is refilled for every piece, so takeStroke has to copy what it keeps.
    VElement stroke;
    // Coarse straight texts: the word being laid out, as one line through the middle of its
    // letters (the letters' up direction is the text direction turned by 90 degrees).
    bool wordOpen = false;
    double wordX1 = 0, wordY1 = 0, wordX2 = 0, wordY2 = 0;
    // Called at spaces, at line breaks and at the end, so a coarse word never reaches across a gap
    // or a line.
    const auto closeWord = [&]() {
        if (!wordOpen)
            return;
        wordOpen = false;
        stroke.setLine(float(wordX1), float(wordY1), float(wordX2), float(wordY2), text->layer);
        takeStroke(stroke);
    };

    double px = text->x1;
    double py = text->y1;
    double phi = text->a1;
    double radius = text->cr;
    // The straight direction comes from the start angle and stays the same for every line.
    const double dirX = std::cos(degToRad(text->a1));
    const double dirY = std::sin(degToRad(text->a1));
    int lineIndex = 0;
    bool lineStart = true;
    bool afterLetter = false;
    for (qsizetype i = 0; i < s.size();) {
        const int breakLength = lineBreakLength(s, i);
        if (breakLength > 0) {
            closeWord();
            ++lineIndex;
            if (onArc) {
                phi = text->a1;
                radius += sign * lineDistance;
            } else {
                px = text->x1 + lineIndex * lineDistance * std::cos(degToRad(text->a1 - 90.0));
                py = text->y1 + lineIndex * lineDistance * std::sin(degToRad(text->a1 - 90.0));
            }
            lineStart = true;
            afterLetter = false;
            i += breakLength;
            continue;
        }
        if (lineStart) {
            // The width of the line beginning at i is measured once, at its first character that
            // is not a break, so alignment applies to each line on its own.
            const double width = f->getLineWidth(font, s, int(i), float(h), float(letterSpacing),
                                                 float(wordSpacing));
            double shift = 0;
            if (text->hasFlags(VElement::TEXTCENTER))
                shift = width / 2;
            else if (text->hasFlags(VElement::TEXTRIGHT))
                shift = width;
            if (onArc) {
                // The shift is an arc length turned into degrees. A shift of 10 on radius 50 is
                // 0.2 rad, about 11.46 degrees, taken back against the writing direction.
                phi -= sign * shift * deg / radius;
            } else {
                px -= shift * dirX;
                py -= shift * dirY;
            }
            lineStart = false;
        }
        const char16_t c = s.at(i).unicode();
        ++i;
        if (c == ' ') {
            closeWord();
            // The previous letter already added letterSpacing, which is taken back here. With
            // spacing 1 and word spacing 4, the gap after a letter is 4.
            const double advance = wordSpacing - (afterLetter ? letterSpacing : 0.0);
            if (onArc) {
                phi += sign * advance * deg / radius;
            } else {
                px += advance * dirX;
                py += advance * dirY;
            }
            afterLetter = false;
            continue;
        }
        // Letters are looked up by one byte, so anything above 255 is laid out as '?'.
        const uchar letter = c <= 255 ? uchar(c) : uchar('?');
        const int count = f->getLetterElementCount(font, letter);
        const double width = f->getLetterWidth(font, letter, float(h));
        if (onArc) {
            const double letterAngle = width * deg / radius;
            const double spacingAngle = letterSpacing * deg / radius;
            // theta is the middle of the letter. Centring the letter there keeps it symmetric
            // about its radius.
            const double theta = phi + sign * letterAngle / 2;
            const double mx = text->x1 + radius * std::cos(degToRad(theta));
            const double my = text->y1 + radius * std::sin(degToRad(theta));
            // The letter is turned along the tangent: theta + 90 counter-clockwise, theta - 90
            // clockwise.
            const float rotation = correctAngle(float(theta + sign * 90.0));
            if (coarse && count > 0) {
                // The chord through the letter's middle: clockwise letters stand outwards,
                // counter-clockwise ones hang inwards.
                const double middle = radius - sign * h / 2;
                const double from = degToRad(theta - letterAngle / 2);
                const double to = degToRad(theta + letterAngle / 2);
                stroke.setLine(float(text->x1 + middle * std::cos(from)),
                               float(text->y1 + middle * std::sin(from)),
                               float(text->x1 + middle * std::cos(to)),
                               float(text->y1 + middle * std::sin(to)), text->layer);
                takeStroke(stroke);
            }
            if (!coarse) {
                const VStrokeFonts::LetterPlacement placed = f->placeLetter(
                    font, letter, float(h), float(mx), float(my), rotation, VElement::TEXTCENTER);
                for (int n = 0; n < placed.count; ++n) {
                    if (f->getPlacedElement(placed, n, &stroke))
                        takeStroke(stroke);
                }
            }
            // On an arc the angle advances for every character, whether or not it has strokes.
            phi += sign * (letterAngle + spacingAngle);
        } else {
            if (coarse && count > 0) {
                // Half the height along the direction turned 90 degrees counter-clockwise puts the
                // coarse line through the middle of the letters.
                const double upX = -dirY * h / 2;
                const double upY = dirX * h / 2;
                // A word starts at its first letter with strokes, and each later letter moves the
                // word's end along.
                if (!wordOpen) {
                    wordOpen = true;
                    wordX1 = px + upX;
                    wordY1 = py + upY;
                }
                wordX2 = px + width * dirX + upX;
                wordY2 = py + width * dirY + upY;
            }
            if (!coarse) {
                const VStrokeFonts::LetterPlacement placed = f->placeLetter(
                    font, letter, float(h), float(px), float(py), text->a1, VElement::TEXTLEFT);
                for (int n = 0; n < placed.count; ++n) {
                    if (f->getPlacedElement(placed, n, &stroke))
                        takeStroke(stroke);
                }
            }
            // A letter without strokes does not move the pen on a straight line.
            if (count > 0) {
                px += (width + letterSpacing) * dirX;
                py += (width + letterSpacing) * dirY;
            }
        }
        // A space after a letter without strokes takes no letter spacing back.
        afterLetter = count > 0;
    }
    // The last word has no space or break after it to close it.
    closeWord();
}
