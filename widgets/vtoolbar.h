#ifndef VTOOLBAR_H
#define VTOOLBAR_H

#include <QToolBar>

class QMainWindow;

// A tool bar that draws no frame of its own and, on a right-button release, brings the main
// window back to its main button panel.
class VToolBar : public QToolBar
{
    Q_OBJECT

public:
    // Added to the main window at the area; with newLine it starts a new row there.
    VToolBar(const QString &label, QMainWindow *mainWindow, Qt::ToolBarArea area, bool newLine,
             const QString &name = QString());
    ~VToolBar() override;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

#endif // VTOOLBAR_H
