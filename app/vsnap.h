#ifndef VSNAP_H
#define VSNAP_H

#include "app/vaction.h"
#include "core/vsnapper.h"

class VElement;

// The snapper of one document: turns the last mouse position into a drawing point
// according to the document's snap mode (0 none, 1 free, 2 grid, 3 endpoints, 4 centres,
// 5 middles, 6 automatic intersection, 7 manual intersection, 8 distance, 9 on element).
class VSnap : public VAction, public VSnapper
{
public:
    VSnap();
    virtual ~VSnap();

    void serveEvent(int behavior, int code) override;

    int mode() const { return m_mode; }
    void setMode(int mode) { m_mode = mode; }
    // Mode 8 with the distance along the element, from its nearer end.
    void setDistMode(float distance)
    {
        m_mode = 8;
        m_distance = distance;
    }
    float distance() const { return m_distance; }
    double lastX() const { return m_lastX; }
    double lastY() const { return m_lastY; }
    double range() const { return m_range; }

    bool snapToElement(bool highlight, int typeGroup, VElement *exclude) override;
    void stop() override;

private:
    int m_mode = 1;
    double m_lastX = 0.0;
    double m_lastY = 0.0;
    double m_range = 10.0;
    float m_distance = 0.0f;
};

#endif // VSNAP_H
