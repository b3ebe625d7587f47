#ifndef VACTDRAWSUPPORT_H
#define VACTDRAWSUPPORT_H

#include "core/velement.h"

#include <QString>

class VDrawing;
class VGraphic;

// The building blocks the construction commands share (vactdraw.cpp) and the values they
// keep between events.
namespace VDrawSteps {

// Kept for the whole run and shared by all documents.
struct DrawState
{
    float lineStartX = VNoValue;
    float lineStartY = VNoValue;
    float rectX = VNoValue;
    float rectY = VNoValue;
    float parallelDistance = 10.0f;
    VElement parallel;
    float bisectorLength = 50.0f;
    // An element of bisectorOwner; forgotten when it goes away.
    VElement *bisectorFirstLine = nullptr;
    const VDrawing *bisectorOwner = nullptr;
    VElement bisector;
    float tangentX = 0.0f;
    float tangentY = 0.0f;
    VElement tangent;
    VElement tangent2;
    VElement firstCircle;
};
DrawState &state();

QString text(int number);
// Why a step changed nothing: the language text in the status panel, for ReasonTime ms.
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
// Row 0 of the input panel.
float inputValue(float fallback);

} // namespace VDrawSteps

#endif // VACTDRAWSUPPORT_H
