#include "widgets/vtoolbar.h"

#include "app/vappwin.h"
#include "core/vpainter.h"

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
        mainWindow->addToolBar(area, this);
    }
}

VToolBar::~VToolBar() = default;

void VToolBar::mouseReleaseEvent(QMouseEvent *event)
{
    QToolBar::mouseReleaseEvent(event);
    if (event->button() != Qt::RightButton)
        return;
    event->accept();
    if (auto *appWin = qobject_cast<VAppWin *>(window()))
        appWin->changeMenu(0, false);
}

void VToolBar::paintEvent(QPaintEvent *)
{
    // The tool bar's own frame is not drawn.
    VPainter painter;
    painter.begin(this);
    painter.end();
}
