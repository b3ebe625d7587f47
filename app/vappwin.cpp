/*
 * Builds and runs the program's main window. The constructor registers it as the shell, builds the
 * menus, tool bars, the splitter with the document and output views and their side panels, the
 * cursors and the panels, then starts with a new file and restores the saved geometry. The VShell
 * methods send progress, messages and questions to the status panel and to dialogs. resizeChildren
 * places every part by fixed arithmetic from the window size and the mode. Quit and closing the
 * window both pass through mayCloseAll, and a flag stops the close during Quit from asking twice.
 */
#include "app/vappwin.h"

#include "core/vgraphic.h"
#include "core/vini.h"
#include "widgets/vaboutdialog.h"
#include "widgets/vcadwidget.h"
#include "widgets/vinfowidget.h"
#include "widgets/vintro.h"
#include "widgets/vlayerwidget.h"
#include "widgets/vsplitter.h"
#include "cam/vinputdialog.h"
#include "widgets/vsimulationpanel.h"
#include "widgets/vstatuspanel.h"
#include "widgets/vwidget.h"
#include "widgets/vyesnodialog.h"

#include <QBitmap>
#include <QCloseEvent>
#include <QIcon>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QStatusBar>

#include <algorithm>

// The first window constructed; getAppWin makes one on demand, while existingAppWin may return
// null.
VAppWin *VAppWin::s_appWin = nullptr;

namespace {

const char *const Caption = "Vantrel";
const char *const Version = "2.0.1";

} // namespace

VAppWin::VAppWin()
    : QMainWindow(nullptr)
{
    // Only the first window becomes s_appWin, but every window installs itself as the shell, so a
    // later one takes over VShell.
    if (!s_appWin)
        s_appWin = this;
    VShell::setInstance(this);

    setWindowTitle(QLatin1String(Caption));
    setWindowIcon(QIcon(QStringLiteral(":/resources/program.xpm")));
    setMinimumSize(MinWidth, MinHeight);

    printer = new QPrinter(QPrinter::HighResolution);
    printer->setFromTo(1, 1);

    createMenus();
    createToolBars();
    changeMenu(MainPanel, false);
    changeMenu(FileToolBar, false);
    changeMenu(ZoomToolBar, false);

    splitter = new VSplitter(this, QStringLiteral("splitter"));
    splitter->hide();
    mode = ConstructionMode;

    cadWidget1 = new VCadWidget(true, this, splitter, QStringLiteral("cadWidget1"));
    cadWidget2 = new VCadWidget(false, this, splitter, QStringLiteral("cadWidget2"));
    splitter->addWidget(cadWidget1);
    splitter->addWidget(cadWidget2);
    cadWidget1->hide();
    cadWidget2->hide();
    // Each document panel's layer list and file information, hidden until the user asks
    // for them; only the current document's layers can be edited.
    for (VCadWidget *panel : { cadWidget1, cadWidget2 }) {
        auto *layers = new VLayerWidget(panel->layersEditable(), panel,
                                        QStringLiteral("layerwidget"));
        layers->hide();
        auto *info = new VInfoWidget(panel, QStringLiteral("rinfowidget"));
        info->hide();
        panel->setSidePanels(layers, info);
    }

    createCursors();

    simPanel = new VSimulationPanel(this, QStringLiteral("simPanel"));
    createInputPanel();
    statusPanel = new VStatusPanel(this, QStringLiteral("statusPanel"));

    // Held in a QPointer and parented to the output view, so hasOutput turns false once the
    // graphic is deleted.
    output = new VGraphic(cadWidget2, QStringLiteral("output"));
    cadWidget2->setGraphic(output);

    fileNew();

    // Result messages are still posted to the toolkit's status bar; the status panel is
    // what the user sees.
    statusBar()->hide();

    // Each Window menu action carries its document's id in its data; showDocument ignores ids it
    // does not know.
    connect(windowMenu, &QMenu::triggered, this,
            [this](QAction *action) { showDocument(action->data().toInt()); });

    // Comes last, so the resize and move events it causes lay out panels that already exist and
    // write the same values back to the settings.
    restoreGeometry();
}

VAppWin::~VAppWin()
{
    // Each global pointer is cleared only if it still names this window, so destroying a second
    // window leaves the first one registered.
    if (VShell::instance() == this)
        VShell::setInstance(nullptr);
    if (s_appWin == this)
        s_appWin = nullptr;
    // The printer and cursors have no parent and are deleted here; the widgets are children of the
    // window.
    delete printer;
    delete zoomCursor;
    delete drawCursor;
}

VAppWin *VAppWin::getAppWin()
{
    // The constructor sets s_appWin itself, so the pointer from new need not be kept here.
    if (!s_appWin)
        new VAppWin;
    return s_appWin;
}

VAppWin *VAppWin::existingAppWin()
{
    return s_appWin;
}

void VAppWin::restoreGeometry()
{
    const VIni *ini = VIni::instance();
    // Size and position are restored independently: a size of zero or less, or a coordinate at
    // NotSet, keeps the toolkit's default.
    if (ini->applicationWindowWidth > 0 && ini->applicationWindowHeight > 0)
        resize(ini->applicationWindowWidth, ini->applicationWindowHeight);
    if (ini->applicationWindowX > VIni::NotSet && ini->applicationWindowY > VIni::NotSet)
        move(ini->applicationWindowX, ini->applicationWindowY);
}

void VAppWin::createCursors()
{
    // Magnifying glass with a plus in its lens; hot spot in the lens's centre.
    QBitmap zoomShape(32, 32);
    // In the mask, color0 is see-through; where the mask is set, a set shape pixel draws black and
    // a clear one white.
    zoomShape.fill(Qt::color0);
    QBitmap zoomMask(32, 32);
    zoomMask.fill(Qt::color0);
    {
        // The painters live in their own block so they end before QCursor reads the bitmaps.
        QPainter shape(&zoomShape);
        QPainter mask(&zoomMask);
        mask.setPen(QPen(Qt::color1, 3));
        mask.drawEllipse(QPoint(6, 6), 5, 5);
        mask.drawLine(10, 10, 17, 17);
        // Filling the lens in the mask makes its inside white rather than see-through, so the
        // black plus stands out.
        mask.setBrush(Qt::color1);
        mask.drawEllipse(QPoint(6, 6), 5, 5);
        shape.setPen(QPen(Qt::color1, 1));
        shape.drawEllipse(QPoint(6, 6), 5, 5);
        shape.setPen(QPen(Qt::color1, 2));
        shape.drawLine(10, 10, 16, 16);
        shape.setPen(QPen(Qt::color1, 1));
        shape.drawLine(4, 6, 8, 6);
        shape.drawLine(6, 4, 6, 8);
    }
    zoomCursor = new QCursor(zoomShape, zoomMask, 6, 6);

    // Cross-hair with a gap at the crossing; hot spot in the middle.
    QBitmap drawShape(32, 32);
    drawShape.fill(Qt::color0);
    QBitmap drawMask(32, 32);
    drawMask.fill(Qt::color0);
    for (QBitmap *bitmap : { &drawShape, &drawMask }) {
        QPainter painter(bitmap);
        painter.setPen(QPen(Qt::color1, bitmap == &drawMask ? 3 : 1));
        painter.drawLine(1, 16, 13, 16);
        painter.drawLine(19, 16, 31, 16);
        painter.drawLine(16, 1, 16, 13);
        painter.drawLine(16, 19, 16, 31);
    }
    drawCursor = new QCursor(drawShape, drawMask, 16, 16);
}

// --- VShell ---

void VAppWin::iniProgress(int total, const QString &message)
{
    // Calls made before the constructor creates the status panel do nothing.
    if (statusPanel)
        statusPanel->iniProgress(total, message);
}

void VAppWin::setProgress(int step, int interval)
{
    if (statusPanel)
        statusPanel->setProgress(step, interval);
}

void VAppWin::delProgress()
{
    if (statusPanel)
        statusPanel->delProgress();
}

bool VAppWin::askYesNo(const QString &question, const QString &yesText, const QString &noText,
                       QWidget *parent, bool yesIsDefault)
{
    // A null parent falls back to the main window.
    VYesNoDialog dialog(question, yesText, noText, parent ? parent : this, QStringLiteral("yesno"),
                        yesIsDefault ? VYesNoDialog::YesIsDefault : VYesNoDialog::NoIsDefault);
    return dialog.exec() == QDialog::Accepted;
}

bool VAppWin::askText(const QString &prompt, int maxLength, const QString &initial,
                      QWidget *parent, const QString &name, QString *text)
{
    VInputDialog dialog(prompt, maxLength, initial, parent ? parent : this, name);
    // On cancel, text is left untouched; on accept it is written, so it must not be null.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *text = dialog.getText();
    return true;
}

void VAppWin::showMessage(const QString &text, int milliseconds)
{
    statusBar()->showMessage(text, milliseconds);
    // A status text that was showing is replaced for good.
    statusTipShown = false;
    // The toolkit's bar is hidden: the user reads the message in the status panel.
    if (statusPanel) {
        statusPanel->setMessage(text);
        // showMessage resets the hold to 0, and showHint then sets it to its duration, so only a
        // hint asks the panel to keep its text for a while.
        statusPanel->holdMessage(0);
    }
}

void VAppWin::showHint(const QString &text, int milliseconds)
{
    showMessage(text, milliseconds);
    if (statusPanel)
        statusPanel->holdMessage(milliseconds);
}

QMessageBox *VAppWin::warningBox() const
{
    return m_warningBox;
}

void VAppWin::showWarning(const QString &text)
{
    showMessage(text, 0);
    // The box deletes itself on close and m_warningBox is a QPointer, so it is null once closed;
    // while it is visible, new warnings are appended after a blank line.
    if (m_warningBox && m_warningBox->isVisible()) {
        m_warningBox->setText(m_warningBox->text() + QLatin1String("\n\n") + text);
        return;
    }
    // Removes a box that still exists but is hidden before a new one is made.
    delete m_warningBox;
    m_warningBox = new QMessageBox(QMessageBox::Warning, QLatin1String(Caption), text,
                                   QMessageBox::Ok, this);
    m_warningBox->setObjectName(QStringLiteral("warning"));
    m_warningBox->setAttribute(Qt::WA_DeleteOnClose);
    // Paths and lists of names are read as they are.
    m_warningBox->setTextFormat(Qt::PlainText);
    m_warningBox->setWindowModality(Qt::NonModal);
    m_warningBox->show();
}

void VAppWin::enableAll(bool enable)
{
    enableMenus(enable);
    enableToolBars(enable);
}

// --- intro and about box ---

void VAppWin::showIntro()
{
    // Deleting through the QPointer is a no-op when the intro is already gone, so repeated calls
    // replace it and closeIntro is harmless twice.
    delete intro;
    intro = new VIntro(QLatin1String(Version), this, QStringLiteral("intro"));
    intro->show();
    intro->raise();
    enableAll(false);
}

void VAppWin::closeIntro()
{
    delete intro;
    enableAll(true);
}

void VAppWin::helpAbout()
{
    VAboutDialog about(this, QStringLiteral("about"));
    about.exec();
}

// --- layout ---

int VAppWin::statusPanelHeight()
{
    // With StatusBarHeight 23 the panel is at least 41 pixels high, taller if fittingHeight asks
    // for more.
    return std::max(StatusBarHeight + 18, VStatusPanel::fittingHeight());
}

int VAppWin::documentAreaHeight(int height)
{
    // The status panel overlaps the document area's last row by one pixel.
    const int s = statusPanelHeight() - 1;
    // Example: for a 400 pixel window with a 41 pixel status panel, s is 40 and the area is
    // 400-24-40-27-26 = 283.
    return height - MenuBarHeight - s - ToolBarTopHeight - SimPanelHeight;
}

void VAppWin::setVisible(bool visible)
{
    QMainWindow::setVisible(visible);
    if (!visible)
        return;
    // The splitter and views stay hidden until the window is first shown; a hide returns before
    // this.
    if (splitter) {
        splitter->show();
        splitter->moveHandleEnd();
    }
    if (cadWidget1)
        cadWidget1->show();
    if (cadWidget2)
        cadWidget2->show();
    resizeChildren();
}

void VAppWin::resizeChildren()
{
    const int w = width();
    const int h = height();
    const int c = documentAreaHeight(h);
    // 24+27-1 = 50. Continuing the 400 pixel example: the tool bar spans 50 to 359, the splitter
    // 50 to 333, the simulation panel 333 to 359, and the 41 pixel status panel ends exactly at
    // 400.
    const int top = MenuBarHeight + ToolBarTopHeight - 1;
    if (ftoolbar)
        ftoolbar->setGeometry(0, top, LeftColumnWidth, c + SimPanelHeight);
    if (splitter) {
        splitter->setGeometry(LeftColumnWidth, top, w - LeftColumnWidth, c);
        // The handle is reset from the mode on every relayout, so a resize discards a handle
        // dragged by hand.
        if (mode == SimulationMode)
            splitter->moveHandleStart();
        else if (mode == ComparisonMode)
            splitter->moveHandleHalf();
        else
            splitter->moveHandleEnd();
    }
    if (simPanel)
        simPanel->setGeometry(LeftColumnWidth, top + c, w - LeftColumnWidth, SimPanelHeight);
    if (statusPanel)
        statusPanel->setGeometry(0, top + c + SimPanelHeight, w, statusPanelHeight());
}

void VAppWin::showInfoPanels(bool on)
{
    for (VCadWidget *panel : { cadWidget1, cadWidget2 }) {
        if (!panel)
            continue;
        if (QWidget *info = panel->infoPanel())
            info->setVisible(on);
        panel->resizeChildren();
    }
}

void VAppWin::showFileInfo(VGraphic *graphic)
{
    for (VCadWidget *panel : { cadWidget1, cadWidget2 }) {
        // Only the panel showing that graphic refreshes; qobject_cast yields null if its info
        // panel is not a VInfoWidget.
        if (!panel || !graphic || panel->graphic() != graphic)
            continue;
        if (auto *info = qobject_cast<VInfoWidget *>(panel->infoPanel()))
            info->updateInfo();
    }
}

void VAppWin::showLayerPanels(bool on)
{
    for (VCadWidget *panel : { cadWidget1, cadWidget2 }) {
        if (!panel)
            continue;
        if (QWidget *layers = panel->layerPanel())
            layers->setVisible(on);
        panel->resizeChildren();
    }
}

void VAppWin::setMode(char newMode)
{
    // Compared before the assignment: zooming happens only on a real change, but layout and the
    // input panel are updated on every call.
    const bool switched = newMode != mode;
    mode = newMode;
    resizeChildren();
    // The views changed their widths: each shows its drawing whole in the mode switched to.
    if (switched) {
        // A shown graphic is made active first, so zoomAuto fits visible views.
        activateShownView();
        zoomAuto(true);
    }
    showInputPanel();
}

void VAppWin::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    setMinimumSize(MinWidth, MinHeight);
    VIni *ini = VIni::instance();
    ini->applicationWindowWidth = width();
    ini->applicationWindowHeight = height();
    resizeChildren();
}

void VAppWin::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    VIni *ini = VIni::instance();
    // frameGeometry includes the window frame, matching what move() in restoreGeometry expects.
    const QPoint corner = frameGeometry().topLeft();
    ini->applicationWindowX = corner.x();
    ini->applicationWindowY = corner.y();
}

void VAppWin::mouseReleaseEvent(QMouseEvent *event)
{
    // A right-button release that no child widget took calls backMenu.
    event->accept();
    if (event->button() == Qt::RightButton)
        backMenu();
}

void VAppWin::fileQuit()
{
    if (!mayCloseAll())
        return;
    // The toolkit closes the window on the way out: it must not ask again.
    quitAgreed = true;
    QCoreApplication::quit();
    quitAgreed = false;
}

void VAppWin::closeEvent(QCloseEvent *event)
{
    // Short-circuits: mayCloseAll is not called while quitAgreed is set.
    if (quitAgreed || mayCloseAll())
        event->accept();
    else
        event->ignore();
}

VIntro *VAppWin::introWindow() const
{
    return intro;
}
