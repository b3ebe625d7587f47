#ifndef VACTEDIT_H
#define VACTEDIT_H

#include "app/vaction.h"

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

    // Each family forgets the elements it remembers (vactedittrim.cpp, vacteditround.cpp).
    static void forgetTrimElement(const VElement *element);
    static void forgetTrimDrawing(const VDrawing *drawing);
    static void forgetRoundElement(const VElement *element);
    static void forgetRoundDrawing(const VDrawing *drawing);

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
