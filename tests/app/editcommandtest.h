#ifndef EDITCOMMANDTEST_H
#define EDITCOMMANDTEST_H

#include "app/vaction.h"
#include "app/vappwin.h"
#include "app/vsnap.h"
#include "drawcommandtest.h"
#include "core/velement.h"
#include "core/veventcode.h"
#include "core/vgraphic.h"
#include "widgets/vinputpanel.h"
#include "widgets/vlineedit.h"

#include <QMetaObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

// A place in drawing units from the base point.
struct Pick
{
    double x;
    double y;
};

// The picking edit commands driven by event codes at drawing coordinates. Zoom 1 on integer
// coordinates: every click lands on its point exactly, near the origin and 25 m out.
class PickEditTest : public DrawCommandTest
{
public:
    // A new empty document becomes the current one.
    void freshDocument()
    {
        win->fileNew();
        graphic = win->currentGraphic();
        ASSERT_TRUE(graphic);
        place(graphic);
    }

    void addLine(double x1, double y1, double x2, double y2)
    {
        graphic->addLine(float(base + x1), float(base + y1), float(base + x2), float(base + y2), 0,
                         true);
        graphic->startUndoStep();
    }
    void addCircle(double cx, double cy, double r)
    {
        graphic->addCircle(float(base + cx), float(base + cy), float(r), 0, 360, false, 0, true);
        graphic->startUndoStep();
    }

    // Moves there twice, so that the pick highlights what lies under the mouse, and clicks.
    void click(double x, double y)
    {
        moveTo(x, y);
        moveTo(x, y);
        VAction::sendEvent(graphic, VEventCode::LeftPressed);
        VAction::sendEvent(graphic, VEventCode::LeftReleased);
    }
    void type(int row, const QString &value)
    {
        VLineEdit *field = win->inputPanelWidget()->lineEdit(row);
        ASSERT_TRUE(field);
        field->setText(value);
    }

    // The live elements as sorted lines of text relative to the base point, to 3 decimals;
    // as one string, so that a failure shows it.
    std::string drawing() const { return shape(elementTexts()); }
    static std::string shape(const QStringList &lines) { return lines.join('\n').toStdString(); }
    QStringList elementTexts() const
    {
        QStringList lines;
        const auto n = [&](float v) { return QString::number(double(v) - base, 'f', 3); };
        const auto a = [](float v) { return QString::number(double(v), 'f', 3); };
        for (const VElement *e : graphic->elements) {
            if (!e->hasFlags(VElement::ACTIVE) || e->hasFlags(VElement::DELETED))
                continue;
            if (e->type == VElement::LINE)
                lines << "line " + n(e->x1) + "," + n(e->y1) + " " + n(e->x2) + "," + n(e->y2);
            else if (e->type == VElement::ARC)
                lines << "arc " + n(e->cx) + "," + n(e->cy) + " r" + a(e->cr) + " " + a(e->a1) + "-"
                        + a(e->a2) + (e->hasFlags(VElement::REVERSED) ? " cw" : "");
            else if (e->type == VElement::CIRCLE)
                lines << "circle " + n(e->cx) + "," + n(e->cy) + " r" + a(e->cr);
            else
                lines << e->description();
        }
        std::sort(lines.begin(), lines.end());
        return lines;
    }
};

// Near the origin and 25 m out, where a float step is 0.002.
#define INSTANTIATE_EDIT_PLACES(fixture)                                                           \
    INSTANTIATE_TEST_SUITE_P(                                                                      \
        Places, fixture, ::testing::Values(0.0, 25000.0), [](const auto &info) {                   \
            return info.param == 0.0 ? std::string("origin") : std::string("far");                 \
        })

#endif // EDITCOMMANDTEST_H
