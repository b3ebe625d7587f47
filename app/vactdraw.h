#ifndef VACTDRAW_H
#define VACTDRAW_H

#include "app/vaction.h"

// The draw commands of one document: carries the running command one step further
// for each event the document routes to it.
class VActDraw : public VAction
{
public:
    VActDraw();
    virtual ~VActDraw();

    // behavior: number of the running command; code: a VEventCode.
    void serveEvent(int behavior, int code) override;
};

#endif // VACTDRAW_H
