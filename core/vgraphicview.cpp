#include "core/vgraphic.h"

#include <algorithm>
#include <cmath>

namespace {

// Screen coordinates far outside any widget are clamped here before the conversion to int,
// which would otherwise be undefined beyond the int range (huge zoom, stray coordinates).
constexpr double ScreenLimit = 1.0e9;

int toScreenInt(double value)
{
    if (std::isnan(value))
        return 0;
    // The cast truncates toward zero, as every screen conversion does.
    return int(std::clamp(value, -ScreenLimit, ScreenLimit));
}

} // namespace

double VGraphic::realToScreenXf(double x) const
{
    return x * double(zoom) + offsetX;
}

double VGraphic::realToScreenYf(double y) const
{
    return -y * double(zoom) + offsetY;
}

double VGraphic::realToScreenLength(double length) const
{
    return length * double(zoom);
}

int VGraphic::realToScreenX(double x) const
{
    return toScreenInt(realToScreenXf(x));
}

int VGraphic::realToScreenY(double y) const
{
    return toScreenInt(realToScreenYf(y));
}

int VGraphic::realToScreenLen(double length) const
{
    return toScreenInt(realToScreenLength(length));
}

double VGraphic::screenToRealX(double px) const
{
    return zoom != 0.0f ? (px - offsetX) / double(zoom) : 0.0;
}

double VGraphic::screenToRealY(double py) const
{
    return zoom != 0.0f ? -(py - offsetY) / double(zoom) : 0.0;
}

double VGraphic::screenToRealLength(double pixels) const
{
    return zoom != 0.0f ? pixels / double(zoom) : 0.0;
}

bool VGraphic::isInside(int px, int py) const
{
    return px > 0 && px < width() && py > 0 && py < height();
}
