/*
 * Tests VChooseMach, the dialog that lists the generator files of the program folder's machines
 * folder and can create, derive and delete them. Each command goes through run(). run() clears
 * shown and hands each modal window that comes on top to the next scripted step. The steps from
 * type() and close() first record the window through note() and then answer it. Yes/no questions
 * end up in ScriptShell instead, which records them and answers from its replies list. Results are
 * judged by file bytes through contents(), snapshot() and machineFiles(), and by the combo box
 * through items().
 */
#include "cam/vchoosemach.h"

#include "cam/vcombobox.h"
#include "cam/vgeneratorfile.h"
#include "cam/vinputdialog.h"
#include "camtestsupport.h"
#include "core/vini.h"
#include "modalscript.h"
#include "widgets/vlabel.h"
#include "widgets/vlineedit.h"
#include "widgets/vpushbutton.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMessageBox>
#include <QTest>

namespace {

QString text(int number)
{
    // Expectations are looked up in the same numbered text table the dialog uses, so they follow
    // that table rather than fixed strings.
    return VIni::instance()->getText(number);
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array, so it compares equal to an empty file;
    // tests that need absence use QFileInfo::exists instead.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList items(const VComboBox *box)
{
    // Keeps the box's display order, so comparisons also check sorting.
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

// Answers the yes/no questions from a list, in order; no once it runs out.
class ScriptShell : public TestShell
{
public:
    bool askYesNo(const QString &question, const QString &, const QString &, QWidget *,
                  bool) override
    {
        // Every question is recorded, even once the replies have run out.
        questions << question;
        // takeFirst consumes each reply, so replies { true, true } answers two questions yes and
        // any third one no.
        return replies.isEmpty() ? false : replies.takeFirst();
    }
    QList<bool> replies;
};

// What one modal window was: its object name and its text (the prompt of an input dialog,
// the message of a box).
struct Shown
{
    // Tests tell a "refusal" window from a "failure" window by this object name.
    QString name;
    QString text;
};

// Adds to CamFolderTest's folder helpers a record of every modal window seen during the last
// run().
class ChooseMachTest : public CamFolderTest
{
protected:
    // Types a name into the input dialog on top and takes it.
    std::function<void(QWidget *)> type(const QString &name)
    {
        // The name is captured by value because the step runs long after type() has returned.
        return [this, name](QWidget *top) {
            // Recorded before the cast check, so an unexpected window still shows up in shown when
            // the assertion fails.
            note(top);
            auto *dialog = qobject_cast<VInputDialog *>(top);
            ASSERT_NE(dialog, nullptr) << top->objectName().toStdString();
            dialog->lineEdit()->setText(name);
            dialog->okButton()->click();
        };
    }
    // Closes the window on top: OK of a message box, cancel of a dialog.
    std::function<void(QWidget *)> close()
    {
        return [this](QWidget *top) {
            note(top);
            // A QMessageBox is itself a QDialog, so it must be tested first; otherwise message
            // boxes would be rejected instead of accepted.
            if (auto *box = qobject_cast<QMessageBox *>(top))
                box->accept();
            else if (auto *dialog = qobject_cast<QDialog *>(top))
                dialog->reject();
        };
    }
    void note(QWidget *top)
    {
        // Windows that are neither kind are kept with their object name and an empty text.
        if (auto *box = qobject_cast<QMessageBox *>(top))
            shown.push_back({ box->objectName(), box->text() });
        else if (auto *dialog = qobject_cast<VInputDialog *>(top))
            shown.push_back({ dialog->objectName(), dialog->promptLabel()->text() });
        else
            shown.push_back({ top->objectName(), QString() });
    }
    // Runs a command of the chooser with its modal windows answered in turn.
    int run(VChooseMach &chooser, void (VChooseMach::*command)(),
            const std::vector<std::function<void(QWidget *)>> &steps)
    {
        // Because shown is cleared, tests can index shown[0], shown[1] as the windows of this run
        // only, in order.
        shown.clear();
        // In every test that checks it, the expected result equals the number of modal windows the
        // steps answer.
        return runWithModals([&] { (chooser.*command)(); }, steps);
    }
    // Every file below the program folder with its bytes.
    QMap<QString, QByteArray> snapshot() const
    {
        QMap<QString, QByteArray> files;
        // Hidden and system files and subfolders are included, so equal snapshots show that no
        // file was added, removed, changed or left half-written anywhere under the folder.
        QDirIterator it(dir.path(), QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files.insert(path, contents(path));
        }
        return files;
    }
    QStringList machineFiles() const
    {
        // Gives bare file names sorted by name, with backups and any other file included, unlike
        // the combo box.
        return QDir(dir.filePath(QStringLiteral("machines")))
            .entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    // replies starts empty, so every question is answered no unless a test sets replies first.
    ScriptShell shell;
    std::vector<Shown> shown;
};

TEST_F(ChooseMachTest, FrameAsTheUserSeesIt)
{
    VChooseMach chooser(nullptr, QStringLiteral("choosemach"));
    EXPECT_EQ(chooser.objectName(), QStringLiteral("choosemach"));
    EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Quorrel"));
    EXPECT_TRUE(chooser.isModal());
    EXPECT_EQ(chooser.size(), QSize(360, 120));
    // Equal minimum and maximum sizes mean the dialog cannot be resized.
    EXPECT_EQ(chooser.minimumSize(), chooser.maximumSize());

    EXPECT_EQ(chooser.label()->objectName(), QStringLiteral("ltext"));
    EXPECT_EQ(chooser.label()->text(), text(79));
    EXPECT_EQ(chooser.label()->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(chooser.label()->geometry(), QRect(10, 20, 165, 20));
    // The label's words fit it.
    EXPECT_LE(chooser.label()->sizeHint().width(), 165);

    EXPECT_EQ(chooser.machineBox()->objectName(), QStringLiteral("cbmachine"));
    EXPECT_FALSE(chooser.machineBox()->isEditable());
    // At the label's row, and high enough for its text.
    const QRect box = chooser.machineBox()->geometry();
    // Zeroing y and height compares only x and width, since the box's height depends on the style;
    // its vertical place is checked by the centres below.
    EXPECT_EQ(QRect(box.x(), 0, box.width(), 0), QRect(185, 0, 100, 0));
    EXPECT_EQ(box.center().y(), chooser.label()->geometry().center().y());
    // Needs at least 20 pixels and at least the box's own size hint.
    EXPECT_GE(box.height(), std::max(20, chooser.machineBox()->sizeHint().height()));
    EXPECT_EQ(chooser.machineBox()->toolTip(), text(80));

    const struct
    {
        VPushButton *button;
        int text;
        int tip; // 0: none
        QRect geometry;
    } buttons[] = {
        { chooser.newButton(), 81, 82, QRect(10, 60, 113, 20) },
        { chooser.deriveButton(), 83, 84, QRect(123, 60, 113, 20) },
        { chooser.deleteButton(), 85, 86, QRect(236, 60, 113, 20) },
        { chooser.okButton(), 87, 88, QRect(10, 90, 113, 20) },
        { chooser.cancelButton(), 47, 0, QRect(123, 90, 113, 20) },
        { chooser.helpButton(), 48, 0, QRect(236, 90, 113, 20) },
    };
    for (const auto &b : buttons) {
        // Guards against an empty table entry, which would let the text comparison pass trivially.
        EXPECT_FALSE(text(b.text).isEmpty()) << b.text;
        EXPECT_EQ(b.button->text(), text(b.text)) << b.text;
        EXPECT_EQ(b.button->toolTip(), b.tip ? text(b.tip) : QString()) << b.text;
        EXPECT_EQ(b.button->geometry(), b.geometry) << b.text;
        // Each button's words must fit its 113-pixel width.
        EXPECT_LE(b.button->sizeHint().width(), 113) << b.text;
    }

    chooser.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&chooser));
    EXPECT_EQ(QApplication::focusWidget(), chooser.machineBox());
    // F1 and the sixth button do nothing: no window comes up, no file changes.
    const auto before = snapshot();
    // The expected count of zero means neither F1 nor the click opened any window.
    EXPECT_EQ(runWithModals(
                  [&] {
                      QTest::keyClick(&chooser, Qt::Key_F1);
                      chooser.helpButton()->click();
                  },
                  {}),
              0);
    // F1 did not close the dialog either.
    EXPECT_TRUE(chooser.isVisible());
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ChooseMachTest, ListsTheGeneratorsWithTheSettingsOneCurrent)
{
    // Beta.vmg shows up as "beta": list entries are lower case and carry no extension.
    writeFile(QStringLiteral("machines/Beta.vmg"), "[Description]\n");
    writeFile(QStringLiteral("machines/alpha.vmg"), "[Description]\n");
    writeFile(QStringLiteral("machines/gamma.vm_"), "[Description]\n");
    writeFile(QStringLiteral("machines/notes.txt"), "x\n");

    {
        VChooseMach chooser;
        // Upper case sorts first; backups and other files are not generators.
        EXPECT_EQ(items(chooser.machineBox()),
                  QStringList(
                      { QStringLiteral("beta"), QStringLiteral("alpha"), QStringLiteral("iso") }));
        // With the fixture's settings "iso" is current, not the first entry.
        EXPECT_EQ(chooser.machineName(), QStringLiteral("iso"));
    }
    // Each chooser lives in its own block because it reads the setting when it is built.
    ini->machineGenerator = QStringLiteral("alpha");
    {
        VChooseMach chooser;
        EXPECT_EQ(chooser.machineName(), QStringLiteral("alpha"));
    }
    // A settings name with no file leaves the first generator current.
    ini->machineGenerator = QStringLiteral("gone");
    {
        VChooseMach chooser;
        EXPECT_EQ(chooser.machineName(), QStringLiteral("beta"));
    }
}

TEST_F(ChooseMachTest, OkAndCancelEndTheRunAndHandTheNameOn)
{
    const struct
    {
        const char *name;
        std::function<void(VChooseMach &)> act;
        int result;
    } rows[] = {
        { "edit button", [](VChooseMach &c) { c.okButton()->click(); }, QDialog::Accepted },
        { "Return", [](VChooseMach &c) { QTest::keyClick(&c, Qt::Key_Return); },
          QDialog::Accepted },
        { "cancel button", [](VChooseMach &c) { c.cancelButton()->click(); }, QDialog::Rejected },
        { "Escape", [](VChooseMach &c) { QTest::keyClick(&c, Qt::Key_Escape); },
          QDialog::Rejected },
    };
    for (const auto &row : rows) {
        VChooseMach chooser;
        int result = -1;
        // -1 is no QDialog result code, so an exec() that never assigned its result fails the
        // check.
        runWithModals([&] { result = chooser.exec(); }, { [&](QWidget *) { row.act(chooser); } });
        EXPECT_EQ(result, row.result) << row.name;
        // Neither accepting nor rejecting changes the current name.
        EXPECT_EQ(chooser.machineName(), QStringLiteral("iso")) << row.name;
    }
}

TEST_F(ChooseMachTest, AnEmptyFolderOffersNothingToDeriveOrDelete)
{
    // Removing the fixture's only generator leaves the machines folder empty.
    ASSERT_TRUE(QFile::remove(machinePath(QStringLiteral("iso.vmg"))));
    VChooseMach chooser;
    EXPECT_EQ(chooser.machineBox()->count(), 0);
    // Null, not just empty, when nothing is listed.
    EXPECT_TRUE(chooser.machineName().isNull());
    EXPECT_FALSE(chooser.deriveButton()->isEnabled());
    EXPECT_FALSE(chooser.deleteButton()->isEnabled());
    // With nothing chosen, derive and delete open no window and ask nothing.
    EXPECT_EQ(run(chooser, &VChooseMach::addNewDerivation, {}), 0);
    EXPECT_EQ(run(chooser, &VChooseMach::deleteMach, {}), 0);
    EXPECT_TRUE(machineFiles().isEmpty());
    EXPECT_TRUE(shell.questions.isEmpty());

    // OK still ends the run, with no name for the editor.
    int result = -1;
    runWithModals([&] { result = chooser.exec(); },
                  { [&](QWidget *) { chooser.okButton()->click(); } });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(chooser.machineName().isNull());

    // A new generator makes the list and the commands come alive.
    run(chooser, &VChooseMach::addNew, { type(QStringLiteral("first")) });
    EXPECT_EQ(chooser.machineName(), QStringLiteral("first"));
    EXPECT_TRUE(chooser.deriveButton()->isEnabled());
    EXPECT_TRUE(chooser.deleteButton()->isEnabled());
}

TEST_F(ChooseMachTest, NewWritesTheDefaultTemplateUnderTheLowerCaseName)
{
    VChooseMach chooser;
    // One window, the name dialog; the typed mixed-case name is lowered for the file name, the
    // template and the list entry.
    EXPECT_EQ(run(chooser, &VChooseMach::addNew, { type(QStringLiteral("Mill_3-Axis")) }), 1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, text(89));
    EXPECT_TRUE(shell.questions.isEmpty());

    const QString path = machinePath(QStringLiteral("mill_3-axis.vmg"));
    const QByteArray written = contents(path);
    EXPECT_EQ(written, VGeneratorFile::defaultTemplate(QStringLiteral("mill_3-axis")));
    // Line two of the template, index 1 after the split, holds the lowered name in braces.
    EXPECT_EQ(written.split('\n').value(1), QByteArray("{mill_3-axis}"));
    VGeneratorFile file;
    ASSERT_TRUE(file.read(path));
    // The written template parses back with the default order names.
    EXPECT_EQ(file.orderNames(), VGeneratorFile::defaultOrderNames());

    EXPECT_EQ(chooser.machineName(), QStringLiteral("mill_3-axis"));
    EXPECT_EQ(items(chooser.machineBox()),
              QStringList({ QStringLiteral("iso"), QStringLiteral("mill_3-axis") }));
    EXPECT_EQ(machineFiles(),
              QStringList({ QStringLiteral("iso.vmg"), QStringLiteral("mill_3-axis.vmg") }));
}

TEST_F(ChooseMachTest, NewOnAnExistingNameAsksBeforeReplacingIt)
{
    const QString iso = machinePath(QStringLiteral("iso.vmg"));
    const QByteArray original = contents(iso);
    VChooseMach chooser;

    // No: the name is asked again, and the file stays.
    shell.replies = { false };
    // Two windows: the first name dialog, then after the no a second name dialog, which close()
    // cancels.
    EXPECT_EQ(run(chooser, &VChooseMach::addNew, { type(QStringLiteral("ISO")), close() }), 2);
    ASSERT_EQ(shell.questions.size(), 1);
    // The question starts with text 90, a newline and the full file path in quotes.
    EXPECT_TRUE(shell.questions[0].startsWith(text(90) + QStringLiteral("\n'") + iso + "'"))
        << shell.questions[0].toStdString();
    EXPECT_EQ(contents(iso), original);

    // Yes: the default template replaces it.
    shell.replies = { true };
    // After a yes the single name dialog is the only window.
    EXPECT_EQ(run(chooser, &VChooseMach::addNew, { type(QStringLiteral("iso")) }), 1);
    EXPECT_EQ(contents(iso), VGeneratorFile::defaultTemplate(QStringLiteral("iso")));
    EXPECT_EQ(machineFiles(), QStringList({ QStringLiteral("iso.vmg") }));
}

// Names that never become a file: each is refused with its reason and asked again, by new
// and by derive alike.
TEST_F(ChooseMachTest, RefusedNamesAreAskedAgainAndWriteNothing)
{
    const struct
    {
        const char *row;
        QString name;
    } rows[] = {
        { "empty", QString() },
        { "blanks", QStringLiteral("   ") },
        { "inner blank", QStringLiteral("my mill") },
        { "slash", QStringLiteral("sub/mill") },
        { "climbing out", QStringLiteral("../mill") },
        { "two points", QStringLiteral("..") },
        { "absolute path", QStringLiteral("/tmp/mill") },
        { "backslash", QStringLiteral("a\\b") },
        { "extension", QStringLiteral("mill.vmg") },
        { "non-ASCII letter", QStringLiteral("fr\u00e4se") },
        { "wildcard", QStringLiteral("*") },
        { "longer than 250", QString(251, QLatin1Char('a')) },
    };
    const auto before = snapshot();
    VChooseMach chooser;
    for (const auto &row : rows) {
        for (auto command : { &VChooseMach::addNew, &VChooseMach::addNewDerivation }) {
            // The new-name dialog takes no more than 250 characters.
            if (row.name.size() > 250 && command == &VChooseMach::addNew)
                continue;
            // Three windows: the name dialog, the refusal box, and a fresh name dialog that is
            // cancelled.
            const int windows = run(chooser, command, { type(row.name), close(), close() });
            EXPECT_EQ(windows, 3) << row.row;
            ASSERT_EQ(shown.size(), 3u) << row.row;
            EXPECT_EQ(shown[1].name, QStringLiteral("refusal")) << row.row;
            EXPECT_TRUE(shown[1].text.startsWith(text(478))) << row.row;
            // The refusal quotes the refused name itself.
            EXPECT_TRUE(shown[1].text.contains(row.name)) << row.row;
            // Asked again with a new dialog.
            EXPECT_EQ(shown[2].text, shown[0].text) << row.row;
        }
    }
    EXPECT_TRUE(shell.questions.isEmpty());
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(chooser.machineName(), QStringLiteral("iso"));

    // The rule itself, at its bounds.
    QString name;
    // nameRefusal returns an empty reason when it accepts and writes the lower-case name to its
    // out parameter; 250 characters pass, while the 251-character row above is refused.
    EXPECT_TRUE(VChooseMach::nameRefusal(QString(250, QLatin1Char('Z')), &name).isEmpty());
    EXPECT_EQ(name, QString(250, QLatin1Char('z')));
    // Underscore, hyphen, digits and both letter cases are allowed.
    EXPECT_TRUE(VChooseMach::nameRefusal(QStringLiteral("_-09aZ"), &name).isEmpty());
    EXPECT_EQ(name, QStringLiteral("_-09az"));
}

TEST_F(ChooseMachTest, DeriveCopiesTheChosenGenerator)
{
    const QString iso = machinePath(QStringLiteral("iso.vmg"));
    const QByteArray original = contents(iso);
    VChooseMach chooser;
    EXPECT_EQ(run(chooser, &VChooseMach::addNewDerivation, { type(QStringLiteral("Copy1")) }), 1);
    ASSERT_EQ(shown.size(), 1u);
    // The prompt names the source generator in quotes after text 91.
    EXPECT_EQ(shown[0].text, text(91) + QStringLiteral(" 'iso':"));
    // The copy is byte for byte, and the source stays unchanged.
    EXPECT_EQ(contents(machinePath(QStringLiteral("copy1.vmg"))), original);
    EXPECT_EQ(contents(iso), original);
    EXPECT_EQ(chooser.machineName(), QStringLiteral("copy1"));
    EXPECT_EQ(items(chooser.machineBox()),
              QStringList({ QStringLiteral("copy1"), QStringLiteral("iso") }));

    // The next derivation starts from the new current generator.
    run(chooser, &VChooseMach::addNewDerivation, { close() });
    EXPECT_EQ(shown[0].text, text(91) + QStringLiteral(" 'copy1':"));
}

TEST_F(ChooseMachTest, DeriveOntoItsOwnNameIsRefused)
{
    const QString iso = machinePath(QStringLiteral("iso.vmg"));
    const QByteArray original = contents(iso);
    // A file in other letter case is the same generator.
    ASSERT_TRUE(QFile::rename(iso, machinePath(QStringLiteral("ISO.VMG"))));
    VChooseMach chooser;
    ASSERT_EQ(chooser.machineName(), QStringLiteral("iso"));
    // Both spellings lower to the current name and are refused with text 479 rather than the
    // general refusal text 478.
    for (const QString &name : { QStringLiteral("iso"), QStringLiteral("IsO") }) {
        EXPECT_EQ(run(chooser, &VChooseMach::addNewDerivation, { type(name), close(), close() }),
                  3);
        ASSERT_EQ(shown.size(), 3u);
        EXPECT_EQ(shown[1].name, QStringLiteral("refusal"));
        EXPECT_TRUE(shown[1].text.startsWith(text(479))) << shown[1].text.toStdString();
    }
    EXPECT_TRUE(shell.questions.isEmpty());
    // No second file is made and the upper-case file keeps its name and bytes.
    EXPECT_EQ(machineFiles(), QStringList({ QStringLiteral("ISO.VMG") }));
    EXPECT_EQ(contents(machinePath(QStringLiteral("ISO.VMG"))), original);
}

TEST_F(ChooseMachTest, DeriveOntoAnotherGeneratorAsksFirst)
{
    const QString other = writeFile(QStringLiteral("machines/other.vmg"), "[Description]\n");
    const QByteArray original = contents(machinePath(QStringLiteral("iso.vmg")));
    VChooseMach chooser;
    // Picks the source explicitly, since "other" is now also in the list.
    chooser.machineBox()->setCurrentText(QStringLiteral("iso"));

    // No: asked again for a name; the other generator stays.
    shell.replies = { false };
    EXPECT_EQ(
        run(chooser, &VChooseMach::addNewDerivation, { type(QStringLiteral("other")), close() }),
        2);
    ASSERT_EQ(shell.questions.size(), 1);
    EXPECT_TRUE(shell.questions[0].startsWith(text(92) + QStringLiteral("\n'") + other + "'"));
    EXPECT_EQ(contents(other), QByteArray("[Description]\n"));
    // Declining the overwrite is not reported as a failure.
    EXPECT_TRUE(std::none_of(shown.begin(), shown.end(),
                             [](const Shown &s) { return s.name == "failure"; }));

    // Yes: replaced by the copy.
    shell.replies = { true };
    // Set again so the second run also derives from iso.
    chooser.machineBox()->setCurrentText(QStringLiteral("iso"));
    EXPECT_EQ(run(chooser, &VChooseMach::addNewDerivation, { type(QStringLiteral("other")) }), 1);
    // After the yes, the other file holds iso's bytes.
    EXPECT_EQ(contents(other), original);
    EXPECT_EQ(chooser.machineName(), QStringLiteral("other"));
}

TEST_F(ChooseMachTest, DeleteKeepsAVerifiedBackupFirst)
{
    const QString iso = machinePath(QStringLiteral("iso.vmg"));
    const QString backup = machinePath(QStringLiteral("iso.vm_"));
    const QByteArray original = contents(iso);
    // The backup sits beside the generator with the extension .vm_ in place of .vmg.
    EXPECT_EQ(VChooseMach::backupPath(iso), backup);
    writeFile(QStringLiteral("machines/other.vmg"), "[Description]\n");
    VChooseMach chooser;
    chooser.machineBox()->setCurrentText(QStringLiteral("iso"));

    // No to the delete question: the generator stays, its backup is made.
    shell.replies = { false };
    // Zero windows: the delete question goes to the shell, and the backup is already written
    // before it is asked.
    EXPECT_EQ(run(chooser, &VChooseMach::deleteMach, {}), 0);
    ASSERT_EQ(shell.questions.size(), 1);
    // The question joins text 178 and text 92, then gives the path on its own line, in quotes,
    // ending in "?".
    EXPECT_EQ(shell.questions[0],
              text(178) + " " + text(92) + QStringLiteral("\n'") + iso + QStringLiteral("'?"));
    EXPECT_EQ(contents(iso), original);
    EXPECT_EQ(contents(backup), original);
    EXPECT_EQ(chooser.machineName(), QStringLiteral("iso"));

    // With a backup there, it is overwritten only after a yes; a no leaves all as it was.
    writeFile(QStringLiteral("machines/iso.vm_"), "older backup\n");
    shell.questions.clear();
    shell.replies = { false };
    run(chooser, &VChooseMach::deleteMach, {});
    ASSERT_EQ(shell.questions.size(), 1);
    // The first question is about overwriting the backup; after a no, the delete question is never
    // asked.
    EXPECT_TRUE(shell.questions[0].startsWith(text(92) + QStringLiteral("\n'") + backup + "'"));
    EXPECT_EQ(contents(backup), QByteArray("older backup\n"));
    EXPECT_EQ(contents(iso), original);

    // Yes to both: the backup holds the generator, which is gone from the folder and list.
    shell.questions.clear();
    // The first yes lets the backup be replaced, the second allows the delete.
    shell.replies = { true, true };
    run(chooser, &VChooseMach::deleteMach, {});
    EXPECT_EQ(shell.questions.size(), 2);
    EXPECT_FALSE(QFileInfo::exists(iso));
    EXPECT_EQ(contents(backup), original);
    EXPECT_EQ(items(chooser.machineBox()), QStringList({ QStringLiteral("other") }));
    // The current entry moves to the remaining generator.
    EXPECT_EQ(chooser.machineName(), QStringLiteral("other"));
    EXPECT_EQ(machineFiles(),
              QStringList({ QStringLiteral("iso.vm_"), QStringLiteral("other.vmg") }));
}

TEST_F(ChooseMachTest, AFailingWriteKeepsTheOldFilesAndSaysWhyOnce)
{
    const auto before = snapshot();
    VChooseMach chooser;
    // Counts only the last run's failure boxes, because run() clears shown.
    const auto failures = [this] {
        return std::count_if(shown.begin(), shown.end(),
                             [](const Shown &s) { return s.name == "failure"; });
    };

    {
        // While tiny lives in this block, writes fail, as the failure boxes below show.
        FileSizeLimited tiny;
        ASSERT_TRUE(tiny.set());
        // New over the existing generator: the old file stays whole.
        shell.replies = { true };
        // Two windows: the name dialog and one failure box; the replace question is answered yes
        // from replies.
        EXPECT_EQ(run(chooser, &VChooseMach::addNew, { type(QStringLiteral("iso")), close() }), 2);
        EXPECT_EQ(failures(), 1);
        // The failure text starts with text 476.
        EXPECT_TRUE(shown[1].text.startsWith(text(476))) << shown[1].text.toStdString();

        // Derive: said once, then the name is asked again.
        EXPECT_EQ(run(chooser, &VChooseMach::addNewDerivation,
                      { type(QStringLiteral("copy")), close(), close() }),
                  3);
        EXPECT_EQ(failures(), 1);
        EXPECT_EQ(shown[2].text, shown[0].text);

        // Delete: without a backup nothing is deleted, and nothing is asked.
        shell.questions.clear();
        // One window, the failure box starting with text 483; since no backup could be written,
        // the delete question is never reached.
        EXPECT_EQ(run(chooser, &VChooseMach::deleteMach, { close() }), 1);
        EXPECT_EQ(failures(), 1);
        EXPECT_TRUE(shown[0].text.startsWith(text(483))) << shown[0].text.toStdString();
        EXPECT_TRUE(shell.questions.isEmpty());
    }
    // No file changed, none was left behind half-written.
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(items(chooser.machineBox()), QStringList({ QStringLiteral("iso") }));
}

TEST_F(ChooseMachTest, NothingIsWrittenOrRemovedThroughALinkOutOfTheFolder)
{
    // outside.txt lies in the program folder but outside machines, and both links inside machines
    // point to it.
    const QString outside = writeFile(QStringLiteral("outside.txt"), "keep me\n");
    ASSERT_TRUE(QFile::link(outside, machinePath(QStringLiteral("link.vmg"))));
    ASSERT_TRUE(QFile::link(outside, machinePath(QStringLiteral("iso.vm_"))));
    const auto before = snapshot();
    VChooseMach chooser;
    // Every question would be answered yes, so only the link check can stop the writes; the empty
    // question list at the end shows the check comes before any question.
    shell.replies = { true, true, true, true };

    // New over link.vmg fails with text 481 instead of writing through the link.
    run(chooser, &VChooseMach::addNew, { type(QStringLiteral("link")), close() });
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].name, QStringLiteral("failure"));
    EXPECT_TRUE(shown[1].text.startsWith(text(481)));

    chooser.machineBox()->setCurrentText(QStringLiteral("iso"));
    run(chooser, &VChooseMach::addNewDerivation,
        { type(QStringLiteral("link")), close(), close() });
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[1].name, QStringLiteral("failure"));

    // The backup would go through a link: the generator is not deleted.
    chooser.machineBox()->setCurrentText(QStringLiteral("iso"));
    // Deleting iso needs its backup at iso.vm_, which is a link, so nothing is deleted.
    run(chooser, &VChooseMach::deleteMach, { close() });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].name, QStringLiteral("failure"));
    chooser.machineBox()->setCurrentText(QStringLiteral("link"));
    // The link itself, listed as a generator, is not removed either.
    run(chooser, &VChooseMach::deleteMach, { close() });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].name, QStringLiteral("failure"));

    EXPECT_TRUE(shell.questions.isEmpty());
    // The snapshot covers outside.txt too, so its bytes are shown unchanged.
    EXPECT_EQ(snapshot(), before);
    // The link still exists as a link and was not replaced by a regular file.
    EXPECT_TRUE(QFileInfo(machinePath(QStringLiteral("link.vmg"))).isSymLink());
}

} // namespace
