#include "app/vappwin.h"

#include "app/vaction.h"
#include "app/vactcam.h"
#include "app/vsnap.h"
#include "cam/vchoosemach.h"
#include "cam/vconfigmach.h"
#include "cam/vinputdialog.h"
#include "core/veventcode.h"
#include "core/vgraphic.h"
#include "core/vini.h"
#include "widgets/vinputpanel.h"

#include <QCursor>

// The command slots: each sets a behaviour number in the current document and sends the
// begin code; the command object whose range holds the number carries the command out.

namespace {

// The typed values: prompt, longest text and the range taken. Elements are equal when
// they differ by less than the tolerance, so a tolerance of 0 would find nothing: the
// smallest is the finest step the typed value shows. One beyond a metre would call most of
// a drawing double; a snap distance beyond the largest sheet finds no element long enough.
constexpr int TextSnapDistance = 11;
constexpr int TextDoublesTolerance = 44;
constexpr int TypedValueLength = 16;
constexpr double MinDoublesTolerance = 0.000001;
constexpr double MaxDoublesTolerance = 1000.0;
constexpr double MaxSnapDistance = 100000.0;

// Asks one number from low to high; false when the user cancels.
bool askNumber(QWidget *parent, int prompt, const QString &preset, double low, double high,
               double &value)
{
    VInputDialog dialog(VIni::instance()->getText(prompt), TypedValueLength, preset, parent,
                        QStringLiteral("idlg"));
    dialog.setNumberRange(low, high);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = dialog.number();
    return true;
}

// Behaviour numbers of the commands.
enum Behaviour {
    ZoomWindow = 1,
    ZoomPan = 2,
    PointsSingle = 21,
    LinesNormal = 41,
    LinesRect = 42,
    LinesPara = 43,
    LinesBisector = 44,
    LinesTan1 = 45,
    LinesTan2 = 46,
    ArcsCRAA = 51,
    ArcsPPP = 52,
    ArcsPara = 53,
    CirclesCR = 61,
    TextsNormal = 71,
    TagElement = 101,
    TagContour = 102,
    UntagRange = 103,
    TagRange = 104,
    UntagInters = 105,
    TagInters = 106,
    TagLayer = 107,
    EditMove = 201,
    EditRotate = 202,
    EditScale = 203,
    EditMirror = 204,
    EditMoveRotate = 205,
    EditRotateRotate = 206,
    EditTrim = 207,
    EditTrim2 = 208,
    EditCut = 209,
    EditStretch = 210,
    EditRound = 211,
    EditBevel = 212,
    EditTextElements = 213,
    EditText = 214,
    EditDelete = 215,
    EditLayer = 216,
    EditZero = 217,
    CamAuto = 501,
    CamManual = 502,
};

} // namespace

void VAppWin::createInputPanel()
{
    inputPanel = new VInputPanel(this, QStringLiteral("inputPanel"));
    inputPanel->move(LeftColumnWidth + 2, MenuBarHeight + ToolBarTopHeight);
    inputPanel->hide();
}

void VAppWin::startDirect(int behaviour)
{
    VGraphic *graphic = currentGraphic();
    if (!graphic || graphic->dropsEvents())
        return;
    // A running command is not told: the new one replaces it.
    graphic->action = behaviour;
    beginCommand(graphic);
}

void VAppWin::beginCommand(VGraphic *graphic)
{
    // The panel shows the new command's rows only, and none when it asks for no value.
    clearInputPanel();
    VAction::sendEvent(graphic, VEventCode::Begin);
    showInputPanel();
}

void VAppWin::startPending(int behaviour)
{
    VGraphic *graphic = currentGraphic();
    if (!graphic || graphic->dropsEvents())
        return;
    graphic->pendingAction = behaviour;
    changeMenu(SecondTagPanel, false);
}

void VAppWin::tagEnough()
{
    VGraphic *graphic = currentGraphic();
    if (!graphic || graphic->dropsEvents())
        return;
    // The pending number stays, so confirming again starts the same command again.
    graphic->action = graphic->pendingAction;
    beginCommand(graphic);
}

void VAppWin::startInterrupting(int behaviour)
{
    // Both views get the zoom command, so its rectangle can be drawn in either.
    for (VGraphic *graphic : { currentGraphic(), outputGraphic() }) {
        if (!graphic || graphic->dropsEvents() || graphic->action == ZoomWindow
            || graphic->action == ZoomPan)
            continue;
        // The zoom command gives this state back when it ends.
        delete graphic->savedCursor;
        graphic->savedCursor = new QCursor(graphic->cursor());
        graphic->savedAction = graphic->action;
        graphic->savedActionStep = graphic->actionStep;
        graphic->savedBehavior = graphic->behavior;
        graphic->action = behaviour;
        VAction::sendEvent(graphic, VEventCode::Begin);
    }
}

void VAppWin::undo()
{
    if (VGraphic *graphic = currentGraphic())
        graphic->undo();
}

void VAppWin::redo()
{
    if (VGraphic *graphic = currentGraphic())
        graphic->redo();
}

void VAppWin::tagNothing()
{
    if (VGraphic *graphic = currentGraphic())
        graphic->tagNothing(true);
}

void VAppWin::tagAll()
{
    if (VGraphic *graphic = currentGraphic())
        graphic->tagAll(true);
}

void VAppWin::tagInvert()
{
    if (VGraphic *graphic = currentGraphic())
        graphic->tagInvert(true);
}

void VAppWin::tagDoubles()
{
    if (!currentGraphic())
        return;
    double tolerance = 0.0;
    if (!askNumber(this, TextDoublesTolerance, QStringLiteral("0.001"), MinDoublesTolerance,
                   MaxDoublesTolerance, tolerance))
        return;
    // The document may have closed while the dialog was open.
    if (VGraphic *graphic = currentGraphic())
        graphic->tagDoubles(float(tolerance), true);
}

void VAppWin::zoomWindow()
{
    startInterrupting(ZoomWindow);
}
void VAppWin::zoomPan()
{
    startInterrupting(ZoomPan);
}
void VAppWin::pointsSingle()
{
    startDirect(PointsSingle);
}
void VAppWin::linesNormal()
{
    startDirect(LinesNormal);
}
void VAppWin::linesRect()
{
    startDirect(LinesRect);
}
void VAppWin::linesPara()
{
    startDirect(LinesPara);
}
void VAppWin::linesBisector()
{
    startDirect(LinesBisector);
}
void VAppWin::linesTan1()
{
    startDirect(LinesTan1);
}
void VAppWin::linesTan2()
{
    startDirect(LinesTan2);
}
void VAppWin::arcsCRAA()
{
    startDirect(ArcsCRAA);
}
void VAppWin::arcsPPP()
{
    startDirect(ArcsPPP);
}
void VAppWin::arcsPara()
{
    startDirect(ArcsPara);
}
void VAppWin::circlesCR()
{
    startDirect(CirclesCR);
}
void VAppWin::textsNormal()
{
    startDirect(TextsNormal);
}
void VAppWin::tagElement()
{
    startDirect(TagElement);
}
void VAppWin::tagContour()
{
    startDirect(TagContour);
}
void VAppWin::untagRange()
{
    startDirect(UntagRange);
}
void VAppWin::tagRange()
{
    startDirect(TagRange);
}
void VAppWin::untagInters()
{
    startDirect(UntagInters);
}
void VAppWin::tagInters()
{
    startDirect(TagInters);
}
void VAppWin::tagLayer()
{
    startDirect(TagLayer);
}
void VAppWin::editMove()
{
    startPending(EditMove);
}
void VAppWin::editRotate()
{
    startPending(EditRotate);
}
void VAppWin::editScale()
{
    startPending(EditScale);
}
void VAppWin::editMirror()
{
    startPending(EditMirror);
}
void VAppWin::editMoveRotate()
{
    startPending(EditMoveRotate);
}
void VAppWin::editRotateRotate()
{
    startPending(EditRotateRotate);
}
void VAppWin::editTrim()
{
    startDirect(EditTrim);
}
void VAppWin::editTrim2()
{
    startDirect(EditTrim2);
}
void VAppWin::editCut()
{
    startDirect(EditCut);
}
void VAppWin::editStretch()
{
    startDirect(EditStretch);
}
void VAppWin::editRound()
{
    startDirect(EditRound);
}
void VAppWin::editBevel()
{
    startDirect(EditBevel);
}
void VAppWin::editTextElements()
{
    startPending(EditTextElements);
}
void VAppWin::editText()
{
    startDirect(EditText);
}
void VAppWin::editDelete()
{
    startPending(EditDelete);
}
void VAppWin::editLayer()
{
    startPending(EditLayer);
}
void VAppWin::editZero()
{
    startDirect(EditZero);
}
void VAppWin::camAuto()
{
    VGraphic *graphic = currentGraphic();
    if (!graphic || graphic->dropsEvents())
        return;
    // The run happens inside its begin event. Given up before anything was written, it
    // leaves the command that ran before as it was: its step, picks, hints and input panel.
    const int action = graphic->action;
    const int step = graphic->actionStep;
    const int behaviour = graphic->behavior;
    const QCursor cursor = graphic->cursor();
    graphic->action = CamAuto;
    VAction::sendEvent(graphic, VEventCode::Begin);
    if (action != -1 && graphic->actCam && graphic->actCam->wasCancelled()) {
        graphic->action = action;
        graphic->actionStep = step;
        graphic->behavior = behaviour;
        graphic->setCursor(cursor);
        VAction::showHintsOf(graphic);
        return;
    }
    clearInputPanel();
}
void VAppWin::camManual()
{
    startDirect(CamManual);
}

void VAppWin::configMachineGenerator()
{
    QString name;
    {
        VChooseMach chooser(this, QStringLiteral("choosemach"));
        if (chooser.exec() != QDialog::Accepted)
            return;
        name = chooser.machineName();
    }
    VConfigMach editor(name, this, QStringLiteral("configmach"));
    editor.exec();
}

void VAppWin::setSnapMode(int mode)
{
    if (VSnap *snap = VAction::currentSnap()) {
        snap->setMode(mode);
        untoggleSnapMenu(mode);
        return;
    }
    // Without a document there is no mode to set: the clicked toggle goes back.
    untoggleSnapMenu(shownSnapMode);
}

void VAppWin::snapFree()
{
    setSnapMode(1);
}
void VAppWin::snapGrid()
{
    setSnapMode(2);
}
void VAppWin::snapEndpoints()
{
    setSnapMode(3);
}
void VAppWin::snapCenters()
{
    setSnapMode(4);
}
void VAppWin::snapMiddles()
{
    setSnapMode(5);
}
void VAppWin::snapAutoInter()
{
    setSnapMode(6);
}
void VAppWin::snapManInter()
{
    setSnapMode(7);
}
void VAppWin::snapDist()
{
    VGraphic *graphic = currentGraphic();
    VSnap *snap = VAction::currentSnap();
    if (!graphic || !snap) {
        untoggleSnapMenu(shownSnapMode);
        return;
    }
    graphic->resetPreviewElement();
    double distance = 0.0;
    const bool accepted = askNumber(this, TextSnapDistance,
                                    QString::number(double(snap->distance()), 'f', 4), 0.0,
                                    MaxSnapDistance, distance);
    // The dialog may outlive the document: ask for the snapper again.
    VSnap *current = VAction::currentSnap();
    if (accepted && current)
        current->setDistMode(float(distance));
    // A cancelled dialog leaves the toggles showing the mode that still holds.
    untoggleSnapMenu(current ? current->mode() : shownSnapMode);
}
void VAppWin::snapOnElement()
{
    setSnapMode(9);
}
