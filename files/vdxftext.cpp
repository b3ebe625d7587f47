/*
 * Turns the groups of a DXF TEXT, the program's extended-data text record and a style name into a
 * text element's placement and settings. SettingsReader::take is fed each extended-data group of
 * one entity in order and walks a state machine: Outside until our application name, Started until
 * the record name, then Values for five numbers, ending in Complete or Broken, which later groups
 * no longer change. place measures the text with the stroke fonts (lineWidth, letterExtent) to
 * turn aligned, fit and vertical alignments into a left, centre or right reference point on the
 * baseline. placeOnArc only picks the point and alignment, and readStyle reads an arc layout from
 * the end of a style name.
 */
#include "files/vdxftext.h"

#include "core/velement.h"
#include "files/vdecimal.h"
#include "files/vfiledxf.h"
#include "files/vfonts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace VDxfText {

namespace {

// The vertical extent of a letter of the font laid out at the height, from its baseline.
void letterExtent(int font, uchar letter, double height, double &bottom, double &top)
{
    // The letter is laid out at the origin with angle zero, so its strokes' bottom and top are
    // heights measured from the baseline.
    const VFonts *f = fonts();
    const VStrokeFonts::LetterPlacement placed
        = f->placeLetter(font, letter, float(height), 0, 0, 0, VElement::TEXTLEFT);
    // The range starts empty (bottom +inf, top -inf), so the first stroke sets both ends.
    bottom = std::numeric_limits<double>::infinity();
    top = -bottom;
    VElement stroke;
    for (int n = 0; n < placed.count; ++n) {
        if (f->getPlacedElement(placed, n, &stroke)) {
            bottom = std::min(bottom, double(stroke.bottom));
            top = std::max(top, double(stroke.top));
        }
    }
    // A letter without strokes leaves bottom above top, and a NaN fails the comparison too; both
    // ends then become 0, so that letter lifts nothing.
    if (!(bottom <= top))
        bottom = top = 0;
}

double lineWidth(int font, const QString &text, double height, double letterSpacing,
                 double wordSpacing)
{
    return double(fonts()->getLineWidth(font, text, 0, float(height), float(letterSpacing),
                                        float(wordSpacing)));
}

} // namespace

void SettingsReader::take(int code, std::string_view value)
{
    value = VDecimal::trimmed(value);
    if (code == 1001) {
        // A record of another application ends ours; ours starts anew.
        if (m_state == Started || m_state == Values)
            m_state = Broken;
        // Complete and Broken are final: a further 1001 group with our name does not start the
        // record again.
        if (m_state != Complete && m_state != Broken && value == ApplicationName)
            m_state = Started;
        return;
    }
    if (m_state == Started) {
        // The first group after our name must be the 1000 group holding TextRecord; anything else
        // breaks the record.
        m_state = code == 1000 && value == TextRecord ? Values : Broken;
        return;
    }
    // Groups before our record, or after it is Complete or Broken, are passed over.
    if (m_state != Values)
        return;
    double v = 0;
    // Every value must be a finite number within MaxValue: "nan" or "1e400" breaks the record.
    if (!VDecimal::toDouble(value, v) || !std::isfinite(v) || std::fabs(v) > VFileDxf::MaxValue) {
        m_state = Broken;
        return;
    }
    switch (m_values) {
    case 0: {
        const int layout = int(v);
        // The first value must be a 1070 integer 0, 1 or 2: 1.5 fails because int(1.5) is 1, which
        // differs from 1.5.
        if (code != 1070 || double(layout) != v
            || (layout != Straight && layout != ArcCcw && layout != ArcCw)) {
            m_state = Broken;
            return;
        }
        m_settings.layout = layout == ArcCcw
            ? VElement::TEXTARCCCW
            : (layout == ArcCw ? VElement::TEXTARCCW : VElement::TEXTSTRAIGHT);
        break;
    }
    case 1:
        m_settings.radius = v;
        break;
    case 2:
        m_settings.letterSpacing = v;
        break;
    case 3:
        m_settings.wordSpacing = v;
        break;
    case 4:
        m_settings.lineDistance = v;
        break;
    default:
        break;
    }
    // The four values after the layout must be 1040 reals; one is stored before this check, but a
    // Broken record never counts as valid.
    if (m_values > 0 && code != 1040) {
        m_state = Broken;
        return;
    }
    ++m_values;
    // The order is layout, radius, letter spacing, word spacing, line distance; any sixth value is
    // passed over, since the state is no longer Values.
    if (m_values == 5) {
        // A text on an arc needs a radius to lay its letters out on.
        const bool onArc = m_settings.layout != VElement::TEXTSTRAIGHT;
        // Layout 1 with radius 0 breaks the record; a straight text takes any radius.
        m_state = !onArc || m_settings.radius > 0 ? Complete : Broken;
    }
}

Placement place(const Groups &g, int font, const QString &text, double letterSpacing,
                double wordSpacing, double lineDistance)
{
    Placement p;
    p.height = g.height;
    p.angle = g.angle;
    p.letterSpacing = letterSpacing;
    p.wordSpacing = wordSpacing;
    p.lineDistance = lineDistance;
    p.alignment = VElement::TEXTLEFT;
    p.at = g.first;
    // Horizontal codes above 5 count as left too; left on the baseline needs no measuring.
    const bool leftOnBaseline = (g.horizontal == 0 || g.horizontal > 5) && g.vertical == 0;
    if (leftOnBaseline)
        return p;
    // Without 11/21 the first point serves as the alignment point.
    const VPointD anchor = g.haveSecond ? g.second : g.first;
    p.at = anchor;

    // Aligned and fit: the baseline runs from the first point to the alignment point.
    if (g.horizontal == 3 || g.horizontal == 5) {
        const double dx = anchor.x - g.first.x;
        const double dy = anchor.y - g.first.y;
        const double span = std::hypot(dx, dy);
        const double width = lineWidth(font, text, g.height, letterSpacing, wordSpacing);
        // Coinciding points or a text without width cannot be stretched: the text is centred on
        // the alignment point at its own height and angle.
        if (!(span > VTolerance) || !(width > VTolerance)) {
            p.alignment = VElement::TEXTCENTER;
            return p;
        }
        p.at = g.first;
        // The direction from the first point to the alignment point replaces the text's own angle.
        p.angle = radToDeg(std::atan2(dy, dx));
        if (g.horizontal == 3) {
            // Letters and spacings grow with the height alike.
            const double scale = span / width;
            // Span 50 and width 25 give scale 2: height 10 becomes 20.
            p.height = g.height * scale;
            p.letterSpacing = letterSpacing * scale;
            p.wordSpacing = wordSpacing * scale;
            p.lineDistance = lineDistance * scale;
            return p;
        }
        // The width grows linearly with the letter spacing; a text without two letters
        // stands in the middle of the span.
        const double slope
            = lineWidth(font, text, g.height, letterSpacing + 1, wordSpacing) - width;
        if (slope > VTolerance) {
            // Width 40 at spacing s and 43 at s + 1 give slope 3; a span of 52 then needs spacing
            // s + 4.
            p.letterSpacing = letterSpacing + (span - width) / slope;
        } else {
            p.at = VPointD { (g.first.x + anchor.x) / 2, (g.first.y + anchor.y) / 2 };
            p.alignment = VElement::TEXTCENTER;
        }
        return p;
    }

    // Middle (4) centres horizontally like centre; aligned and fit have already returned.
    if (g.horizontal == 1 || g.horizontal == 4)
        p.alignment = VElement::TEXTCENTER;
    else if (g.horizontal == 2)
        p.alignment = VElement::TEXTRIGHT;

    // The baseline lies below the alignment point by the part of the font's height that the
    // vertical alignment names: its capitals for top and middle, its descender for bottom.
    double capBottom = 0;
    double capTop = 0;
    double descender = 0;
    double ascender = 0;
    // The top of 'H' gives the capital height, the bottom of 'p' the descender.
    letterExtent(font, 'H', g.height, capBottom, capTop);
    letterExtent(font, 'p', g.height, descender, ascender);
    // A 'p' that stays above the baseline gives descender 0, so bottom alignment never lowers the
    // baseline below the point.
    descender = std::min(descender, 0.0);
    double lift = 0; // from the baseline up to the alignment point
    // Middle takes the midpoint between capital top and descender, whatever group 73 says.
    if (g.horizontal == 4)
        lift = (capTop + descender) / 2;
    else if (g.vertical == 1)
        lift = descender;
    else if (g.vertical == 2)
        lift = capTop / 2;
    else if (g.vertical == 3)
        lift = capTop;
    // The point moves against the text's up direction (-sin a, cos a) by lift: at angle 0 with
    // capTop 7, top alignment lowers the baseline by 7.
    const double a = degToRad(g.angle);
    p.at.x += lift * std::sin(a);
    p.at.y -= lift * std::cos(a);
    return p;
}

Placement placeOnArc(const Groups &g, double letterSpacing, double wordSpacing,
                     double lineDistance)
{
    Placement p;
    p.height = g.height;
    p.angle = g.angle;
    p.letterSpacing = letterSpacing;
    p.wordSpacing = wordSpacing;
    p.lineDistance = lineDistance;
    // The alignment point counts only when some alignment is named and 11/21 were read.
    const bool aligned = g.horizontal != 0 || g.vertical != 0;
    p.at = aligned && g.haveSecond ? g.second : g.first;
    // Codes 3 to 5 (aligned, middle, fit) fall back to left here, as 0 does.
    p.alignment = g.horizontal == 1 ? VElement::TEXTCENTER
                                    : (g.horizontal == 2 ? VElement::TEXTRIGHT : VElement::TEXTLEFT);
    return p;
}

Style readStyle(std::string_view name)
{
    using namespace std::literals;
    Style style;
    // The substring may stand anywhere in the name, so "my_cursive" is cursive, on an arc or
    // straight.
    style.font = name.find("cursive"sv) != std::string_view::npos ? QStringLiteral("cursive")
                                                                  : QStringLiteral("normal");
    style.layout = VElement::TEXTSTRAIGHT;
    // The last radius mark counts; everything before it is the head that must carry the direction
    // mark.
    const size_t hash = name.rfind(VFileDxf::ArcTextRadiusMark);
    if (hash == std::string_view::npos)
        return style;
    const std::string_view head = name.substr(0, hash);
    double r = 0;
    const bool ccw = head.ends_with(VFileDxf::ArcTextCcwMark);
    const bool isArc = ccw || head.ends_with(VFileDxf::ArcTextCwMark);
    // A radius that does not parse, is not positive or exceeds MaxValue leaves the style straight,
    // with its font kept.
    if (isArc && VDecimal::toDouble(name.substr(hash + 1), r) && r > 0 && r <= VFileDxf::MaxValue) {
        style.layout = ccw ? VElement::TEXTARCCCW : VElement::TEXTARCCW;
        style.radius = r;
    }
    return style;
}

} // namespace VDxfText
