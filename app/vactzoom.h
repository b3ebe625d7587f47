#ifndef VACTZOOM_H
#define VACTZOOM_H

#include "app/vaction.h"

#include <QString>

class VGraphic;

// The zoom commands of one document: zoom window drags a rectangle that becomes the view;
// pan moves the view so that the clicked point becomes its centre. Both run in the drawing
// and in the output at once and, when they end, give each document back the command they
// interrupted. Unlike the other commands this one keeps its own document, because it also
// runs in the output, which is never the current document.
class VActZoom : public VAction
{
public:
    static constexpr int BehaviorWindow = 1;
    static constexpr int BehaviorPan = 2;
    // Hints: zoom window's first and second corner, pan's centre, the commands' names.
    static constexpr int TextFirstCorner = 289;
    static constexpr int TextSecondCorner = 290;
    static constexpr int TextPanCentre = 291;
    static constexpr int TextWindowName = 235;
    static constexpr int TextPanName = 237;
    // A drag no farther than this in both directions is a click and zooms nothing.
    static constexpr int ClickSlack = 2;

    explicit VActZoom(VGraphic *graphic);
    virtual ~VActZoom();

    // behavior: number of the running command; code: a VEventCode. 1 zoom window, 2 pan;
    // other numbers do nothing.
    void serveEvent(int behavior, int code) override;

    VGraphic *graphic() const { return m_graphic; }
    // Zoom window: the corners of the dragged rectangle; pan: the frame centre and the
    // view's size. Pixels of the own document.
    int firstX() const { return m_firstX; }
    int firstY() const { return m_firstY; }
    int lastX() const { return m_lastX; }
    int lastY() const { return m_lastY; }
    bool mouseInside() const { return m_mouseInside; }

private:
    void zoomWindow(int code);
    void zoomPan(int code);
    // The view that zooms along: the output beside the current document, else the current
    // document; null when there is none.
    VGraphic *otherGraphic() const;
    // The other view takes the own view's scale, then both are drawn anew.
    void followInOtherView();
    // Ends the command in the own document and, where it runs too, in the other; each
    // document goes on with the command the zoom interrupted.
    void finish();
    // True when this zoom interrupted a command in either view: one window or pan, then the
    // command goes on.
    bool interruptedACommand() const;
    // Takes away a pan frame that is shown.
    void eraseFrame();
    // At the begin: keeps the status texts of the interrupted command.
    void keepResumedHints();

    VGraphic *m_graphic;
    // The status texts of the command the zoom interrupted in the current document, shown
    // again when it goes on.
    QString m_resumedHints[3];
    bool m_mouseInside = false;
    // Far outside any widget: no corner yet.
    int m_firstX = 32000;
    int m_firstY = 32000;
    int m_lastX = 32000;
    int m_lastY = 32000;
};

#endif // VACTZOOM_H
