// Drawing texts on the screen: their strokes, or lines through their words when small.
#include "core/vgraphic.h"

#include "core/velement.h"

#include <cmath>

namespace {

// Letters lower than this on the screen are drawn as lines through their middles.
constexpr double SmallTextPixels = 4.0;

} // namespace

void VGraphic::drawTextLayout(const VElement *text, VPainter *painter)
{
    if (!text || !painter)
        return;
    // Letters only a few pixels high show as a blot of pixels whatever their strokes: then a
    // line through the middle of each word stands for them, which keeps full redraws of
    // drawings with thousands of texts fast. Printing always gets the strokes.
    const bool coarse = !printing && std::fabs(double(text->y2) * zoom) < SmallTextPixels;
    layOutText(text, coarse, [&](VElement &stroke) { drawTextStroke(stroke, painter); });
}

void VGraphic::drawTextStroke(VElement &stroke, VPainter *painter)
{
    // The text's own state pen (tagged, highlighted) or the caller's erasing or XOR pen is
    // already set: the strokes take it as it is.
    stroke.graphic = this;
    if (printing || stroke.isOnScreen())
        stroke.draw(painter, 0, 0, false, true);
}
