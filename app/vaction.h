#ifndef VACTION_H
#define VACTION_H

#include <QObject>

#include <functional>

class VGraphic;
class VInputPanel;
class VSnap;
class VStatusPanel;

// Base of the command objects. A command keeps no pointer to its document: it reaches the
// main window's objects through these accessors and always works on the current document.
class VAction : public QObject
{
    Q_OBJECT

public:
    VAction();
    ~VAction() override;

    // Null when no document is open.
    static VGraphic *currentGraphic();
    static VGraphic *outputGraphic();
    // The snapper of the current document; null without one.
    static VSnap *currentSnap();
    static VStatusPanel *statusPanel();
    static VInputPanel *inputPanel();

    // Hands an event code to the document's running command (1 begin, 14 mouse moved, ...).
    // Every code the shell itself sends goes through here.
    static void sendEvent(VGraphic *graphic, int code);
    // Sees every code sendEvent hands on, before the document routes it (tests, tracing).
    using EventTap = std::function<void(VGraphic *graphic, int code)>;
    static void setEventTap(EventTap tap);
};

#endif // VACTION_H
