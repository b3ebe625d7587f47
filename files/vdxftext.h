#ifndef VDXFTEXT_H
#define VDXFTEXT_H

#include "core/vmath.h"

#include <QString>
#include <QtGlobal>

#include <string_view>

// A TEXT entity of a DXF file and the text element it gives.
//
// What DXF has no group for (the spacings, the line distance and the layout of a text) the
// writer adds as extended data under the program's registered application name:
//   1001 <ApplicationName>, 1000 <TextRecord>, 1070 layout (0 straight, 1 on an arc
//   counter-clockwise, 2 clockwise), 1040 radius of the arc, 1040 letter spacing,
//   1040 word spacing, 1040 line distance.
// Other programs pass it over; a text without it is read with the spacings in proportion to
// its height.
namespace VDxfText {

inline constexpr std::string_view ApplicationName = "VANTREL";
inline constexpr std::string_view TextRecord = "TEXT";
enum Layout { Straight = 0, ArcCcw = 1, ArcCw = 2 };

// The settings that the extended data carries.
struct Settings
{
    quint32 layout = 0; // VElement::TEXTSTRAIGHT, TEXTARCCW or TEXTARCCCW
    double radius = 0;
    double letterSpacing = 0;
    double wordSpacing = 0;
    double lineDistance = 0;
};

// Takes the extended data groups (1001 and up) of one entity, in their order, and keeps the
// record of this program's application when it is whole and plausible.
class SettingsReader
{
public:
    void take(int code, std::string_view value);
    bool valid() const { return m_state == Complete; }
    const Settings &settings() const { return m_settings; }

private:
    enum State { Outside, Started, Values, Complete, Broken };
    State m_state = Outside;
    int m_values = 0;
    Settings m_settings;
};

// What a TEXT says about its place: 10/20 the first point, 11/21 the alignment point (when
// given), 72 the horizontal alignment (0 left, 1 centre, 2 right, 3 aligned, 4 middle,
// 5 fit), 73 the vertical one (0 baseline, 1 bottom, 2 middle, 3 top).
struct Groups
{
    VPointD first;
    VPointD second;
    bool haveSecond = false;
    double height = 10;
    double angle = 0; // degrees
    int horizontal = 0;
    int vertical = 0;
};

// Where the text element stands and how large it is: its reference point, height, angle,
// alignment flag (TEXTLEFT, TEXTCENTER or TEXTRIGHT) and spacings.
struct Placement
{
    VPointD at;
    double height = 10;
    double angle = 0;
    quint32 alignment = 0;
    double letterSpacing = 0;
    double wordSpacing = 0;
    double lineDistance = 0;
};

// Places a straight text of the font as the groups define it, laid out with the given
// spacings: the first point for left/baseline, else the alignment point; bottom, middle and
// top move the baseline by the font's descender, half and whole height. An aligned text
// takes the height and a fit text the letter spacing that span it from the first point to
// the alignment point.
Placement place(const Groups &groups, int font, const QString &text, double letterSpacing,
                double wordSpacing, double lineDistance);

// A text on an arc stands at the centre of its arc: the alignment point when the codes name
// one, with the horizontal alignment of the codes (left for all but centre and right).
Placement placeOnArc(const Groups &groups, double letterSpacing, double wordSpacing,
                     double lineDistance);

// What a style name tells: the font ("cursive" when the name holds it, else "normal") and,
// only with the writer's own mark <font>_ro#<radius> (counter-clockwise) or
// <font>_ri#<radius> (clockwise) and a positive radius, a text on an arc. Any other name
// (a "Roman" or "Arial" style of another program) is straight text.
struct Style
{
    QString font;
    quint32 layout = 0;
    double radius = 0;
};
Style readStyle(std::string_view name);

} // namespace VDxfText

#endif // VDXFTEXT_H
