#ifndef MODALSCRIPT_H
#define MODALSCRIPT_H

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

// Answers the modal windows that come up while run() runs: each time another window comes
// on top (a dialog, a message box over it, the dialog again once the box is gone) the next
// step gets it. A window left over when the steps are used up, or one that a failed step
// left open, is rejected, so a test never hangs. Returns the number of windows that came up.
inline int runWithModals(const std::function<void()> &run,
                         const std::vector<std::function<void(QWidget *)>> &steps)
{
    // Polls every few milliseconds; a window on top this many polls in a row is stuck.
    constexpr int StuckPolls = 2000;
    QPointer<QWidget> current;
    size_t next = 0;
    int shown = 0;
    int samePolls = 0;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget *top = QApplication::activeModalWidget();
        if (top == current) {
            if (top && ++samePolls > StuckPolls) {
                if (auto *dialog = qobject_cast<QDialog *>(top))
                    dialog->reject();
            }
            return;
        }
        current = top;
        samePolls = 0;
        if (!top)
            return;
        ++shown;
        // A step may open a window of its own (a refusal over the dialog), which runs its
        // own loop: it runs outside this poll, so the poll goes on meanwhile.
        if (next < steps.size()) {
            const auto &step = steps[next++];
            QPointer<QWidget> target = top;
            QTimer::singleShot(0, top, [step, target] {
                if (target)
                    step(target);
            });
        } else if (auto *dialog = qobject_cast<QDialog *>(top)) {
            dialog->reject();
        }
    });
    timer.start();
    run();
    timer.stop();
    return shown;
}

#endif // MODALSCRIPT_H
