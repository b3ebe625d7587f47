/*
 * Gives push buttons the program font and builds the shared OK, Cancel and help buttons, each
 * parented to the dialog that shows them.
 */
#include "widgets/vpushbutton.h"

#include "widgets/vprogramfont.h"

#include "core/vini.h"

#include <QDialog>
#include <QKeySequence>

VPushButton::VPushButton(QWidget *parent, const QString &name)
    : QPushButton(parent)
{
    setObjectName(name);
    applyProgramFont(this);
}

VPushButton::VPushButton(const QString &text, QWidget *parent, const QString &name)
    : QPushButton(text, parent)
{
    setObjectName(name);
    applyProgramFont(this);
}

VPushButton::~VPushButton() = default;

VDialogButtons makeDialogButtons(QDialog *dialog)
{
    constexpr int TextOk = 46;
    constexpr int TextCancel = 47;
    constexpr int TextHelp = 48;
    const VIni *ini = VIni::instance();
    VDialogButtons buttons;
    buttons.ok = new VPushButton(ini->getText(TextOk), dialog, QStringLiteral("ok"));
    buttons.cancel = new VPushButton(ini->getText(TextCancel), dialog, QStringLiteral("cancel"));
    buttons.help = new VPushButton(ini->getText(TextHelp), dialog, QStringLiteral("help"));
    // OK is the default button, so Return presses it. The other two are not auto-defaults, so
    // holding the focus does not make them take Return.
    buttons.ok->setDefault(true);
    buttons.ok->setAutoDefault(true);
    buttons.cancel->setAutoDefault(false);
    buttons.help->setAutoDefault(false);
    buttons.help->setShortcut(QKeySequence(Qt::Key_F1));
    // QDialog::accept is virtual, so an override such as VParameterDialog::accept runs and may
    // keep the dialog open. Help is given no connection here.
    QObject::connect(buttons.ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(buttons.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return buttons;
}
