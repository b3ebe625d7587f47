/*
 * A modal dialog for picking a machine generator from the machines folder, and for creating,
 * deriving and deleting generator files there. The constructor builds a fixed layout and wires the
 * New, Derive and Delete buttons to their slots. Each slot asks for a name through askName, checks
 * that the target path is plain in the folder, asks before overwriting an existing file and then
 * writes or copies it. Each slot ends with refill, which reloads the list and enables Derive and
 * Delete only when the list has an entry. OK keeps its role but is labelled as the edit command.
 */
#include "cam/vchoosemach.h"

#include "cam/vcombobox.h"
#include "cam/vgeneratorfile.h"
#include "cam/vinputdialog.h"
#include "cam/vmachinefolder.h"
#include "core/vini.h"
#include "core/vsavefile.h"
#include "files/vfileutil.h"
#include "files/vgeneratorformat.h"
#include "widgets/vlabel.h"
#include "widgets/vpushbutton.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

namespace {

// Numbers passed to text() to fetch this dialog's language texts.
enum Text {
    TextLabel = 79,
    TextListTip = 80,
    TextNew = 81,
    TextNewTip = 82,
    TextDerive = 83,
    TextDeriveTip = 84,
    TextDelete = 85,
    TextDeleteTip = 86,
    TextEdit = 87,
    TextEditTip = 88,
    TextNewPrompt = 89,
    TextGenerator = 90,
    TextDerivePrompt = 91,
    TextGeneratorFile = 92,
    TextNotRead = 475,
    TextNotSaved = 476,
    TextBadName = 478,
    TextOwnName = 479,
    TextCopyDiffers = 480,
    TextNotPlain = 481,
    TextTooLarge = 482,
    TextNotDeleted = 483,
};

// The input dialog of a derived name allows a few characters more, which the name rule
// then refuses with its reason.
constexpr int DeriveInputLength = 255;

// ButtonWidth is (360 - 2 * 10) / 3 = 113, so three buttons starting at x = 10 stand at 10, 123
// and 236 and end at 349.
constexpr int DialogWidth = 360;
constexpr int DialogHeight = 120;
constexpr int Margin = 10;
constexpr int RowHeight = 20;
constexpr int ButtonWidth = (DialogWidth - 2 * Margin) / 3;

QString text(int number)
{
    return VIni::instance()->getText(number);
}

// "<message> '<file>'" with the system's words on a line below when there are any.
QString failure(int message, const QString &file, const QString &why = QString())
{
    // For example, message text "M" and file "f" give "M 'f'", with the reason on a second line
    // only if one is given.
    QString line = text(message) + QStringLiteral(" '") + file + QLatin1Char('\'');
    if (!why.isEmpty())
        line += QLatin1Char('\n') + why;
    return line;
}

// Writes to reason only when it refuses, so callers must pass a valid pointer and must not rely on
// reason being cleared on success.
bool plainInMachines(const QString &path, QString *reason)
{
    if (VMachineFolder::isPlainInFolder(path))
        return true;
    *reason = failure(TextNotPlain, path);
    return false;
}

// Copies a generator file completely and reads the copy back: true only when it holds the
// very bytes of the original. The previous target stays as it was on any failure.
bool copyVerified(const QString &from, const QString &to, QString *reason)
{
    // A failed read is reported before the size check, so tooLarge is only consulted once the read
    // has succeeded. The copy is read back and compared byte for byte, which catches a write that
    // reported success but stored something else.
    QByteArray bytes;
    bool tooLarge = false;
    QString why;
    if (!QFileInfo(from).isFile() || !VGeneratorFormat::readFile(from, &bytes, &tooLarge, &why)) {
        *reason = failure(TextNotRead, from, why);
        return false;
    }
    if (tooLarge) {
        *reason = failure(TextTooLarge, from);
        return false;
    }
    if (!VSaveFile::write(to, bytes, &why)) {
        *reason = failure(TextNotSaved, to, why);
        return false;
    }
    QByteArray copy;
    if (!VGeneratorFormat::readFile(to, &copy, &tooLarge, &why) || copy != bytes) {
        *reason = failure(TextCopyDiffers, to, why);
        return false;
    }
    return true;
}

} // namespace

VChooseMach::VChooseMach(QWidget *parent, const QString &name)
    : QDialog(parent)
{
    setObjectName(name);
    setModal(true);
    setWindowTitle(QStringLiteral("Quorrel"));
    setFixedSize(DialogWidth, DialogHeight);

    m_label = new VLabel(text(TextLabel), this, QStringLiteral("ltext"));
    m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_label->setGeometry(Margin, 20, 165, RowHeight);

    m_machines = new VComboBox(this, QStringLiteral("cbmachine"));
    // A row of 20 pixels clips the underscores of names in some fonts: the box then takes the
    // height it asks for, centred on the label's row.
    const int boxHeight = qMax(RowHeight, m_machines->sizeHint().height());
    // With a box that asks for 24 pixels, boxHeight is 24 and the top is 20 - 2 = 18, so the box
    // spans 18 to 42 around the label's 20 to 40 row.
    m_machines->setGeometry(185, 20 - (boxHeight - RowHeight) / 2, 100, boxHeight);
    m_machines->setToolTip(text(TextListTip));

    // Each entry holds the member that receives the button, its caption and tip text numbers, its
    // object name and its slot. The loop below places the entries side by side at y = 60.
    const struct
    {
        VPushButton **button;
        int text;
        int tip;
        const char *name;
        void (VChooseMach::*slot)();
    } commands[] = {
        { &m_new, TextNew, TextNewTip, "new", &VChooseMach::addNew },
        { &m_derive, TextDerive, TextDeriveTip, "derive", &VChooseMach::addNewDerivation },
        { &m_delete, TextDelete, TextDeleteTip, "delete", &VChooseMach::deleteMach },
    };
    int left = Margin;
    for (const auto &command : commands) {
        *command.button
            = new VPushButton(text(command.text), this, QString::fromLatin1(command.name));
        (*command.button)->setToolTip(text(command.tip));
        (*command.button)->setAutoDefault(false);
        (*command.button)->setGeometry(left, 60, ButtonWidth, RowHeight);
        connect(*command.button, &QPushButton::clicked, this, command.slot);
        left += ButtonWidth;
    }

    // OK opens the editor, so it says so.
    const VDialogButtons buttons = makeDialogButtons(this);
    m_ok = buttons.ok;
    m_cancel = buttons.cancel;
    m_help = buttons.help;
    m_ok->setText(text(TextEdit));
    m_ok->setToolTip(text(TextEditTip));
    m_ok->setGeometry(Margin, 90, ButtonWidth, RowHeight);
    m_cancel->setGeometry(Margin + ButtonWidth, 90, ButtonWidth, RowHeight);
    m_help->setGeometry(Margin + 2 * ButtonWidth, 90, ButtonWidth, RowHeight);

    // Preselects the generator stored in the settings, if the list holds it.
    refill(VIni::instance()->machineGenerator);
    m_machines->setFocus();
}

VChooseMach::~VChooseMach() = default;

QString VChooseMach::machineName() const
{
    // Returns a null string on an empty list; the slots test isNull to stop there.
    if (m_machines->count() == 0)
        return QString();
    return m_machines->currentText();
}

QString VChooseMach::nameRefusal(const QString &typed, QString *name)
{
    // Accepts 1 to MaxNameLength ASCII letters, digits, underscores and hyphens. On acceptance it
    // stores the lowercased name, so "Mill_2" becomes "mill_2", and returns an empty string.
    // Otherwise it returns the message and leaves name untouched.
    bool plain = !typed.isEmpty() && typed.size() <= MaxNameLength;
    for (const QChar c : typed) {
        const char16_t u = c.unicode();
        plain = plain
            && ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
                || u == '_' || u == '-');
    }
    if (!plain)
        return failure(TextBadName, typed);
    *name = typed.toLower();
    return QString();
}

QString VChooseMach::backupPath(const QString &path)
{
    if (path.isEmpty())
        return QString();
    // Replaces the last character with an underscore, so "a.xyz" gives "a.xy_".
    return path.left(path.size() - 1) + QLatin1Char('_');
}

bool VChooseMach::askName(const QString &prompt, int maxLength, QString *name)
{
    // Reopens an empty input dialog after each refusal until a name is accepted. Cancelling
    // returns false and leaves name as the last refusal left it.
    for (;;) {
        VInputDialog dialog(prompt, maxLength, QString(), this, QStringLiteral("machinename"));
        if (dialog.exec() != QDialog::Accepted)
            return false;
        const QString reason = nameRefusal(dialog.getText(), name);
        if (reason.isEmpty())
            return true;
        warn(QStringLiteral("refusal"), reason);
    }
}

void VChooseMach::refill(const QString &current)
{
    // Selects current only when it is non-empty; otherwise the list's own selection after filling
    // stands.
    m_machines->fillInMachineGenerators(true);
    if (!current.isEmpty())
        m_machines->setCurrentText(current);
    // Nothing to derive from or delete in an empty list.
    m_derive->setEnabled(m_machines->count() > 0);
    m_delete->setEnabled(m_machines->count() > 0);
}

void VChooseMach::warn(const QString &objectName, const QString &message)
{
    QMessageBox box(QMessageBox::Warning, windowTitle(), message, QMessageBox::Ok, this);
    box.setObjectName(objectName);
    box.exec();
}

void VChooseMach::addNew()
{
    // Creates the machines folder first, so a first generator can be written into a folder that
    // does not exist yet.
    QDir().mkpath(VIni::instance()->machinesFolder());
    for (;;) {
        QString name;
        if (!askName(text(TextNewPrompt), MaxNameLength, &name))
            return;
        // An existing file of that name in another letter case is the one replaced.
        const QString path = VMachineFolder::generatorPath(name);
        QString reason;
        if (!plainInMachines(path, &reason)) {
            warn(QStringLiteral("failure"), reason);
            return;
        }
        // Declining the overwrite asks for another name rather than leaving.
        if (QFileInfo::exists(path) && !showFileMessage(path, text(TextGenerator), this))
            continue;
        // The new file is written from the template for the chosen name, and refill then selects
        // it.
        if (!VSaveFile::write(path, VGeneratorFile::defaultTemplate(name), &reason)) {
            warn(QStringLiteral("failure"), failure(TextNotSaved, path, reason));
            return;
        }
        refill(name);
        return;
    }
}

void VChooseMach::addNewDerivation()
{
    for (;;) {
        const QString source = machineName();
        if (source.isNull())
            return;
        QString name;
        const QString prompt = QStringLiteral("%1 '%2':").arg(text(TextDerivePrompt), source);
        if (!askName(prompt, DeriveInputLength, &name))
            return;
        const QString from = VMachineFolder::generatorPath(source);
        const QString to = VMachineFolder::generatorPath(name);
        // Copying a generator onto itself would only lose it.
        const QString fromFile = QFileInfo(from).canonicalFilePath();
        // canonicalFilePath is empty when the source file is missing; only the name comparison
        // applies then.
        if (name == source
            || (!fromFile.isEmpty() && fromFile == QFileInfo(to).canonicalFilePath())) {
            warn(QStringLiteral("refusal"), failure(TextOwnName, name));
            continue;
        }
        QString reason;
        bool copied = plainInMachines(to, &reason);
        // Declining the overwrite clears reason, so the loop asks again without showing a warning.
        if (copied && QFileInfo::exists(to)
            && !showFileMessage(to, text(TextGeneratorFile), this)) {
            copied = false;
            reason.clear();
        }
        copied = copied && copyVerified(from, to, &reason);
        // The list is refilled before the outcome is checked, so it reflects the folder after any
        // failed copy. A failure shows its reason and then asks for a name again.
        refill(name);
        if (copied)
            return;
        if (!reason.isEmpty())
            warn(QStringLiteral("failure"), reason);
    }
}

void VChooseMach::deleteMach()
{
    const QString name = machineName();
    if (name.isNull())
        return;
    const QString path = VMachineFolder::generatorPath(name);
    const QString backup = backupPath(path);
    QString reason;
    // Both the generator and its backup path must be plain in the folder before anything is
    // touched.
    if (!plainInMachines(path, &reason) || !plainInMachines(backup, &reason)) {
        warn(QStringLiteral("failure"), failure(TextNotDeleted, name, reason));
        return;
    }
    // A refused overwrite of the old backup leaves everything as it was.
    if (QFileInfo::exists(backup) && !showFileMessage(backup, text(TextGeneratorFile), this))
        return;
    // The file is deleted only after a verified backup exists, so a failed copy leaves the
    // generator in place.
    if (!copyVerified(path, backup, &reason)) {
        warn(QStringLiteral("failure"), failure(TextNotDeleted, name, reason));
        return;
    }
    if (!confirmDeleteFile(path, text(TextGeneratorFile), this, &reason)) {
        // An empty reason means the user declined the deletion, so no warning is shown.
        if (!reason.isEmpty())
            warn(QStringLiteral("failure"), failure(TextNotDeleted, name, reason));
        return;
    }
    refill(VIni::instance()->machineGenerator);
}
