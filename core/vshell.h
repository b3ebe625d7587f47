#ifndef VSHELL_H
#define VSHELL_H

#include <QSize>
#include <QString>

#include <functional>

class QWidget;
class VGraphic;

// The services of the main window that the drawing core and the file code call:
// progress display, yes/no questions, status messages, the active document, the
// button-panel back step and switching all menus. The main window implements it;
// until one is installed a silent default answers (no progress, every question "no"),
// so core and file code run, and are tested, without any main window.
class VShell
{
public:
    virtual ~VShell();

    // The progress bar of the status panel.
    virtual void iniProgress(int total, const QString &message);
    virtual void setProgress(int step, int interval);
    virtual void delProgress();

    // A modal yes/no question; true when the accepting button was chosen.
    // With yesIsDefault false, Return answers no: for questions whose yes throws work away.
    virtual bool askYesNo(const QString &question, const QString &yesText, const QString &noText,
                          QWidget *parent, bool yesIsDefault = true);

    // A short result message (file opened, saved) for the given time.
    virtual void showMessage(const QString &text, int milliseconds);
    // A hint on what a command just did (a hidden layer shown again), which neither the
    // pointer's position nor the end of the command replaces for the given time.
    virtual void showHint(const QString &text, int milliseconds);
    // A warning the user must act on (something not machined, not saved, passed over when
    // read): shown whole, never cut to fit a status line. Without a window it is a message.
    virtual void showWarning(const QString &text);

    // One line of text asked in the program's modal input dialog (object name name, at most
    // maxLength characters, initial preset); false, text unchanged, when cancelled.
    virtual bool askText(const QString &prompt, int maxLength, const QString &initial,
                         QWidget *parent, const QString &name, QString *text);

    virtual void setActiveGraphic(VGraphic *graphic);
    virtual VGraphic *currentGraphic() const;
    virtual void backMenu();
    // Shows a button panel; back is true when stepping back (the back stack is not grown).
    virtual void changeMenu(int id, bool back);
    virtual void enableAll(bool enable);

    // The output document of the CAM run, shown beside the drawing; null without one.
    virtual VGraphic *outputGraphic() const;
    // The view mode: 'n' construction, 'm' comparison, 's' simulation.
    virtual void setViewMode(char mode);
    // Fits the drawing and the output views to one scale; repaints them when asked.
    virtual void zoomAuto(bool repaint);
    // The printable page in printer pixels, which the print preview lays the view out to;
    // empty without a printer set up.
    virtual QSize paperSize() const;
    // The same page in millimetres; empty without a printer set up.
    virtual QSizeF paperSizeMM() const;
    // Shows or hides the file information panels, or the layer panels, of both document
    // panels and lays them out again.
    virtual void showInfoPanels(bool on);
    virtual void showLayerPanels(bool on);
    // Whether any document (or the output) is being simulated.
    virtual bool simulationRunning() const;

    // Hands an event code (VEventCode) to the document's running command.
    // Every code the shell and its panels send goes through here.
    static void sendEvent(VGraphic *graphic, int code);
    // Sees every code sendEvent hands on, before the document routes it (tests, tracing).
    using EventTap = std::function<void(VGraphic *graphic, int code)>;
    static void setEventTap(EventTap tap);

    // The installed shell; never null.
    static VShell *instance();
    // Installs a shell (the main window, or a test double); null restores the silent default.
    // The caller keeps ownership.
    static void setInstance(VShell *shell);
};

#endif // VSHELL_H
