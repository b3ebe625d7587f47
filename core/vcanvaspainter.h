#ifndef VCANVASPAINTER_H
#define VCANVASPAINTER_H

#include <QColor>
#include <QRect>

class VGraphic;
class VPainter;

// The one way to draw into a document's canvas at once, outside any paint event: opens a
// painter on the canvas with the clip that spares the 2-pixel frame, the given pen and the
// copy or XOR raster operation; when it closes, the widget is updated for the area the
// caller touched. Nested canvas painters share the open painter and restore its state.
class VCanvasPainter
{
public:
    VCanvasPainter(VGraphic *graphic, const QColor &color, bool xorMode = false);
    ~VCanvasPainter();
    VCanvasPainter(const VCanvasPainter &) = delete;
    VCanvasPainter &operator=(const VCanvasPainter &) = delete;

    // Null while the canvas is empty (a widget without size): nothing can be drawn.
    VPainter *painter() const { return m_painter; }
    // Canvas pixels the drawing changed; they are shown when the painter closes.
    void touch(const QRect &area) { m_touched |= area; }
    void touchAll();

    // Clip rectangle of every canvas drawing: the widget without its 2-pixel frame.
    static QRect clipRect(int width, int height);

private:
    VGraphic *m_graphic;
    VPainter *m_painter = nullptr;
    bool m_nested = false;
    QRect m_touched;
};

// An XOR overlay drawn as one figure: its strokes go onto the view's overlay mask first,
// and their union is XORed onto the canvas when the painter closes. Strokes that meet or
// cross (joined ends, the points of an arc, one element over another) so keep their shared
// pixels, which two XOR passes would take away again. Drawing the same figure once more
// removes it exactly.
class VOverlayPainter
{
public:
    VOverlayPainter(VGraphic *graphic, const QColor &color);
    ~VOverlayPainter();
    VOverlayPainter(const VOverlayPainter &) = delete;
    VOverlayPainter &operator=(const VOverlayPainter &) = delete;

    // Null while the canvas is empty: nothing can be drawn.
    VPainter *painter() const { return m_painter; }
    // Pixels the figure may cover; only these reach the canvas.
    void touch(const QRect &area) { m_touched |= area; }

private:
    VGraphic *m_graphic;
    VPainter *m_painter = nullptr;
    QRect m_touched;
};

#endif // VCANVASPAINTER_H
