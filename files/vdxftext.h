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

} // namespace VDxfText

#endif // VDXFTEXT_H
