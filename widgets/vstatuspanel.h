#ifndef VSTATUSPANEL_H
#define VSTATUSPANEL_H

#include "widgets/vwidget.h"

#include <QDeadlineTimer>

class QProgressBar;
class VLabel;

// The visible status line at the bottom of the main window: a message line with a progress bar
// over its lower half in the left third; the first two hint texts of the running command round
// a picture of the mouse up to the last quarter; the third hint in that quarter. A null text
// clears the place it is meant for.
class VStatusPanel : public VWidget
{
    Q_OBJECT

public:
    explicit VStatusPanel(QWidget *parent = nullptr, const QString &name = QString(),
                          Qt::WindowFlags flags = {});
    ~VStatusPanel() override;

    // A message of the drawing shown: it is kept with that drawing (see showMessageOf).
    void setMessage(const QString &text);
    // The message line keeps the message for the time against the pointer's position, which
    // otherwise takes it at every move, and against clear: a hint given as a command ends
    // stays readable.
    void holdMessage(int milliseconds);
    // The pointer's position in the message line, unless a held message stands there. It is
    // no message of the drawing: the drawing keeps the one it had.
    void setPosition(const QString &text);
    // A button's status text stands in the message line while the pointer rests on the
    // button; a null text brings back what stood there before, unless a message came since.
    void showTip(const QString &tip);
    // With a text (also an empty one) the mouse picture shows; a null text hides it.
    void setText1(const QString &text);
    void setText2(const QString &text);
    void setText3(const QString &text);
    void setTexts(const QString &text1, const QString &text2, const QString &text3);
    // All four texts empty (a held message stays for its time) and the mouse picture hidden;
    // the progress bar stays as it is.
    void clear();
    // The message line belongs to the drawing shown: each drawing keeps the last message
    // given while it was current (none at first), which comes back, held for its time again,
    // when the drawing is shown again.
    void showMessageOf(const QObject *drawing);

    // The text the message line stands for now (the whole of it, however it is shown).
    QString message() const;
    QString text1() const;
    QString text2() const;
    QString text3() const;
    bool mousePictureShown() const;
    bool progressShown() const;
    QProgressBar *progressBar() const { return m_progress; }

    // Width of the mouse picture, the middle of the layout.
    static constexpr int PictureWidth = 19;
    // The height that holds two lines of the status texts, so that a reason of a sentence or
    // two stands whole in the message line.
    static int fittingHeight();

public slots:
    void iniProgress(int totalSteps, const QString &message);
    // Shown only every "every" calls (one count for the whole program) and only for a
    // position below the total.
    void setProgress(int progress, int every);
    void delProgress();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Shows the message (or the tip) whole, or in one line with its middle left out when it
    // does not fit.
    void fitMessage();

    QFrame *m_sep1 = nullptr;
    QFrame *m_sep2 = nullptr;
    VLabel *m_message = nullptr;
    QString m_messageText; // the whole message or position, whatever the label shows of it
    QString m_tip; // null: no status text over the message
    QDeadlineTimer m_messageHeld; // expired: nothing held
    VLabel *m_mouse = nullptr;
    VLabel *m_text1 = nullptr;
    VLabel *m_text2 = nullptr;
    VLabel *m_text3 = nullptr;
    QProgressBar *m_progress = nullptr;

    static int s_progressCalls;
};

#endif // VSTATUSPANEL_H
