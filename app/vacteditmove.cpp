#include "app/vactdrawsupport.h"
#include "app/vactedit.h"
#include "app/vappwin.h"
#include "app/vsnap.h"
#include "cam/vinputdialog.h"
#include "core/veventcode.h"
#include "core/vgraphic.h"
#include "core/vrange.h"
#include "core/vrefusedchanges.h"
#include "widgets/vlineedit.h"
#include "widgets/vparameterdialog.h"

#include <QMessageBox>
#include <QPixmap>

#include <cmath>

// The commands that transform the tagged elements: move, rotate, scale, mirror, move and
// rotate, rotate about two centres. Each asks for its points, then for its values in a
// parameter dialog, and lets the document do the change as one undo step.

using namespace VDrawSteps;

namespace {

// Hint texts: what the left button does at a step, and the command's name.
constexpr int HintMoveBase = 368;
constexpr int HintMoveTarget = 369;
constexpr int HintRotateCentre = 373;
constexpr int HintScaleCentre = 376;
constexpr int HintMirrorFirst = 379;
constexpr int HintMirrorSecond = 380;
constexpr int HintMoveRotateBase = 383;
constexpr int HintMoveRotateCentre = 384;
constexpr int HintRotate2First = 386;
constexpr int HintRotate2Second = 387;
constexpr int NameMove = 351;
constexpr int NameRotate = 352;
constexpr int NameScale = 353;
constexpr int NameMirror = 354;
constexpr int NameMoveRotate = 355;
constexpr int NameRotate2 = 356;
// Dialog captions and row labels.
constexpr int CaptionMove = 371;
constexpr int CaptionRotate = 374;
constexpr int CaptionScale = 377;
constexpr int CaptionMirror = 381;
constexpr int CaptionMoveRotate = 385;
constexpr int CaptionRotate2 = 388;
constexpr int LabelCopies = 372;
constexpr int LabelMirrorCopies = 382;
constexpr int LabelAngle = 375;
constexpr int LabelFactor = 378;
constexpr int LabelMoveRotateAngle = 314;
constexpr int LabelFirstAngle = 389;
constexpr int LabelSecondAngle = 390;
constexpr int MessageTooManyCopies = 477;
constexpr int MessageNothingTagged = 496;
constexpr int MessageBeyondRange = 600;
constexpr int MessageShrunk = 760;
constexpr int ReasonStays = 930;

// Copies times tagged elements beyond this would hold the program for minutes and fill
// the memory: refused. No number of copies can lie beyond it either.
constexpr qint64 MaxResults = 1000000;
constexpr int MaxCopies = int(MaxResults);
// A smaller scale factor shrinks every element to a point (or nearly so): refused whole.
constexpr double MinScaleFactor = 1e-6;

// The values the dialogs ask, kept for the whole run and offered again in every document.
struct EditValues
{
    int moveCopies = 1;
    float rotateAngle = 30.0f;
    int rotateCopies = 1;
    float scaleFactor = 1.5f;
    int scaleCopies = 1;
    int mirrorCopies = 1;
    float moveRotateAngle = 0.0f;
    int moveRotateCopies = 1;
    float rotate2First = 0.0f;
    float rotate2Second = 0.0f;
    int rotate2Copies = 1;
};

EditValues &editValues()
{
    static EditValues shared;
    return shared;
}

// The parameter dialog of these commands. OK takes a number row only when its whole text is
// a number within the drawing's range (a decimal comma taken for the point); anything else
// is refused with its reason and the row asked again, as the whole-number rows are.
class ValueDialog : public VParameterDialog
{
public:
    using VParameterDialog::VParameterDialog;

    void addNumberInput(const QString &label, float value)
    {
        m_numberRows.append(rowCount());
        addFloatInput(label, value);
    }
    float number(int row) const
    {
        double value = 0.0;
        refusal(row, &value);
        return float(value);
    }
    void accept() override
    {
        for (const int row : std::as_const(m_numberRows)) {
            double value = 0.0;
            const QString reason = refusal(row, &value);
            if (reason.isEmpty())
                continue;
            QMessageBox box(QMessageBox::Warning, windowTitle(), reason, QMessageBox::Ok, this);
            box.setObjectName(QStringLiteral("refusal"));
            box.exec();
            rowEdit(row)->setFocus();
            rowEdit(row)->selectAll();
            return;
        }
        VParameterDialog::accept();
    }

private:
    QString refusal(int row, double *value) const
    {
        return VInputDialog::refusal(getStringInput(row), -VMaxCoordinate, VMaxCoordinate, *value);
    }

    QList<int> m_numberRows;
};

// One row of a parameter dialog: a float or an integer, read back into the same variable
// when the dialog is confirmed.
struct Row
{
    int label;
    float *number = nullptr;
    int *count = nullptr;
    // The most copies the row takes.
    int most = MaxCopies;
};

// Runs the command's dialog with the remembered values; true, with the values read back,
// when it was confirmed.
bool askValues(int caption, const char *picture, std::initializer_list<Row> rows)
{
    ValueDialog dialog(VAppWin::getAppWin(), text(caption),
                       QPixmap(QStringLiteral(":/resources/%1.xpm").arg(picture)));
    for (const Row &row : rows) {
        if (row.number)
            dialog.addNumberInput(text(row.label), *row.number);
        else
            dialog.addIntInput(text(row.label), *row.count, 0, row.most);
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    int index = 0;
    for (const Row &row : rows) {
        if (row.number)
            *row.number = dialog.number(index);
        else
            *row.count = dialog.getIntInput(index);
        ++index;
    }
    return true;
}

// The last step of every command: the preview leaves, and the source list holds the
// elements tagged and shown now (an undo or a hidden layer since the first click counts).
void prepare(VGraphic *graphic, float refX, float refY)
{
    stopSnapper();
    graphic->moveAfterPaint = false;
    graphic->drawPreviewAt(0, 0, false, false);
    graphic->drawPreviewList(refX, refY, false);
    // The next move shows the preview again, also at the same point.
    graphic->mouseMoved(VNoValue, VNoValue);
}

// Whether the source list holds anything to transform; says so when it does not, before any
// dialog asks for values.
bool hasSources(VGraphic *graphic, int caption)
{
    if (!graphic->previewList.isEmpty())
        return true;
    QMessageBox::information(VAppWin::getAppWin(), text(caption), text(MessageNothingTagged));
    return false;
}

// Runs the edit; says so when results were left as they were because they would leave the
// drawing's range (a file could not give them back), and in the status panel when every
// result would lie on its element, so that nothing changed.
void runEdit(int caption, const std::function<bool()> &edit)
{
    const int refusedBefore = refusedElementChanges();
    const bool changed = edit();
    if (refusedElementChanges() != refusedBefore)
        QMessageBox::warning(VAppWin::getAppWin(), text(caption), text(MessageBeyondRange));
    else if (!changed)
        showReason(ReasonStays);
}

// Whether the number of results fits; says why when it does not.
bool fitsCopies(VGraphic *graphic, int copies, int caption)
{
    if (qint64(std::max(copies, 1)) * graphic->previewList.size() <= MaxResults)
        return true;
    QMessageBox::warning(VAppWin::getAppWin(), text(caption), text(MessageTooManyCopies));
    return false;
}

// A right release at a later step: back one step with its first hint, the moving preview
// gone.
void stepBackErased(VGraphic *graphic, int step, int hint)
{
    stopSnapper();
    graphic->moveAfterPaint = false;
    graphic->drawPreviewAt(0, 0, false, false);
    stepBack(graphic, step, hint);
}

// The end at step 1: no preview is left behind.
void finish(VGraphic *graphic)
{
    graphic->moveAfterPaint = false;
    graphic->drawPreviewAt(0, 0, false, false);
    graphic->clearPreviewList();
    graphic->resetPreviewElement();
    end(graphic, false);
}

// At the target step the tagged elements follow the mouse with the base point on it.
void followMouse(VGraphic *graphic)
{
    float x = 0, y = 0;
    if (trackPoint(&x, &y) && graphic->mouseMoved(x, y))
        graphic->drawPreviewAt(x, y, true, false);
    graphic->moveAfterPaint = true;
}

// The commands of one point that run the dialog on it (rotate, scale).
void runCentreCommand(VGraphic *graphic, int code, int hint, int name, VActEdit::Points &p,
                      const std::function<void(float, float)> &apply)
{
    switch (code) {
    case VEventCode::Begin:
        begin(graphic, true, hint, name);
        break;
    case VEventCode::MouseMoved:
        if (graphic->actionStep == 1)
            showMarker();
        break;
    case VEventCode::LeftReleased: {
        float x = 0, y = 0;
        if (graphic->actionStep == 1 && takePoint(&x, &y)) {
            p.centreX = x;
            p.centreY = y;
            prepare(graphic, 0, 0);
            apply(x, y);
            showMarker();
        }
        break;
    }
    case VEventCode::RightReleased:
        if (graphic->actionStep == 1)
            finish(graphic);
        break;
    default:
        break;
    }
}

} // namespace

void VActEdit::editMove(int code)
{
    VGraphic *graphic = currentGraphic();
    EditValues &s = editValues();
    Points &p = m_points;
    const int step = graphic->actionStep;
    float x = 0, y = 0;
    switch (code) {
    case VEventCode::Begin:
        begin(graphic, true, HintMoveBase, NameMove);
        break;
    case VEventCode::MouseMoved:
        if (step == 1)
            showMarker();
        else if (step == 2)
            followMouse(graphic);
        break;
    case VEventCode::LeftReleased:
        if (step == 1 && takePoint(&x, &y)) {
            p.baseX = x;
            p.baseY = y;
            graphic->drawPreviewList(x, y, false);
            graphic->actionStep = 2;
            setFirstHint(HintMoveTarget);
            showMarker();
        } else if (step == 2 && takePoint(&x, &y)) {
            prepare(graphic, p.baseX, p.baseY);
            if (hasSources(graphic, CaptionMove)
                && askValues(CaptionMove, "dialogmove", { { LabelCopies, nullptr, &s.moveCopies } })
                && fitsCopies(graphic, s.moveCopies, CaptionMove))
                runEdit(CaptionMove, [&] {
                    return graphic->editMove(s.moveCopies, p.baseX, p.baseY, double(x) - p.baseX,
                                      double(y) - p.baseY, false, true);
                });
            showMarker();
        }
        break;
    case VEventCode::RightReleased:
        if (step == 2)
            stepBackErased(graphic, 1, HintMoveBase);
        else if (step == 1)
            finish(graphic);
        break;
    default:
        break;
    }
}

void VActEdit::editRotate(int code)
{
    VGraphic *graphic = currentGraphic();
    EditValues &s = editValues();
    Points &p = m_points;
    runCentreCommand(graphic, code, HintRotateCentre, NameRotate, p, [&](float x, float y) {
        if (hasSources(graphic, CaptionRotate)
            && askValues(CaptionRotate, "dialogrotate",
                         { { LabelAngle, &s.rotateAngle, nullptr },
                           { LabelCopies, nullptr, &s.rotateCopies } })
            && fitsCopies(graphic, s.rotateCopies, CaptionRotate))
            runEdit(CaptionRotate,
                    [&] { return graphic->editRotate(s.rotateCopies, s.rotateAngle, x, y, true); });
    });
}

void VActEdit::editScale(int code)
{
    VGraphic *graphic = currentGraphic();
    EditValues &s = editValues();
    Points &p = m_points;
    runCentreCommand(graphic, code, HintScaleCentre, NameScale, p, [&](float x, float y) {
        if (!hasSources(graphic, CaptionScale)
            || !askValues(CaptionScale, "dialogscale",
                          { { LabelFactor, &s.scaleFactor, nullptr },
                            { LabelCopies, nullptr, &s.scaleCopies } })
            || !fitsCopies(graphic, s.scaleCopies, CaptionScale))
            return;
        // Elements scaled to points would be cut as junk: the edit leaves them out, and a
        // factor this small leaves nothing.
        int shrunk = 1;
        if (std::fabs(double(s.scaleFactor)) >= MinScaleFactor)
            runEdit(CaptionScale, [&] {
                // Shrunk elements have their own warning below.
                return graphic->editScale(s.scaleCopies, s.scaleFactor, x, y, true, &shrunk)
                    || shrunk > 0;
            });
        if (shrunk > 0)
            QMessageBox::warning(VAppWin::getAppWin(), text(CaptionScale), text(MessageShrunk));
    });
}

void VActEdit::editMirror(int code)
{
    VGraphic *graphic = currentGraphic();
    EditValues &s = editValues();
    Points &p = m_points;
    const int step = graphic->actionStep;
    float x = 0, y = 0;
    switch (code) {
    case VEventCode::Begin:
        begin(graphic, true, HintMirrorFirst, NameMirror);
        break;
    case VEventCode::MouseMoved:
        if (step == 1)
            showMarker();
        else if (step == 2 && trackPoint(&x, &y))
            showPreview(
                graphic,
                graphic->setPreviewElement(VElement::LINE, p.baseX, p.baseY, x, y, 0, false));
        break;
    case VEventCode::LeftReleased:
        if (step == 1 && takePoint(&x, &y)) {
            p.baseX = x;
            p.baseY = y;
            graphic->actionStep = 2;
            setFirstHint(HintMirrorSecond);
            showMarker();
        } else if (step == 2) {
            // Found point or not, the axis starts anew.
            const bool found = takePoint(&x, &y);
            graphic->drawPreviewElement(false, false);
            graphic->resetPreviewElement();
            if (found) {
                prepare(graphic, 0, 0);
                if (hasSources(graphic, CaptionMirror)
                    // Copies 0 replaces the elements by their image, 1 adds it; a second
                    // copy would lie on the first.
                    && askValues(CaptionMirror, "dialogmirror",
                                 { { LabelMirrorCopies, nullptr, &s.mirrorCopies, 1 } })
                    && fitsCopies(graphic, s.mirrorCopies, CaptionMirror))
                    runEdit(CaptionMirror, [&] {
                        return graphic->editMirror(s.mirrorCopies, p.baseX, p.baseY, x, y, true);
                    });
            }
            graphic->actionStep = 1;
            setFirstHint(HintMirrorFirst);
            showMarker();
        }
        break;
    case VEventCode::RightReleased:
        if (step == 2) {
            graphic->drawPreviewElement(false, false);
            graphic->resetPreviewElement();
            stepBackErased(graphic, 1, HintMirrorFirst);
        } else if (step == 1) {
            finish(graphic);
        }
        break;
    default:
        break;
    }
}

void VActEdit::editMoveRotate(int code)
{
    VGraphic *graphic = currentGraphic();
    EditValues &s = editValues();
    Points &p = m_points;
    const int step = graphic->actionStep;
    float x = 0, y = 0;
    switch (code) {
    case VEventCode::Begin:
        begin(graphic, true, HintMoveRotateBase, NameMoveRotate);
        break;
    case VEventCode::MouseMoved:
        if (step == 1 || step == 2)
            showMarker();
        else if (step == 3)
            followMouse(graphic);
        break;
    case VEventCode::LeftReleased:
        if (!takePoint(&x, &y))
            break;
        if (step == 1) {
            p.baseX = x;
            p.baseY = y;
            graphic->drawPreviewList(x, y, false);
            graphic->actionStep = 2;
            setFirstHint(HintMoveRotateCentre);
        } else if (step == 2) {
            p.centreX = x;
            p.centreY = y;
            graphic->actionStep = 3;
            setFirstHint(HintMoveTarget);
        } else if (step == 3) {
            prepare(graphic, p.baseX, p.baseY);
            if (hasSources(graphic, CaptionMoveRotate)
                && askValues(CaptionMoveRotate, "dialogmoverotate",
                             { { LabelMoveRotateAngle, &s.moveRotateAngle, nullptr },
                               { LabelCopies, nullptr, &s.moveRotateCopies } })
                && fitsCopies(graphic, s.moveRotateCopies, CaptionMoveRotate))
                runEdit(CaptionMoveRotate, [&] {
                    return graphic->editMoveRotate(s.moveRotateCopies, s.moveRotateAngle,
                                            double(x) - p.baseX, double(y) - p.baseY, p.baseX,
                                            p.baseY, p.centreX, p.centreY, true);
                });
        }
        showMarker();
        break;
    case VEventCode::RightReleased:
        if (step == 3)
            stepBackErased(graphic, 2, HintMoveRotateCentre);
        else if (step == 2)
            stepBackErased(graphic, 1, HintMoveRotateBase);
        else if (step == 1)
            finish(graphic);
        break;
    default:
        break;
    }
}

void VActEdit::editRotateRotate(int code)
{
    VGraphic *graphic = currentGraphic();
    EditValues &s = editValues();
    Points &p = m_points;
    const int step = graphic->actionStep;
    float x = 0, y = 0;
    switch (code) {
    case VEventCode::Begin:
        begin(graphic, true, HintRotate2First, NameRotate2);
        break;
    case VEventCode::MouseMoved:
        if (step == 1 || step == 2)
            showMarker();
        break;
    case VEventCode::LeftReleased:
        if (!takePoint(&x, &y))
            break;
        if (step == 1) {
            p.centreX = x;
            p.centreY = y;
            graphic->actionStep = 2;
            setFirstHint(HintRotate2Second);
        } else if (step == 2) {
            prepare(graphic, 0, 0);
            if (hasSources(graphic, CaptionRotate2)
                && askValues(CaptionRotate2, "dialogrotaterotate",
                             { { LabelFirstAngle, &s.rotate2First, nullptr },
                               { LabelSecondAngle, &s.rotate2Second, nullptr },
                               { LabelCopies, nullptr, &s.rotate2Copies } })
                && fitsCopies(graphic, s.rotate2Copies, CaptionRotate2))
                runEdit(CaptionRotate2, [&] {
                    return graphic->editRotateRotate(s.rotate2Copies, s.rotate2First, s.rotate2Second,
                                              p.centreX, p.centreY, x, y, true);
                });
        }
        showMarker();
        break;
    case VEventCode::RightReleased:
        if (step == 2)
            stepBackErased(graphic, 1, HintRotate2First);
        else if (step == 1)
            finish(graphic);
        break;
    default:
        break;
    }
}
