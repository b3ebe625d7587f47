/*
 * Maps between screen pixels and drawing coordinates through zoom, offsetX and offsetY, and sets
 * those three so that a chosen window of the drawing fills the view. zoomWindow does the fitting:
 * the pixel, automatic, tagged, in, out and window requests all turn into a real-coordinate window
 * and pass it there. Drawing y grows upward while screen y grows downward, so every y conversion
 * flips the sign.
 */
#include "core/vgraphic.h"

#include "core/velement.h"

#include <algorithm>
#include <cmath>
#include <limits>

double VGraphic::screenToRealX(double px) const
{
    // A zero zoom maps every pixel to 0 rather than dividing by zero.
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
    // Pixels on the widget's own edges count as outside.
    return px > 0 && px < width() && py > 0 && py < height();
}

// --- extent and zoom ---

void VGraphic::zoomWindow(double left, double top, double right, double bottom, int border,
                          const QRect *area)
{
    if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right)
        || !std::isfinite(bottom))
        return;
    const QRect pixels = area ? *area : QRect(0, 0, width(), height());
    const double w = pixels.width();
    const double h = pixels.height();
    // After these swaps left <= right and bottom <= top, whatever corners the caller gave.
    if (left > right)
        std::swap(left, right);
    if (bottom > top)
        std::swap(bottom, top);
    // A widget too small for the border fits without it.
    if (w - 2.0 * border <= 0.0 || h - 2.0 * border <= 0.0)
        border = 0;

    // These scales stand only when the window has no width or no height.
    double scaleX = 480.0;
    double scaleY = 640.0;
    if (right - left != 0.0)
        scaleX = w / (right - left);
    if (top - bottom != 0.0)
        scaleY = h / (top - bottom);
    double newZoom = zoom;
    // The smaller scale wins so that both directions fit; the border then shrinks it by (w - 2 *
    // border) / w.
    if (scaleX < scaleY) {
        if (w != 0.0)
            newZoom = (w - 2.0 * border) / w * scaleX;
    } else if (h != 0.0) {
        newZoom = (h - 2.0 * border) / h * scaleY;
    }
    newZoom = std::fabs(newZoom);
    // Every corner of the window must stay an int on the screen, offsets included.
    const double reach
        = std::max({ std::fabs(left), std::fabs(right), std::fabs(top), std::fabs(bottom), 1.0 });
    // Keeps the largest coordinate times the zoom within a quarter of ScreenLimit.
    newZoom = std::min(newZoom, ScreenLimit / 4.0 / reach);
    zoom = float(std::clamp(newZoom, double(MinZoom), double(MaxZoom)));

    const qint64 l = toScreenInt(left * zoom);
    const qint64 t = toScreenInt(top * zoom);
    const qint64 r = toScreenInt(right * zoom);
    const qint64 b = toScreenInt(bottom * zoom);
    const qint64 wi = pixels.width();
    const qint64 hi = pixels.height();
    // Integer halves truncate toward zero, as every screen conversion does.
    offsetX = toScreenInt(double((wi - r + l) / 2 - l));
    // With hi = 100, t = 50 and b = 0, offsetY is 75: the top lands at pixel 25 and the bottom at
    // 75.
    offsetY = toScreenInt(double((hi + t) - (hi + t - b) / 2));
    viewRect = pixels;
}

void VGraphic::zoomWindowPixel(int px1, int py1, int px2, int py2, int border, const QRect *area)
{
    zoomWindow(screenToRealX(px1), screenToRealY(py1), screenToRealX(px2), screenToRealY(py2),
               border, area);
}

void VGraphic::zoomAuto(const QRect *area)
{
    float left;
    float top;
    float right;
    float bottom;
    getBorders(&left, &top, &right, &bottom);
    zoomWindow(left, top, right, bottom, ZoomBorder, area);
}

void VGraphic::zoomTagged(const QRect *area)
{
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    // When no visible element is tagged, the whole drawing is fitted instead.
    if (!extentOf(VElement::VISIBLE | VElement::TAGGED, false, &left, &top, &right, &bottom)) {
        zoomAuto(area);
        return;
    }
    zoomWindow(left, top, right, bottom, ZoomBorder, area);
}

void VGraphic::zoomIn(double factor)
{
    if (!(factor > 0.0) || !std::isfinite(factor))
        return;
    const int w = width();
    const int h = height();
    // The window shrinks to the central w / factor pixels; a factor below 1 widens it.
    const int mx = (w - toScreenInt(w / factor)) / 2;
    const int my = (h - toScreenInt(h / factor)) / 2;
    zoomWindow(screenToRealX(mx), screenToRealY(my), screenToRealX(w - mx), screenToRealY(h - my),
               ZoomBorder);
}

void VGraphic::zoomOut(double factor)
{
    if (!(factor > 0.0) || !std::isfinite(factor))
        return;
    const qint64 w = width();
    const qint64 h = height();
    // For a factor above 1 the margins are negative, so the window reaches past the widget.
    const qint64 mx = (w - toScreenInt(double(w) * factor)) / 2;
    const qint64 my = (h - toScreenInt(double(h) * factor)) / 2;
    zoomWindow(screenToRealX(double(mx)), screenToRealY(double(my)), screenToRealX(double(w - mx)),
               screenToRealY(double(h - my)), ZoomBorder);
}

void VGraphic::synchronizeZoom(const VGraphic *other)
{
    if (!other)
        return;
    zoom = other->zoom;
    // Shifts by half the width difference so both views share a horizontal centre; an 800-pixel
    // source and a 600-pixel view move the offset by 100.
    offsetX = toScreenInt(double(qint64(other->offsetX) - (qint64(other->width()) - width()) / 2));
    offsetY = other->offsetY;
}
