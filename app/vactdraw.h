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

    // behavior: number of the running command; code: 1 begin, 10-16 mouse, 20/21 keys,
    // 0 anything else.
    void serveEvent(int behavior, int code) override;
};

#endif // VACTDRAW_H
