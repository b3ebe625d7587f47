#ifndef VEDITPAINTER_H
#define VEDITPAINTER_H

#include <memory>

class VCanvasPainter;
class VElement;
class VGraphic;

// The screen side of an edit: one canvas painter for the whole operation, through which
// replaced elements are wiped off with a white pen and new ones drawn with their state pens,
// so the view follows the edit without a full repaint. Without draw it paints nothing.
// Elements off the screen cost only the on-screen test.
class VEditPainter
{
public:
    VEditPainter(VGraphic *graphic, bool draw);
    ~VEditPainter();
    VEditPainter(const VEditPainter &) = delete;
    VEditPainter &operator=(const VEditPainter &) = delete;

    bool active() const { return m_canvas != nullptr; }
    // Draws the element once more in white, without state pens or marks.
    void erase(const VElement *element);
    // Black pen, with the pen of the element's state (tagged, highlighted, broken) and marks.
    void draw(const VElement *element);
    // Black pen, no state pens or marks, neither texts nor rapid moves.
    void drawPreview(const VElement *element);

private:
    void paint(const VElement *element, bool white, bool preview, bool noMarks);

    VGraphic *m_graphic;
    std::unique_ptr<VCanvasPainter> m_canvas;
};

#endif // VEDITPAINTER_H
