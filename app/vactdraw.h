#ifndef VACTDRAW_H
#define VACTDRAW_H

#include "app/vactdrawsupport.h"
#include "app/vaction.h"

class VElement;

// The construction commands: points, lines, rectangles, parallels, bisectors and tangents
// (vactdrawlines.cpp), arcs, circles and texts (vactdrawarcs.cpp). Each event the current document
// routes here carries the running command one step further; the steps live in the document (action,
// actionStep), the points and elements a half-done command keeps between events in the document's
// own VActDraw, the typed values for the whole run.
class VActDraw : public VAction
{
public:
    VActDraw();
    ~VActDraw() override;

    // behavior: number of the running command; code: a VEventCode.
    void serveEvent(int behavior, int code) override;
    void forgetElement(const VDrawing *drawing, const VElement *element) override;
    void forgetDrawing(const VDrawing *drawing) override;

    // Values kept between commands, for every document.
    static float parallelDistance();
    static float bisectorLength();

private:
    void pointsSingle(int code);
    void linesNormal(int code);
    void linesRect(int code);
    void linesPara(int code);
    void linesBisector(int code);
    void linesTan1(int code);
    void linesTan2(int code);
    // vactdrawarcs.cpp
    void arcsCRAA(int code);
    void arcsPPP(int code);
    void circlesCR(int code);
    void textsNormal(int code);

    VDrawSteps::DrawState m_lines;
    VDrawSteps::ArcState m_arcs;
};

#endif // VACTDRAW_H
