/*
 * Gives the command objects static access to the main window's current document, output document,
 * current snapper and status and input panels, each of which is null when no application window
 * exists. The hint helpers fill the status panel with texts looked up by number in VIni. They also
 * store the three shown texts on the current graphic, so that showHintsOf can bring them back when
 * that drawing is shown again. endCommand returns a graphic to the no-command state (action and
 * actionStep -1), and makeCommands gives each graphic its own set of command objects and snapper.
 */
#include "app/vaction.h"

#include "app/vactcam.h"
#include "app/vactdraw.h"
#include "app/vactedit.h"
#include "app/vacttag.h"
#include "app/vactzoom.h"
#include "app/vappwin.h"
#include "app/vsnap.h"
#include "core/vgraphic.h"
#include "core/vini.h"
#include "core/vpointbehavior.h"
#include "core/vshell.h"
#include "widgets/vstatuspanel.h"

namespace {

// The middle hint of every command: what the middle button does.
constexpr int TextMiddleHint = 270;

QString text(int number)
{
    return VIni::instance()->getText(number);
}

// The hints a drawing's command showed last, kept with the drawing.
constexpr char HintsProperty[] = "commandHints";

void rememberHints(VStatusPanel *panel)
{
    // The texts are read back from the panel after it was set, so after showHint1 the stored list
    // holds the new first hint with the unchanged second and third. Without a current document
    // nothing is stored.
    if (VGraphic *graphic = VAction::currentGraphic())
        graphic->setProperty(HintsProperty,
                             QStringList { panel->text1(), panel->text2(), panel->text3() });
}

} // namespace

VAction::VAction()
    : QObject(nullptr)
{
}

VAction::~VAction() = default;

VGraphic *VAction::currentGraphic()
{
    // Every accessor goes through existingAppWin and passes on null when there is no window, so
    // callers must check the result before use.
    VAppWin *win = VAppWin::existingAppWin();
    return win ? win->currentGraphic() : nullptr;
}

VGraphic *VAction::outputGraphic()
{
    VAppWin *win = VAppWin::existingAppWin();
    return win ? win->outputGraphic() : nullptr;
}

VSnap *VAction::currentSnap()
{
    VGraphic *graphic = currentGraphic();
    return graphic ? graphic->getSnapper() : nullptr;
}

VStatusPanel *VAction::statusPanel()
{
    VAppWin *win = VAppWin::existingAppWin();
    return win ? win->statusPanelWidget() : nullptr;
}

VInputPanel *VAction::inputPanel()
{
    VAppWin *win = VAppWin::existingAppWin();
    return win ? win->inputPanelWidget() : nullptr;
}

void VAction::showHints(int text1, int text3)
{
    if (VStatusPanel *panel = statusPanel()) {
        // Whatever the command, the middle hint is always the TextMiddleHint text.
        panel->setTexts(text(text1), text(TextMiddleHint), text(text3));
        rememberHints(panel);
    }
}

void VAction::showHint1(int text1)
{
    if (VStatusPanel *panel = statusPanel()) {
        panel->setText1(text(text1));
        rememberHints(panel);
    }
}

void VAction::showHintsOf(VGraphic *graphic)
{
    VStatusPanel *panel = statusPanel();
    if (!panel || !graphic)
        return;
    // The message line speaks of the drawing shown, not of the one left.
    panel->showMessageOf(graphic);
    const QStringList hints = graphic->property(HintsProperty).toStringList();
    // Without a command only the hints go: the drawing's last message stays readable.
    if (graphic->action != -1 && hints.size() == 3)
        panel->setTexts(hints.at(0), hints.at(1), hints.at(2));
    else
        panel->setTexts(QString(), QString(), QString());
}

void VAction::endCommand(VGraphic *graphic)
{
    // The snapper stopped is the current document's, which is not this graphic's when it is not
    // current.
    if (VSnap *snap = currentSnap())
        snap->stop();
    // Setting action to -1 is what showHintsOf and the zoom's finish read as "no command runs".
    graphic->setBehavior(VPointBehavior::None);
    graphic->actionStep = -1;
    graphic->action = -1;
    if (VStatusPanel *panel = statusPanel())
        panel->clear();
    graphic->setCursor(Qt::ArrowCursor);
}

void VAction::setEventTap(EventTap tap)
{
    VShell::setEventTap(std::move(tap));
}

void VAction::sendEvent(VGraphic *graphic, int code)
{
    VShell::sendEvent(graphic, code);
}

void VAction::makeCommands(VGraphic *graphic)
{
    graphic->actZoom = new VActZoom(graphic);
    graphic->setCommand(VGraphic::ZoomCommand, graphic->actZoom);
    graphic->actDraw = new VActDraw;
    graphic->setCommand(VGraphic::DrawCommand, graphic->actDraw);
    graphic->actTag = new VActTag;
    graphic->setCommand(VGraphic::TagCommand, graphic->actTag);
    graphic->actEdit = new VActEdit;
    graphic->setCommand(VGraphic::EditCommand, graphic->actEdit);
    graphic->actCam = new VActCam;
    graphic->setCommand(VGraphic::CamCommand, graphic->actCam);
    graphic->snapper = new VSnap;
    graphic->setSnapper(graphic->snapper);
}
