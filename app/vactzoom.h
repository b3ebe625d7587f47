#ifndef VACTZOOM_H
#define VACTZOOM_H

#include "app/vaction.h"

class VGraphic;

// The zoom commands of one document. Remembers the document and the last corner of
// its rubber band.
class VActZoom : public VAction
{
public:
    explicit VActZoom(VGraphic *graphic);
    virtual ~VActZoom();

    // behavior: number of the running command; code: a VEventCode.
    void serveEvent(int behavior, int code) override;

    VGraphic *graphic() const { return m_graphic; }
    int lastX() const { return m_lastX; }
    int lastY() const { return m_lastY; }

private:
    VGraphic *m_graphic;
    // Far outside any widget: no rubber band corner yet.
    int m_lastX = 32000;
    int m_lastY = 32000;
};

#endif // VACTZOOM_H
