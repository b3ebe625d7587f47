#ifndef VEDITPAINTER_H
#define VEDITPAINTER_H

#include <QRect>

#include <memory>

class VCanvasPainter;
class VElement;
class VGraphic;

// The screen side of an edit: one canvas painter for the whole operation, through which new
// elements are drawn with their state pens, so the view follows the edit without a full
// repaint. What replaced elements covered is drawn anew from the drawing when the painter
// closes: a white pen over them would also wipe the pixels they share with their neighbours
// (joined ends, crossings) and the grid under them. Without draw it paints nothing.
// Elements off the screen cost only the on-screen test.
class VEditPainter
{
public:
    VEditPainter(VGraphic *graphic, bool draw);
    ~VEditPainter();
    VEditPainter(const VEditPainter &) = delete;
    VEditPainter &operator=(const VEditPainter &) = delete;

    bool active() const { return m_canvas != nullptr; }
    // The element's area is drawn anew from the drawing when the painter closes.
    void erase(const VElement *element);
    // Black pen, with the pen of the element's state (tagged, highlighted, broken) and marks.
    void draw(const VElement *element);
    // Black pen, no state pens or marks, neither texts nor rapid moves.
    void drawPreview(const VElement *element);

private:
    void paint(const VElement *element, bool preview);

    VGraphic *m_graphic;
    std::unique_ptr<VCanvasPainter> m_canvas;
    QRect m_erased; // canvas pixels of the elements erased
};

#endif // VEDITPAINTER_H
