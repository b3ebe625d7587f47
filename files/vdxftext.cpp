#include "files/vdxftext.h"

#include "core/velement.h"
#include "files/vdecimal.h"
#include "files/vfiledxf.h"

#include <cmath>

namespace VDxfText {

void SettingsReader::take(int code, std::string_view value)
{
    value = VDecimal::trimmed(value);
    if (code == 1001) {
        // A record of another application ends ours; ours starts anew.
        if (m_state == Started || m_state == Values)
            m_state = Broken;
        if (m_state != Complete && m_state != Broken && value == ApplicationName)
            m_state = Started;
        return;
    }
    if (m_state == Started) {
        m_state = code == 1000 && value == TextRecord ? Values : Broken;
        return;
    }
    if (m_state != Values)
        return;
    double v = 0;
    if (!VDecimal::toDouble(value, v) || !std::isfinite(v) || std::fabs(v) > VFileDxf::MaxValue) {
        m_state = Broken;
        return;
    }
    switch (m_values) {
    case 0: {
        const int layout = int(v);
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
    if (m_values > 0 && code != 1040) {
        m_state = Broken;
        return;
    }
    ++m_values;
    if (m_values == 5) {
        // A text on an arc needs a radius to lay its letters out on.
        const bool onArc = m_settings.layout != VElement::TEXTSTRAIGHT;
        m_state = !onArc || m_settings.radius > 0 ? Complete : Broken;
    }
}

} // namespace VDxfText
