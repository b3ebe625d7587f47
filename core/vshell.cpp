#include "core/vshell.h"

namespace {
VShell silentShell;
VShell *installedShell = nullptr;
} // namespace

VShell::~VShell() = default;

void VShell::iniProgress(int, const QString &) { }
void VShell::setProgress(int, int) { }
void VShell::delProgress() { }

bool VShell::askYesNo(const QString &, const QString &, const QString &, QWidget *)
{
    return false;
}

void VShell::showMessage(const QString &, int) { }
void VShell::setActiveGraphic(VGraphic *) { }

VGraphic *VShell::currentGraphic() const
{
    return nullptr;
}

void VShell::backMenu() { }
void VShell::enableAll(bool) { }

VGraphic *VShell::outputGraphic() const
{
    return nullptr;
}

void VShell::setViewMode(char) { }
void VShell::zoomAuto(bool) { }

VShell *VShell::instance()
{
    return installedShell ? installedShell : &silentShell;
}

void VShell::setInstance(VShell *shell)
{
    installedShell = shell;
}
