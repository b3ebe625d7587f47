#ifndef DRAWCOMMANDTEST_H
#define DRAWCOMMANDTEST_H

#include "app/vaction.h"
#include "app/vappwin.h"
#include "appwinfixture.h"
#include "core/velement.h"
#include "core/veventcode.h"
#include "core/vgraphic.h"
#include "widgets/vinputpanel.h"
#include "widgets/vlineedit.h"

#include <QAction>
#include <QMenu>
#include <QMetaObject>
#include <QStringList>

#include <gtest/gtest.h>

// The construction commands driven by event codes, as the document hands them on, with the
// mouse placed on drawing coordinates. Zoom 1 on integer coordinates: every click lands on
// its point exactly, near the origin and 25 m out.
class DrawCommandTest : public AppWinTest, public ::testing::WithParamInterface<double>
{
public:
    void SetUp() override
    {
        AppWinTest::SetUp();
        showAt(1280, 800);
        graphic = win->currentGraphic();
        ASSERT_TRUE(graphic);
        base = GetParam();
        place(graphic);
    }

    // Zoom 1, the base point 300 pixels right of and below the view's corner.
    void place(VGraphic *g) const
    {
        g->zoom = 1.0f;
        g->offsetX = int(-base) + 300;
        g->offsetY = int(base) + 300;
    }

    // The mouse over (x, y) drawing units from the base point.
    void moveTo(double x, double y)
    {
        graphic->mouseX = graphic->realToScreenX(base + x);
        graphic->mouseY = graphic->realToScreenY(base + y);
        VAction::sendEvent(graphic, VEventCode::MouseMoved);
    }
    void click(double x, double y)
    {
        moveTo(x, y);
        VAction::sendEvent(graphic, VEventCode::LeftPressed);
        VAction::sendEvent(graphic, VEventCode::LeftReleased);
    }
    void rightClick()
    {
        VAction::sendEvent(graphic, VEventCode::RightPressed);
        VAction::sendEvent(graphic, VEventCode::RightReleased);
    }
    // Window > the drawing, as the user picks it; it becomes the one the helpers work on.
    void switchTo(VGraphic *target)
    {
        QAction *entry = nullptr;
        for (QAction *action : win->windowPopup()->actions()) {
            if (action->data().toInt() == target->menuId)
                entry = action;
        }
        ASSERT_TRUE(entry);
        entry->trigger();
        ASSERT_EQ(win->currentGraphic(), target);
        graphic = target;
    }
    void start(const char *slot)
    {
        ASSERT_TRUE(QMetaObject::invokeMethod(win.get(), slot));
    }
    void type(const QString &value)
    {
        VLineEdit *field = win->inputPanelWidget()->lineEdit(0);
        ASSERT_TRUE(field);
        field->setText(value);
    }

    // The live elements, as text relative to the base point, rounded to 3 decimals.
    QStringList drawing() const
    {
        QStringList lines;
        for (const VElement *e : graphic->elements) {
            if (!e->hasFlags(VElement::ACTIVE) || e->hasFlags(VElement::DELETED))
                continue;
            const auto n = [&](float v, bool isX) {
                return QString::number(double(v) - base, 'f', 3) + (isX ? "," : "");
            };
            if (e->type == VElement::POINT)
                lines << "point " + n(e->x1, true) + n(e->y1, false);
            else if (e->type == VElement::LINE)
                lines << "line " + n(e->x1, true) + n(e->y1, false) + " " + n(e->x2, true)
                            + n(e->y2, false);
            else
                lines << e->description();
        }
        return lines;
    }

    VGraphic *graphic = nullptr;
    double base = 0.0;
};

#endif // DRAWCOMMANDTEST_H
