#ifndef VACTDRAWSUPPORT_H
#define VACTDRAWSUPPORT_H

#include "core/velement.h"

#include <QString>

class VDrawing;
class VGraphic;

// The building blocks the construction commands share (vactdraw.cpp) and the values they
// keep between events.
namespace VDrawSteps {

// The typed values, kept for the whole run and offered again in every document.
struct DrawValues
{
    float parallelDistance = 10.0f;
    float bisectorLength = 50.0f;
};
DrawValues &values();

// What a half-done construction command remembers between its steps. Each document has its
// own (VActDraw belongs to one document), so a line finished in one drawing never starts at
// a point clicked in another.
struct DrawState
{
    float lineStartX = VNoValue;
    float lineStartY = VNoValue;
    float rectX = VNoValue;
    float rectY = VNoValue;
    VElement parallel;
    // An element of this document; forgotten when it goes away.
    VElement *bisectorFirstLine = nullptr;
    VElement bisector;
    float tangentX = 0.0f;
    float tangentY = 0.0f;
    VElement tangent;
    VElement tangent2;
    VElement firstCircle;
};

// The same for the arcs, circles and texts (vactdrawarcs.cpp).
struct ArcState
{
    double centreX = VNoValue;
    double centreY = VNoValue;
    double radius = VNoValue;
    double startAngle = VNoValue;
    double endAngle = VNoValue;
    // The clicks that gave the angles: the arc's ends when they lie on its circle.
    float startX = VNoValue;
    float startY = VNoValue;
    bool clockwise = false;
    float pppX[2] = { VNoValue, VNoValue };
    float pppY[2] = { VNoValue, VNoValue };
    double circleX = VNoValue;
    double circleY = VNoValue;
    QString text;
    float boxLeft = 0;
    float boxBottom = 0;
    float boxRight = 0;
    float boxTop = 0;
};

QString text(int number);
// Why a step changed nothing: the language text held in the status panel for ReasonTime ms.
void showReason(int number);
inline constexpr int ReasonTime = 5000;
// The three hints: first and third as given, the second the same for every command.
void setHints(int first, int third);
void setFirstHint(int first);
// The main window's drawing cursor on the graphic.
void useDrawCursor(VGraphic *graphic);
// Step 1, the drawing cursor and the hints; with snapPanel the snap panel shows.
void begin(VGraphic *graphic, bool snapPanel, int first, int third);
// No command runs any more; with inputPanel the input panel empties and hides.
void end(VGraphic *graphic, bool inputPanel);
// The snapper moves its mark to the mouse and shows the coordinates.
void showMarker();
// The point of a button release (pick) or of a move; false when there is none.
bool takePoint(float *x, float *y);
bool trackPoint(float *x, float *y);
// Draws the preview element again when it changed.
void showPreview(VGraphic *graphic, bool changed);
void stopSnapper();
// A right release at a later step: back to step with its first hint.
void stepBack(VGraphic *graphic, int step, int hint);
// Draws the element added at index (nothing when it could not be added).
void drawAdded(VGraphic *graphic, int index);
// Stops the snapper, adds a copy of the element as one undo step and draws it.
void addOne(VGraphic *graphic, const VElement *element);
// Point behaviour 4: the next move highlights the nearest element of the group (other than
// exclude) and leaves it as the snapper's found element.
void armNextElement(VGraphic *graphic, int typeGroup = VElement::GROUP_ALL,
                    VElement *exclude = nullptr);
// The snapper's found element, when it is a shown element of the graphic.
VElement *foundElement(VGraphic *graphic);
VElement *shownElement(VGraphic *graphic, VElement *element);
// The mouse in drawing units.
float mouseX(const VGraphic *graphic);
float mouseY(const VGraphic *graphic);
// The input panel with one row labelled by the text, preset with the value.
void showInput(VGraphic *graphic, int label, float value);
// The number typed in the input panel's row, read whole (a decimal comma taken for the
// point), for a preview: fallback while the text is no number within the drawing's range.
float inputValue(int row, float fallback);
// The same when a step takes the value: false when the text is refused; the status panel
// then says why and the row is asked again, its text selected.
bool takeInput(int row, float *value);

} // namespace VDrawSteps

#endif // VACTDRAWSUPPORT_H
