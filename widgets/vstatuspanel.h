#ifndef VSTATUSPANEL_H
#define VSTATUSPANEL_H

#include "widgets/vwidget.h"

#include <QDeadlineTimer>
#include <QList>
#include <QPair>
#include <QPointer>

class QProgressBar;
class VLabel;

// The visible status line at the bottom of the main window, split in thirds: a message line
// with a progress bar over its lower half; the three hint texts of the running command round a
// picture of the mouse; the third hint. A null text clears the place it is meant for.
class VStatusPanel : public VWidget
{
    Q_OBJECT

public:
    explicit VStatusPanel(QWidget *parent = nullptr, const QString &name = QString(),
                          Qt::WindowFlags flags = {});
    ~VStatusPanel() override;

    void setMessage(const QString &text);
    // The message line keeps the message for the time against the pointer's position, which
    // otherwise takes it at every move, and against clear: a hint given as a command ends
    // stays readable.
    void holdMessage(int milliseconds);
    // The pointer's position in the message line, unless a held message stands there.
    void setPosition(const QString &text);
    // With a text (also an empty one) the mouse picture shows; a null text hides it.
    void setText1(const QString &text);
    void setText2(const QString &text);
    void setText3(const QString &text);
    void setTexts(const QString &text1, const QString &text2, const QString &text3);
    // All four texts empty (a held message stays for its time) and the mouse picture hidden;
    // the progress bar stays as it is.
    void clear();
    // The message line belongs to the drawing shown: a message given while another drawing
    // was current is kept with that one, and the one this drawing had (none at first) comes
    // back.
    void showMessageOf(const QObject *drawing);

    QString message() const;
    QString text1() const;
    QString text2() const;
    QString text3() const;
    bool mousePictureShown() const;
    bool progressShown() const;
    QProgressBar *progressBar() const { return m_progress; }

    // Width of the mouse picture, the middle of the layout.
    static constexpr int PictureWidth = 19;

public slots:
    void iniProgress(int totalSteps, const QString &message);
    // Shown only every "every" calls (one count for the whole program) and only for a
    // position below the total.
    void setProgress(int progress, int every);
    void delProgress();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Shows the message whole, or in one line with its middle left out when it does not fit.
    void fitMessage();

    QFrame *m_sep1 = nullptr;
    QFrame *m_sep2 = nullptr;
    VLabel *m_message = nullptr;
    QString m_messageText; // the whole message, whatever the label shows of it
    QDeadlineTimer m_messageHeld; // expired: nothing held
    // The drawing that was current when the message was given, and the messages of others.
    QPointer<const QObject> m_drawing;
    QList<QPair<QPointer<const QObject>, QString>> m_keptMessages;
    VLabel *m_mouse = nullptr;
    VLabel *m_text1 = nullptr;
    VLabel *m_text2 = nullptr;
    VLabel *m_text3 = nullptr;
    QProgressBar *m_progress = nullptr;

    static int s_progressCalls;
};

#endif // VSTATUSPANEL_H
