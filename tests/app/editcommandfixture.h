#ifndef EDITCOMMANDFIXTURE_H
#define EDITCOMMANDFIXTURE_H

#include "app/vaction.h"
#include "app/vappwin.h"
#include "drawcommandtest.h"
#include "core/velement.h"
#include "core/veventcode.h"
#include "core/vgraphic.h"
#include "modalscript.h"
#include "widgets/vlineedit.h"
#include "widgets/vparameterdialog.h"
#include "widgets/vpushbutton.h"

#include <QMetaObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// The edit commands on the tagged elements, driven like the construction commands, with
// their dialogs answered.
class TaggedEditTest : public DrawCommandTest
{
protected:
    using Modal = std::function<void(QWidget *)>;

    // A click whose release opens dialogs, answered by the steps; the number shown.
    int clickWith(double x, double y, const std::vector<Modal> &steps)
    {
        moveTo(x, y);
        VAction::sendEvent(graphic, VEventCode::LeftPressed);
        return runWithModals([&] { VAction::sendEvent(graphic, VEventCode::LeftReleased); },
                             steps);
    }
    // A command on the tagged elements: its slot, then the tag panel's "enough".
    void startTagged(const char *slot)
    {
        start(slot);
        start("tagEnough");
    }
    int addLine(double x1, double y1, double x2, double y2, int layer = 0)
    {
        const int index = graphic->addLine(base + x1, base + y1, base + x2, base + y2, layer, true);
        graphic->startUndoStep();
        return index;
    }

    // An arc with its ends computed from the centre, radius and angles in double, as a file
    // gives them.
    int addArc(double cx, double cy, double r, double a1, double a2, int layer = 0)
    {
        const int index = graphic->addArc(base + cx, base + cy, r, a1, a2, false, layer, true);
        graphic->startUndoStep();
        return index;
    }

    // Fills the parameter dialog's rows with the values and confirms it.
    static Modal values(const QStringList &rows)
    {
        return [rows](QWidget *top) {
            auto *dialog = qobject_cast<VParameterDialog *>(top);
            ASSERT_TRUE(dialog);
            for (int r = 0; r < rows.size(); ++r)
                dialog->rowEdit(r)->setText(rows.at(r));
            dialog->okButton()->click();
        };
    }
    // Reads the parameter dialog's rows into seen and cancels it.
    static Modal peek(QStringList *seen)
    {
        return [seen](QWidget *top) {
            auto *dialog = qobject_cast<VParameterDialog *>(top);
            ASSERT_TRUE(dialog);
            for (int r = 0; r < dialog->rowCount(); ++r)
                *seen << dialog->getStringInput(r);
            dialog->reject();
        };
    }

    // The live elements relative to the base point, rounded to 3 decimals; hidden ones
    // marked so.
    QStringList drawing() const
    {
        QStringList lines;
        for (const VElement *e : graphic->elements) {
            if (!e->hasFlags(VElement::ACTIVE) || e->hasFlags(VElement::DELETED))
                continue;
            const auto n = [&](float v) {
                const QString s = QString::number(double(v) - base, 'f', 3);
                return s == QLatin1String("-0.000") ? QStringLiteral("0.000") : s;
            };
            QString line;
            if (e->type == VElement::LINE)
                line = "line " + n(e->x1) + "," + n(e->y1) + " " + n(e->x2) + "," + n(e->y2);
            else if (e->type == VElement::TEXT)
                line = "text " + e->text + " " + n(e->x1) + "," + n(e->y1);
            else
                line = e->description();
            if (!e->hasFlags(VElement::VISIBLE))
                line += " hidden";
            lines << line;
        }
        return lines;
    }

};

#endif // EDITCOMMANDFIXTURE_H
