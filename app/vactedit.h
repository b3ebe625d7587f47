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
};

#endif // VACTEDIT_H
