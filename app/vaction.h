#ifndef VACTION_H
#define VACTION_H

#include "core/vcommand.h"
#include "core/vshell.h"

#include <QObject>

#include <functional>

class VGraphic;
class VInputPanel;
class VSnap;
class VStatusPanel;

// Base of the command objects. A command keeps no pointer to its document: it reaches the
// main window's objects through these accessors and always works on the current document.
class VAction : public QObject, public VCommand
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

    // Hands an event code to the document's running command: VShell::sendEvent.
    static void sendEvent(VGraphic *graphic, int code);
    using EventTap = VShell::EventTap;
    static void setEventTap(EventTap tap);

    // The three hints of a command in the status panel; the middle one is the same for all.
    static void showHints(int text1, int text3);
    static void showHint1(int text1);
    // Shows the hints of the command running in the graphic, which it keeps while another
    // drawing is shown; empty hints when none runs.
    static void showHintsOf(VGraphic *graphic);
    // The end of a command on the graphic: snapping stops, no point behaviour, no command,
    // empty hints and the arrow cursor.
    static void endCommand(VGraphic *graphic);

    // Makes a new document's command objects and snapper; the factory that main installs.
    static void makeCommands(VGraphic *graphic);
};

#endif // VACTION_H
