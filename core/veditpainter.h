#ifndef VEDITPAINTER_H
#define VEDITPAINTER_H

#include <QRect>

class VElement;
class VGraphic;

// The screen side of an edit, a tagging or an undo: it notes the canvas pixels of every
// element that goes, comes or changes its state, and when it closes draws that area anew
// from the drawing, as a full render would draw it there (grid, marks, neighbours,
// pens of the elements' states). Wiping an element off with a white pen would also take the
// pixels it shares with its neighbours and the grid under it, and leave its marks behind.
// Without draw it paints nothing. Elements off the screen cost only the on-screen test.
class VEditPainter
{
public:
    VEditPainter(VGraphic *graphic, bool draw);
    ~VEditPainter();
    VEditPainter(const VEditPainter &) = delete;
    VEditPainter &operator=(const VEditPainter &) = delete;

    // The element leaves the screen: call while it still has its place.
    void erase(const VElement *element) { note(element); }
    // The element is new, or shown in another state.
    void draw(const VElement *element) { note(element); }

private:
    void note(const VElement *element);

    VGraphic *m_graphic;
    QRect m_area; // canvas pixels to draw anew
};

#endif // VEDITPAINTER_H
