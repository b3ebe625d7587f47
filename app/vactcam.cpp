#include "app/vactcam.h"

#include <QtGlobal>

VActCam::VActCam() = default;

VActCam::~VActCam() = default;

void VActCam::serveEvent(int behavior, int code)
{
    Q_UNUSED(behavior);
    Q_UNUSED(code);
}
