/*
 * Supplies the default shell: progress and menu calls do nothing, questions and text prompts
 * answer no, messages are dropped, and queries report no document, paper or simulation. instance()
 * hands out the installed shell or, while none is installed, a file-local silent one. sendEvent
 * passes each code to the optional tap first, then to the document.
 */
#include "core/vshell.h"

#include "core/vgraphic.h"

namespace {
VShell silentShell;
VShell *installedShell = nullptr;

// A function-local static is built on first use, so a tap set during static initialisation of
// another file finds it ready.
VShell::EventTap &eventTap()
{
    static VShell::EventTap tap;
    return tap;
}
} // namespace

VShell::~VShell() = default;

void VShell::iniProgress(int, const QString &) { }
void VShell::setProgress(int, int) { }
void VShell::delProgress() { }

bool VShell::askYesNo(const QString &, const QString &, const QString &, QWidget *, bool)
{
    return false;
}

void VShell::showMessage(const QString &, int) { }

// Forwarded to showMessage, so a shell overriding only showMessage still shows hints and warnings.
void VShell::showHint(const QString &text, int milliseconds)
{
    showMessage(text, milliseconds);
}

void VShell::showWarning(const QString &text)
{
    showMessage(text, 0);
}
void VShell::setActiveGraphic(VGraphic *) { }

VGraphic *VShell::currentGraphic() const
{
    return nullptr;
}

void VShell::backMenu() { }
void VShell::changeMenu(int, bool) { }
void VShell::enableAll(bool) { }

VGraphic *VShell::outputGraphic() const
{
    return nullptr;
}

void VShell::setViewMode(char) { }
void VShell::zoomAuto(bool) { }

QSize VShell::paperSize() const
{
    return QSize();
}

QSizeF VShell::paperSizeMM() const
{
    return QSizeF();
}

bool VShell::askText(const QString &prompt, int maxLength, const QString &initial,
                     QWidget *parent, const QString &name, QString *text)
{
    Q_UNUSED(prompt);
    Q_UNUSED(maxLength);
    Q_UNUSED(initial);
    Q_UNUSED(parent);
    Q_UNUSED(name);
    Q_UNUSED(text);
    return false; // nobody to ask: cancelled
}

void VShell::showInfoPanels(bool on)
{
    Q_UNUSED(on);
}

void VShell::showLayerPanels(bool on)
{
    Q_UNUSED(on);
}

bool VShell::simulationRunning() const
{
    return false;
}

void VShell::sendEvent(VGraphic *graphic, int code)
{
    // A null document gets nothing, and the tap does not see it either.
    if (!graphic)
        return;
    if (eventTap())
        eventTap()(graphic, code);
    graphic->distributeEvent(code);
}

void VShell::setEventTap(EventTap tap)
{
    eventTap() = std::move(tap);
}

VShell *VShell::instance()
{
    return installedShell ? installedShell : &silentShell;
}

void VShell::setInstance(VShell *shell)
{
    // Only the pointer is kept: install null before the shell is destroyed, or instance() returns
    // a dangling pointer.
    installedShell = shell;
}
