#ifndef VWIDGET_H
#define VWIDGET_H

#include <QFrame>

class QMouseEvent;

// Base of the program's panels. A panel either keeps right-button releases (they end with it)
// or passes them on to its parent, so that a right click on empty panel space reaches the
// main window, which steps its button panels back.
class VWidget : public QFrame
{
    Q_OBJECT

public:
    explicit VWidget(QWidget *parent = nullptr, const QString &name = QString(),
                     Qt::WindowFlags flags = {}, bool passRightRelease = false);
    ~VWidget() override;

    bool passRightRelease() const { return m_passRightRelease; }

    // Hands a right-button release on to the widget's parent as the parent's own release
    // (position mapped) and accepts the original, so that it arrives exactly once.
    static void passReleaseToParent(QWidget *widget, QMouseEvent *event);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    const bool m_passRightRelease;
};

#endif // VWIDGET_H
