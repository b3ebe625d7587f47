#ifndef VACTCAM_H
#define VACTCAM_H

#include "app/vaction.h"

// The CAM run of one document: carries the running command one step further
// for each event the document routes to it.
class VActCam : public VAction
{
public:
    VActCam();
    ~VActCam();

    // behavior: number of the running command; code: 1 begin, 10-16 mouse, 20/21 keys,
    // 0 anything else.
    void serveEvent(int behavior, int code);
};

#endif // VACTCAM_H
