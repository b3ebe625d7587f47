// The automatic CAM run from the command object: the CAM dialog and the save dialog driven
// as a user would, the program written through the shipped ISO generator, checked by the
// interpreter and read back into the output document.
#include "testsupport.h"
#include "app/vactcam.h"

#include "app/vappwin.h"
#include "cam/camtestsupport.h"
#include "cam/vcamdialog.h"
#include "cam/vcombobox.h"
#include "core/velement.h"
#include "core/veventcode.h"
#include "core/vgraphic.h"
#include "core/vini.h"
#include "files/rs274support.h"
#include "files/vfilenc.h"
#include "widgets/vstatuspanel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <new>

namespace {

// The main window as the CAM run sees it: the output document, the view mode, the zoom.
class CamShell : public TestShell
{
public:
    VGraphic *outputGraphic() const override { return output; }
    void setViewMode(char mode) override { modes += QLatin1Char(mode); }
    void zoomAuto(bool repaint) override { zooms << repaint; }
    // A pass that starts its progress under this caption runs out of memory there.
    void iniProgress(int total, const QString &message) override
    {
        if (!exhaustedPass.isEmpty() && message == exhaustedPass)
            throw std::bad_alloc();
        TestShell::iniProgress(total, message);
    }

    VGraphic *output = nullptr;
    QString modes;
    QList<bool> zooms;
    QString exhaustedPass;
};

// Answers the modal dialogs of a run one after another, as a user would. A dialog that no
// step is left for is cancelled and noted.
class DialogDriver
{
public:
    using Step = std::function<void(QWidget *)>;

    explicit DialogDriver(const QList<Step> &steps)
        : m_steps(steps)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start(10);
    }

    // Class names of the dialogs met, in order.
    QStringList seen;
    QStringList unexpected;
    bool done() const { return m_steps.isEmpty(); }

private:
    void tick()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal->property("driven").toBool() || !modal->isVisible())
            return;
        modal->setProperty("driven", true);
        seen << QLatin1String(modal->metaObject()->className());
        if (m_steps.isEmpty()) {
            unexpected << seen.last();
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            return;
        }
        m_steps.takeFirst()(modal);
    }

    QList<Step> m_steps;
    QTimer m_timer;
};

// Presses the CAM dialog's OK button.
DialogDriver::Step pressOk(std::function<void(VCamDialog *)> change = {})
{
    return [change](QWidget *widget) {
        auto *dialog = qobject_cast<VCamDialog *>(widget);
        ASSERT_NE(dialog, nullptr);
        if (change)
            change(dialog);
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            if (button->text() == VIni::instance()->getText(46))
                QTest::mouseClick(button, Qt::LeftButton);
        }
    };
}

// Types the name into the save dialog and saves; a null name cancels.
DialogDriver::Step saveAs(const QString &name, std::function<void()> before = {})
{
    return [name, before](QWidget *widget) {
        auto *dialog = qobject_cast<QFileDialog *>(widget);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        if (before)
            before();
        if (name.isNull()) {
            dialog->reject();
            return;
        }
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setText(name);
        static_cast<QDialog *>(dialog)->accept();
    };
}

class VActCamTest : public CamFolderTest
{
protected:
    void SetUp() override
    {
        CamFolderTest::SetUp();
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        VCamDialog::savedLayerName.clear();
        ini->machineGenerator = "iso";
        shell.output = &output;
        ASSERT_TRUE(drawing.loadFile(testDataPath("dxf/drawingscale.dxf")));
        ASSERT_GT(drawing.countElements(), 5);
        drawing.action = VActCam::BehaviorAuto;
    }

    // Runs Auto CAM on the drawing with the dialogs answered by the steps.
    void run(const QList<DialogDriver::Step> &steps, VActCam *command = nullptr)
    {
        DialogDriver driver(steps);
        VActCam own(&drawing);
        (command ? command : &own)->serveEvent(VActCam::BehaviorAuto, VEventCode::Begin);
        seen = driver.seen;
        EXPECT_TRUE(driver.unexpected.isEmpty()) << qPrintable(driver.unexpected.join(' '));
        EXPECT_TRUE(driver.done());
        // The run is over whatever happened: the drawing takes its events again.
        EXPECT_EQ(drawing.action, -1);
        EXPECT_EQ(drawing.actionStep, -1);
        EXPECT_FALSE(drawing.eventsBlocked);
    }

    CamShell shell;
    VGraphic output;
    VGraphic drawing;
    QStringList seen;
};

// A move of the interpreter in the plane: from where the one before ended to its end.
struct PlaneMove
{
    double x1, y1, x2, y2;
    bool arc;
    double cx, cy;
    bool clockwise;
};

QList<PlaneMove> planeMoves(const QList<Rs274Move> &moves)
{
    QList<PlaneMove> result;
    double x = 0, y = 0;
    for (const Rs274Move &m : moves) {
        const bool moved = std::abs(m.x - x) > 1e-6 || std::abs(m.y - y) > 1e-6;
        if (m.kind == Rs274Move::Arc || (m.kind == Rs274Move::Feed && moved))
            result.append({ x, y, m.x, m.y, m.kind == Rs274Move::Arc, m.cx, m.cy, m.turn < 0 });
        x = m.x;
        y = m.y;
    }
    return result;
}

bool near(double a, double b)
{
    return std::abs(a - b) < 0.005;
}

// The move cuts the element, in either direction.
bool cutsElement(const PlaneMove &m, const VElement *e)
{
    if (m.arc != e->isCircular())
        return false;
    if (m.arc && !(near(m.cx, e->cx) && near(m.cy, e->cy)))
        return false;
    const bool reversed = e->hasAnyFlag(VElement::REVERSED);
    if (near(m.x1, e->x1) && near(m.y1, e->y1) && near(m.x2, e->x2) && near(m.y2, e->y2))
        return !m.arc || m.clockwise == reversed;
    if (near(m.x1, e->x2) && near(m.y1, e->y2) && near(m.x2, e->x1) && near(m.y2, e->y1))
        return !m.arc || m.clockwise != reversed;
    return false;
}

TEST_F(VActCamTest, DrawingToProgramAndBackIntoTheOutput)
{
    const QString name = dir.filePath("sheet");
    run({ pressOk(), saveAs(name) });
    EXPECT_EQ(seen, QStringList({ "VCamDialog", "QFileDialog" }));

    // A name without a point gets the generator's extension, as the generator spells it.
    const QString program = name + ".ngc";
    // The one message says where the program went.
    EXPECT_EQ(shell.messages, QStringList({ ini->getText(VActCam::TextWritten) + " " + program }));
    // A plain success is no warning.
    EXPECT_TRUE(shell.warnings.isEmpty());
    ASSERT_TRUE(QFile::exists(program));
    EXPECT_FALSE(QFile::exists(name));
    EXPECT_TRUE(drawing.camOptionsSet);
    EXPECT_EQ(drawing.machineGenerator, machinePath("iso.vmg"));

    // Comparison mode and one scale, the output holds the program read back although the
    // reader of drawings does not take ".ngc".
    EXPECT_EQ(shell.modes, QString(QLatin1Char(VAppWin::ComparisonMode)));
    EXPECT_EQ(shell.zooms, QList<bool>({ false }));
    EXPECT_EQ(output.fileName, program);
    const QList<const VElement *> drawn = cutElements(drawing);
    EXPECT_GE(drawn.size(), 10); // lines, arcs and a circle of the sample
    EXPECT_EQ(cutElements(output).size(), drawn.size());

    // Drawing and tool path side by side, as comparison mode shows them.
    {
        QSplitter views;
        views.addWidget(&drawing);
        views.addWidget(&output);
        views.resize(1000, 500);
        views.show();
        QCoreApplication::processEvents();
        for (VGraphic *g : { &drawing, &output }) {
            g->zoomAuto();
            g->renderCanvas();
        }
        const QString out = qEnvironmentVariable("VANTREL_SCREENSHOT_DIR", dir.path());
        EXPECT_TRUE(views.grab().save(out + "/camrun.png"));
        drawing.setParent(nullptr);
        output.setParent(nullptr);
    }

    VANTREL_SKIP_WITHOUT_RS274();
    QByteArray out, errors;
    ASSERT_TRUE(runRs274(program, out, errors)) << errors.constData();
    const QList<PlaneMove> moves = planeMoves(canonicalMoves(out));
    // Every cut of the drawing is one move of the machine, and the machine cuts nothing else.
    EXPECT_EQ(moves.size(), drawn.size());
    for (const VElement *e : drawn) {
        const bool found = std::any_of(moves.cbegin(), moves.cend(),
                                       [e](const PlaneMove &m) { return cutsElement(m, e); });
        EXPECT_TRUE(found) << "type " << e->type << " from " << e->x1 << ", " << e->y1;
    }
}

// Hidden layers are left out of the run, and the success message names those that hold
// something to cut; a hidden layer with nothing on it is not named.
TEST_F(VActCamTest, TheMessageNamesTheHiddenLayersLeftOut)
{
    const int holes = drawing.addLayer(QStringLiteral("holes"));
    const int marks = drawing.addLayer(QStringLiteral("marks"));
    drawing.addLayer(QStringLiteral("empty"));
    for (int i = 0; i < 5; ++i)
        drawing.addCircle(20 + 10 * i, 20, 3, 0, 0, false, holes, false);
    drawing.addPoint(5, 5, marks, false);
    const qsizetype visibleCuts = cutElements(drawing).size() - 5;
    for (const char *name : { "holes", "marks", "empty" })
        drawing.switchLayer(QLatin1String(name));

    const QString name = dir.filePath("hidden.ngc");
    run({ pressOk(), saveAs(name) });
    EXPECT_EQ(shell.messages,
              QStringList({ ini->getText(VActCam::TextWritten) + " " + name + ". "
                            + ini->getText(VActCam::TextHiddenLayers) + " holes, marks" }));
    // Something not machined is a warning, shown whole.
    EXPECT_EQ(shell.warnings, shell.messages);
    EXPECT_EQ(cutElements(output).size(), visibleCuts);
}

TEST_F(VActCamTest, WorksOnTheShellsCurrentDocumentAndKeepsNamesWithAPoint)
{
    shell.active = &drawing;
    VActCam command; // owned by no document: the current one is used
    const QString program = dir.filePath("part.tap");
    run({ pressOk([](VCamDialog *dialog) { dialog->parameterCombo(2)->setCurrentText("900"); }),
          saveAs(program) },
        &command);
    ASSERT_TRUE(QFile::exists(program));
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("F900"));
    EXPECT_EQ(shell.modes, QString(QLatin1Char(VAppWin::ComparisonMode)));
}

TEST_F(VActCamTest, RefusedOverwriteAsksAgainAndCancelWritesNothing)
{
    const QString program = dir.filePath("old.ngc");
    writeFile("old.ngc", "previous");
    shell.answer = false;
    run({ pressOk(), saveAs(program), saveAs(QString()) });
    EXPECT_EQ(seen, QStringList({ "VCamDialog", "QFileDialog", "QFileDialog" }));
    EXPECT_EQ(shell.questions.size(), 1);
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "previous");
    EXPECT_TRUE(shell.modes.isEmpty());

    // Cancelling the CAM dialog ends the run before the file is asked for.
    DialogDriver::Step cancel = [](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); };
    run({ cancel });
    EXPECT_EQ(seen, QStringList({ "VCamDialog" }));
}

TEST_F(VActCamTest, NothingHappensWithoutElementsOutputOrTheBeginCodeOrWhileSimulating)
{
    VGraphic empty;
    empty.addRapidPoint(5, 5, 0);
    empty.action = VActCam::BehaviorAuto;
    DialogDriver driver({});
    VActCam(&empty).serveEvent(VActCam::BehaviorAuto, VEventCode::Begin);
    VActCam(&drawing).serveEvent(VActCam::BehaviorAuto, VEventCode::MouseMoved);
    VActCam(&drawing).serveEvent(VActCam::BehaviorManual, VEventCode::Begin);
    VActCam(&drawing).serveEvent(201, VEventCode::Begin);
    // A simulation draws from the output: the run would empty it under the drawing loop.
    shell.output->simulating = true;
    VActCam(&drawing).serveEvent(VActCam::BehaviorAuto, VEventCode::Begin);
    shell.output->simulating = false;
    shell.output = nullptr;
    VActCam(&drawing).serveEvent(VActCam::BehaviorAuto, VEventCode::Begin);
    VActCam().serveEvent(VActCam::BehaviorAuto, VEventCode::Begin); // no current document
    QTest::qWait(30);
    EXPECT_TRUE(driver.seen.isEmpty());
    EXPECT_TRUE(shell.messages.isEmpty());
    // The command stays set until another one is chosen.
    EXPECT_EQ(empty.action, VActCam::BehaviorAuto);
    EXPECT_EQ(drawing.action, VActCam::BehaviorAuto);
}

// Makes the sorting fail, as running out of memory would.
class FailingSort : public VActCam
{
public:
    using VActCam::VActCam;

protected:
    bool sortProgram(VFileNc &) override { return false; }
};

TEST_F(VActCamTest, EachFailureIsAMessageAndLeavesNoFile)
{
    const QString writeFailed = ini->getText(VActCam::TextWriteFailed);
    const struct
    {
        const char *name;
        const char *file;
        bool failSort;
        bool removeGenerator;
        QByteArray generator; // replaces the shipped one when set
        QString message; // how the message starts
        QString concerns; // what else it names
    } cases[] = {
        { "sorting fails", "a.ngc", true, false, "", ini->getText(VActCam::TextSortFailed), {} },
        // The writer's own reason, with the file it concerns and the system's reason.
        { "generator gone", "b.ngc", false, true, "",
          writeFailed + ": " + ini->getText(VFileNc::TextGeneratorUnreadable),
          "iso.vmg (" + qt_error_string(ENOENT) + ")" },
        { "folder missing", "missing/c.ngc", false, false, "",
          writeFailed + ": " + ini->getText(VFileNc::TextCannotWrite),
          "c.ngc (" + qt_error_string(ENOENT) + ")" },
        { "orders call each other", "d.ngc", false, false,
          "[Code]\nProgramStart\n  {A<OrderLine>}\nOrderLine\n  {<ProgramStart>}\n",
          writeFailed + ": " + ini->getText(VFileNc::TextRunawayOrders), "OrderLine" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        shell.messages.clear();
        shell.warnings.clear();
        shell.modes.clear();
        if (!QFile::exists(machinePath("iso.vmg"))) {
            ASSERT_TRUE(QFile::copy(sourceDataPath("machines/iso.vmg"), machinePath("iso.vmg")));
        }
        const QString program = dir.filePath(QLatin1String(c.file));
        const QString generator = machinePath("iso.vmg");
        FailingSort failing(&drawing);
        const auto before = [this, &c, generator] {
            if (c.removeGenerator)
                QFile::remove(generator);
            if (!c.generator.isEmpty())
                writeFile("machines/iso.vmg", c.generator);
        };
        run({ pressOk(), saveAs(program, before) }, c.failSort ? &failing : nullptr);
        // Reported once, with its reason.
        ASSERT_EQ(shell.messages.size(), 1) << qPrintable(shell.messages.join('|'));
        EXPECT_TRUE(shell.messages.first().startsWith(c.message))
            << qPrintable(shell.messages.first());
        EXPECT_TRUE(shell.messages.first().contains(c.concerns))
            << qPrintable(shell.messages.first());
        // No program: a warning.
        EXPECT_EQ(shell.warnings, shell.messages);
        EXPECT_FALSE(QFile::exists(program));
        EXPECT_TRUE(QDir(dir.path()).entryList({ "*.ngc*" }, QDir::Files).isEmpty());
        EXPECT_TRUE(shell.modes.isEmpty());
        EXPECT_TRUE(shell.zooms.isEmpty());
        drawing.action = VActCam::BehaviorAuto;
    }
}

// A generator's extension may come from a parameter: one that is no plain file extension
// stops the run before a file name is asked for.
TEST_F(VActCamTest, AnExtensionThatIsNoPlainExtensionStopsTheRun)
{
    for (const char *extension : { "../x", "abcdefghijklmnopq", "a.b" }) {
        SCOPED_TRACE(extension);
        shell.messages.clear();
        shell.warnings.clear();
        writeFile("machines/iso.vmg",
                  generatorText("Extension = $e\n",
                                "Parameter free $e Extension " + QByteArray(extension) + " ngc\n",
                                ""));
        // The dialog keeps a value chosen before: the value is chosen anew.
        run({ pressOk([extension](VCamDialog *dialog) {
            dialog->parameterCombo(0)->setCurrentText(QLatin1String(extension));
        }) });
        EXPECT_EQ(seen, QStringList({ "VCamDialog" }));
        ASSERT_EQ(shell.messages.size(), 1) << qPrintable(shell.messages.join('|'));
        EXPECT_EQ(shell.messages.first(),
                  ini->getText(VActCam::TextBadExtension) + " '" + QLatin1String(extension) + "'")
            << qPrintable(shell.messages.first());
        EXPECT_EQ(shell.warnings, shell.messages);
        EXPECT_TRUE(QDir(dir.path()).entryList({ "*.ngc*", "*.x" }, QDir::Files).isEmpty());
        drawing.action = VActCam::BehaviorAuto;
    }
}

// Memory running out while the contours are built: the sorter only gives the reason, the run
// says it once, as its warning; no box of its own pops up beside it.
TEST_F(VActCamTest, SortingOutOfMemoryIsOneMessageWithItsReason)
{
    constexpr int TextBuildingContours = 296;
    const QString program = dir.filePath("e.ngc");
    const auto exhaust = [this] { shell.exhaustedPass = ini->getText(TextBuildingContours); };
    run({ pressOk(), saveAs(program, exhaust) });
    EXPECT_EQ(seen, QStringList({ "VCamDialog", "QFileDialog" })) << qPrintable(seen.join(' '));
    ASSERT_EQ(shell.messages.size(), 1) << qPrintable(shell.messages.join('|'));
    EXPECT_EQ(shell.messages.first(),
              ini->getText(VActCam::TextSortFailed) + ": " + ini->getText(VFileNc::TextSortFailed))
        << qPrintable(shell.messages.first());
    EXPECT_EQ(shell.warnings, shell.messages);
    EXPECT_TRUE(output.outOfMemoryFlag);
    EXPECT_FALSE(QFile::exists(program));
    EXPECT_TRUE(shell.modes.isEmpty());
}

// A generator whose line order is misspelt still writes a program, but the run's message
// says that the lines were not cut, and how many.
TEST_F(VActCamTest, ElementsTheGeneratorHasNoOrderForAreNamedInTheMessage)
{
    const QString program = dir.filePath("f.ngc");
    const auto misspell = [this] {
        QFile file(machinePath("iso.vmg"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray text = file.readAll();
        file.close();
        ASSERT_TRUE(text.contains("\nOrderLine\n"));
        text.replace("\nOrderLine\n", "\nOrderline\n");
        writeFile("machines/iso.vmg", text);
    };
    run({ pressOk(), saveAs(program, misspell) });
    int lines = 0;
    for (const VElement *e : cutElements(drawing))
        lines += e->type == VElement::LINE;
    ASSERT_GT(lines, 0);
    ASSERT_EQ(shell.messages.size(), 1) << qPrintable(shell.messages.join('|'));
    EXPECT_EQ(shell.messages.first(),
              QStringLiteral("%1 %2. %3: %4 %5")
                  .arg(ini->getText(VActCam::TextWritten), program,
                       ini->getText(VFileNc::TextNotCut), ini->getText(13))
                  .arg(lines))
        << qPrintable(shell.messages.first());
    EXPECT_EQ(shell.warnings, shell.messages);
    EXPECT_TRUE(QFile::exists(program));
}

// In the program the run's warning stands whole in the warning box beside the main window,
// however little of it the status panel's message line holds: a long folder, a hidden layer
// whose elements were not machined.
TEST_F(VActCamTest, TheProgramShowsTheRunsWarningWhole)
{
    VAppWin win;
    win.resize(1280, 800);
    win.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    win.resizeChildren();
    VGraphic *graphic = win.currentGraphic();
    ASSERT_TRUE(graphic);
    ASSERT_TRUE(graphic->loadFile(testDataPath("dxf/drawingscale.dxf")));
    const int holes = graphic->addLayer(QStringLiteral("holes"));
    graphic->addCircle(20, 20, 3, 0, 0, false, holes, false);
    graphic->switchLayer(QStringLiteral("holes"));
    const QString folder = dir.filePath(QStringLiteral("programs for the milling machine/%1")
                                            .arg(QString(40, QLatin1Char('d'))));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString name = folder + QStringLiteral("/part.ngc");
    {
        DialogDriver driver({ pressOk(), saveAs(name) });
        ASSERT_TRUE(QMetaObject::invokeMethod(&win, "camAuto"));
        EXPECT_TRUE(driver.done());
    }
    ASSERT_TRUE(QFile::exists(name));
    const QString whole = ini->getText(VActCam::TextWritten) + " " + name + ". "
        + ini->getText(VActCam::TextHiddenLayers) + " holes";
    EXPECT_EQ(win.statusPanelWidget()->message(), whole);
    ASSERT_TRUE(win.warningBox());
    EXPECT_TRUE(win.warningBox()->isVisible());
    EXPECT_EQ(win.warningBox()->text(), whole);
    EXPECT_LE(win.warningBox()->width(), win.width());
    // A second warning while the box is up is added below the first.
    win.showWarning(QStringLiteral("second"));
    EXPECT_EQ(win.warningBox()->text(), whole + "\n\nsecond");
}

TEST(VActCam, CompleteFileName)
{
    const struct
    {
        const char *name;
        const char *extension;
        const char *expected;
    } cases[] = {
        { "/tmp/part", "ngc", "/tmp/part.ngc" },
        { "/tmp/part.nc", "ngc", "/tmp/part.nc" },
        { "/home/a.b/part", "NC", "/home/a.b/part.NC" },
        { "part.", "nc", "part." },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(VActCam::completeFileName(QLatin1String(c.name), QLatin1String(c.extension)),
                  QLatin1String(c.expected));
    }
}

} // namespace
