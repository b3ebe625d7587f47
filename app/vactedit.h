#ifndef VACTEDIT_H
#define VACTEDIT_H

#include "app/vaction.h"
#include "core/velement.h"

// The edit commands of one document: carries the running command one step further for each
// event the document routes to it. The transforms of the tagged elements are in
// vacteditmove.cpp, trim, cut and stretch in vactedittrim.cpp, round and bevel in
// vacteditround.cpp, texts, delete, layer and zero point in vacteditmisc.cpp.
class VActEdit : public VAction
{
public:
    VActEdit();
    ~VActEdit() override;

    // behavior: number of the running command; code: a VEventCode.
    void serveEvent(int behavior, int code) override;
    void forgetElement(const VDrawing *drawing, const VElement *element) override;
    void forgetDrawing(const VDrawing *drawing) override;

private:
    void editMove(int code);
    void editRotate(int code);
    void editScale(int code);
    void editMirror(int code);
    void editMoveRotate(int code);
    void editRotateRotate(int code);
    void editTrim(int code);
    void editTrim2(int code);
    void editCut(int code);
    void editStretch(int code);
    void editRound(int code);
    void editBevel(int code);
    void editTextElements(int code);
    void editText(int code);
    void editDelete(int code);
    void editLayer(int code);
    void editZero(int code);

public:
    // What a half-done command remembers between its steps. Each document has its own
    // command objects, so a command finished in one drawing never takes the points or the
    // elements picked in another. The typed values the dialogs and the input panel offer
    // again are kept for the whole run instead (in each command's file).
    struct Points
    {
        // Base point, centre (or first centre), first axis point.
        float baseX = VNoValue;
        float baseY = VNoValue;
        float centreX = VNoValue;
        float centreY = VNoValue;
    };
    struct TrimPicks
    {
        VElement *first = nullptr;
        float firstX = VNoValue;
        float firstY = VNoValue;
        VElement *cut = nullptr;
        float cornerX1 = VNoValue;
        float cornerY1 = VNoValue;
        float cornerX2 = VNoValue;
        float cornerY2 = VNoValue;
        float baseX = VNoValue;
        float baseY = VNoValue;
    };
    static constexpr int MaxCandidates = VElement::MaxParallelIntersections;
    struct RoundPicks
    {
        VElement *first = nullptr;
        VElement *second = nullptr;
        float firstX = VNoValue;
        float firstY = VNoValue;
        bool side1 = false;
        bool side2 = false;
        float angle1 = 0.0f;
        float angle2 = 0.0f;
        // The fillet centres for the radius in force.
        bool valid[MaxCandidates] = {};
        float centreX[MaxCandidates] = {};
        float centreY[MaxCandidates] = {};
    };

private:
    Points m_points;
    TrimPicks m_trim;
    RoundPicks m_round;

public:
    // Where two picked elements meet, for trim, round and bevel (vactedittrim.cpp).
    struct Corner
    {
        float x = 0.0f;
        float y = 0.0f;
        // The other crossing, (0, 0) when there is none.
        float otherX = 0.0f;
        float otherY = 0.0f;
        // Two crossings without tangent contact: a circle can open between them.
        bool crossing = false;
    };
    // False when the unbounded elements neither meet nor, with middle, face each other.
    static bool findCorner(const VElement *first, const VElement *second, float clickX,
                           float clickY, bool middle, Corner *corner);
};

#endif // VACTEDIT_H
