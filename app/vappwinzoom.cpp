/*
 * Zoom commands for the current document and the output view. A view's synchronizeZoom, called
 * with the other view as its argument, gives that view the other's zoom. After each step on the
 * document, the output is made to follow it and both are repainted. How zoomAuto fits depends on
 * the window mode.
 */
#include "app/vappwin.h"

#include "core/vgraphic.h"

// The view commands that keep the document and the output at one scale.

namespace {

constexpr double ZoomInFactor = 2.0;
constexpr double ZoomOutFactor = 1.5;

} // namespace

void VAppWin::repaint(VGraphic *graphic)
{
    if (graphic)
        graphic->renderCanvas();
}

void VAppWin::synchronizeZoom(bool toDocument)
{
    VGraphic *document = currentGraphic();
    if (!output || !document)
        return;
    if (toDocument)
        document->synchronizeZoom(output);
    else
        output->synchronizeZoom(document);
}

void VAppWin::zoomAuto(bool repaintViews)
{
    VGraphic *document = currentGraphic();
    switch (mode) {
    case ConstructionMode:
        if (document) {
            document->zoomAuto();
            if (repaintViews)
                repaint(document);
        }
        break;
    case SimulationMode:
        if (output) {
            output->zoomAuto();
            if (repaintViews)
                repaint(output);
        }
        break;
    case ComparisonMode:
        // Example: document zoom 2, output zoom 3. Because 3 > 2, the output takes zoom 2 and both
        // views show the larger of the two fitted areas.
        if (!document || !output)
            break;
        document->zoomAuto();
        output->zoomAuto();
        // The view that needs the smaller scale sets it for both; an empty output never does.
        if (output->zoom > document->zoom || output->countElements() == 0)
            output->synchronizeZoom(document);
        else
            document->synchronizeZoom(output);
        if (repaintViews) {
            repaint(output);
            repaint(document);
        }
        break;
    default:
        break;
    }
}

void VAppWin::zoomRedraw()
{
    repaint(currentGraphic());
    repaint(output);
}

void VAppWin::zoomIncrease()
{
    VGraphic *document = currentGraphic();
    if (!document)
        return;
    document->zoomIn(ZoomInFactor);
    // The output takes the document's new zoom before either view is repainted.
    synchronizeZoom(false);
    repaint(document);
    repaint(output);
}

void VAppWin::zoomDecrease()
{
    VGraphic *document = currentGraphic();
    if (!document)
        return;
    document->zoomOut(ZoomOutFactor);
    synchronizeZoom(false);
    repaint(document);
    repaint(output);
}

void VAppWin::zoomTagged()
{
    VGraphic *document = currentGraphic();
    if (!document)
        return;
    document->zoomTagged();
    synchronizeZoom(false);
    repaint(output);
    repaint(document);
}
