/*
 * Tool bars that add themselves to the main window as they are made, paint nothing of their own,
 * and on a right-button release ask the shell to change its menu.
 */
#include "widgets/vtoolbar.h"

#include "core/vpainter.h"
#include "core/vshell.h"

#include <QMainWindow>
#include <QMouseEvent>

VToolBar::VToolBar(const QString &label, QMainWindow *mainWindow, Qt::ToolBarArea area,
                   bool newLine, const QString &name)
    : QToolBar(label, mainWindow)
{
    setObjectName(name);
    if (mainWindow) {
        if (newLine)
            mainWindow->addToolBarBreak(area);
        // Without a main window the bar is only parented to nothing and is left unplaced.
        mainWindow->addToolBar(area, this);
    }
}

VToolBar::~VToolBar() = default;

void VToolBar::mouseReleaseEvent(QMouseEvent *event)
{
    // The base handler runs first, so the tool bar's own release handling happens for every
    // button.
    QToolBar::mouseReleaseEvent(event);
    if (event->button() != Qt::RightButton)
        return;
    // Accepted, so the right release stops here instead of travelling on to the parent.
    event->accept();
    VShell::instance()->changeMenu(0, false);
}

void VToolBar::paintEvent(QPaintEvent *)
{
    // The tool bar's own frame is not drawn.
    VPainter painter;
    painter.begin(this);
    painter.end();
}
