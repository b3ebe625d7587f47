#ifndef VTOOLBUTTON_H
#define VTOOLBUTTON_H

#include <QToolButton>

class QPainter;

// A tool button of the tool bars and button panels: always drawn with a two-line bevel,
// raised when idle and pressed while the mouse is over it or while it is switched on. With
// passRightRelease it hands right-button releases on to its parent (the button panels step
// back); without, they end with the button.
class VToolButton : public QToolButton
{
    Q_OBJECT

public:
    explicit VToolButton(QWidget *parent = nullptr, const QString &name = QString(),
                         bool passRightRelease = false);
    ~VToolButton() override;

    bool passRightRelease() const { return m_passRightRelease; }

    // Which lines of the bevel are light (true) or dark, and whether the face is filled, for
    // a state of the button.
    struct Bevel
    {
        bool filled;
        bool upperLeftLight;
        bool lowerRightLight;
    };
    static Bevel bevelFor(bool hot, bool on, bool down);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // The bevel, the icon and text, and the focus mark.
    void drawButton(QPainter *painter);

private:
    const bool m_passRightRelease;
};

#endif // VTOOLBUTTON_H
