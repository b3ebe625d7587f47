#ifndef VIEWCOMMANDTEST_H
#define VIEWCOMMANDTEST_H

#include "app/vaction.h"
#include "app/vappwin.h"
#include "appwinfixture.h"
#include "core/vgraphic.h"
#include "core/vini.h"

#include <QApplication>
#include <cmath>

// The real main window in comparison mode, so that the drawing and the output both have a
// size, with helpers that put the mouse on a pixel or a drawing point of a view and hand
// the view an event code, as the toolkit handlers do.
class ViewCommandTest : public AppWinTest
{
public:
    static void mouseAt(VGraphic *view, int px, int py)
    {
        view->mouseX = px;
        view->mouseY = py;
    }
    // The pixel nearest to the drawing point.
    static void mouseOn(VGraphic *view, double x, double y)
    {
        mouseAt(view, int(std::lround(view->realToScreenXf(x))),
                int(std::lround(view->realToScreenYf(y))));
    }
    static void send(VGraphic *view, int code) { VAction::sendEvent(view, code); }
    // Moves the mouse there and sends the move.
    static void moveTo(VGraphic *view, int px, int py)
    {
        mouseAt(view, px, py);
        send(view, 14);
    }

protected:
    void SetUp() override
    {
        AppWinTest::SetUp();
        showAt(1100, 800);
        win->setComparisonMode();
        win->resizeChildren();
        QApplication::processEvents();
        graphic = win->currentGraphic();
        output = win->outputGraphic();
        ASSERT_TRUE(graphic && output);
        ASSERT_GT(graphic->width(), 100);
        ASSERT_GT(output->width(), 100);
    }

    VGraphic *graphic = nullptr;
    VGraphic *output = nullptr;
};

#endif // VIEWCOMMANDTEST_H
