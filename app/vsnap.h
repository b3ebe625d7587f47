#ifndef VSNAP_H
#define VSNAP_H

#include "app/vaction.h"
#include "core/vsnapper.h"

class VElement;

// The snapper of one document: turns the last mouse position over the current document into
// the point a command takes, according to the snap mode, marks it and shows its coordinates.
class VSnap : public VAction, public VSnapper
{
public:
    enum Mode {
        NoSnap = 0,
        Free = 1,
        Grid = 2,
        Endpoints = 3,
        Centers = 4,
        Middles = 5,
        AutoIntersection = 6,
        ManualIntersection = 7,
        Distance = 8,
        OnElement = 9,
    };
    // The capture radius before any document gives it a zoom.
    static constexpr float DefaultSnapRange = 10.0f;

    VSnap();
    ~VSnap() override;

    void serveEvent(int behavior, int code) override;

    int mode() const { return m_mode; }
    void setMode(int mode) { m_mode = mode; }
    void setFreeMode() { setMode(Free); }
    void setGridMode() { setMode(Grid); }
    void setEndpointsMode() { setMode(Endpoints); }
    void setCentersMode() { setMode(Centers); }
    void setMiddlesMode() { setMode(Middles); }
    void setAutoInterMode() { setMode(AutoIntersection); }
    void setManInterMode() { setMode(ManualIntersection); }
    // Mode 8 with the distance along the element, from its nearer end.
    void setDistMode(float distance)
    {
        m_mode = Distance;
        m_distance = distance;
    }
    void setOnElementMode() { setMode(OnElement); }
    float distance() const { return m_distance; }
    // The last snapped point; 32768 when there is none.
    float x() const { return m_x; }
    float y() const { return m_y; }
    // The capture radius in drawing units.
    float snapRange() const { return m_snapRange; }
    // The first element picked for a manual intersection; null while waiting for it.
    VElement *firstElement() const { return m_firstElement; }

    // The capture radius: SnapRange pixels at the current document's zoom.
    void recalculateSnapRange();
    // Snaps the current document's mouse position; writes the point when given (also when
    // none was found) and tells whether it is a valid point. pick: the release that takes
    // the point (manual intersection picks its elements on it).
    bool snapPoint(float *x, float *y, bool pick);
    bool snapToElement(bool highlight, int typeGroup, VElement *exclude) override;
    void stop() override;
    void forgetElement(const VElement *element) override;
    void forgetAllElements() override;

private:
    // The two-step search of manual intersection on the graphic; sets the point.
    bool manualIntersection(VGraphic *graphic, double mouseX, double mouseY, bool pick);
    // The element, when it still is a shown element of the graphic.
    static VElement *shownElement(VElement *element, const VGraphic *graphic);

    int m_mode = Free;
    float m_x = 0.0f;
    float m_y = 0.0f;
    VElement *m_firstElement = nullptr;
    float m_distance = 0.0f;
    float m_snapRange = DefaultSnapRange;
};

#endif // VSNAP_H
