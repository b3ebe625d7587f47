/*
 * Exercises the main application window through the AppWinTest fixture, which provides the window
 * as win and the settings as ini. The window keeps a table of up to MaxDocuments drawings beside
 * one output graphic, and a window menu that lists them. It lays out a left tool bar, a splitter
 * holding the document and output panels, and a status panel, and the view mode decides which
 * splitter panes get space. It also stores its geometry in the settings, fits both views to one
 * scale in comparison mode, and moves an active mark between graphics. Further tests drive the
 * intro window, the shell services, the right-click back stack of button panels, and the
 * information panels.
 */
#include "appwinfixture.h"

#include "app/vappwin.h"
#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/vini.h"
#include "widgets/vcadwidget.h"
#include "widgets/vinfowidget.h"
#include "widgets/vintro.h"
#include "widgets/vprogramfont.h"
#include "widgets/vsplitter.h"
#include "widgets/vstatuspanel.h"
#include "widgets/vwidget.h"
#include "widgets/vyesnodialog.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

TEST_F(AppWinTest, StartsWithOneNewDocumentAndTheOutput)
{
    // The fixture starts with exactly one document, named from a counter that begins at 1.
    EXPECT_EQ(win->documentCount(), 1);
    ASSERT_TRUE(win->currentGraphic());
    EXPECT_EQ(win->currentGraphic()->fileName, QStringLiteral("Drawing 1"));
    EXPECT_EQ(win->windowTitle(), QStringLiteral("Vantrel - Drawing 1"));
    EXPECT_TRUE(win->currentGraphic()->active);
    ASSERT_TRUE(win->hasOutput());
    EXPECT_EQ(win->outputGraphic()->parentWidget(), win->outputPanel());
    EXPECT_EQ(win->outputPanel()->graphic(), win->outputGraphic());
    EXPECT_EQ(win->documentPanel()->graphic(), win->currentGraphic());
    EXPECT_EQ(win->viewMode(), VAppWin::ConstructionMode);
    EXPECT_EQ(VShell::instance(), win.get());
    EXPECT_EQ(win->getCurrentMenu(), 0);
    // The window menu lists the document.
    ASSERT_EQ(win->windowPopup()->actions().size(), 1);
    EXPECT_EQ(win->windowPopup()->actions().first()->text(), QStringLiteral("Drawing 1"));
}

TEST_F(AppWinTest, HoldsAtMost128DocumentsBesideTheOutput)
{
    // The loop starts at 1 because index 0 is already taken; each fileNew returns the index it
    // filled, in order 1 to 127.
    for (int i = 1; i < VAppWin::MaxDocuments; ++i)
        ASSERT_EQ(win->fileNew(), i);
    EXPECT_EQ(win->documentCount(), VAppWin::MaxDocuments);
    // A result of -1 is how the table reports that no entry is free.
    EXPECT_EQ(win->freeDocumentIndex(), -1);
    VGraphic *last = win->currentGraphic();
    EXPECT_EQ(last->fileName, QStringLiteral("Drawing 128"));

    // The table is full: nothing is made, the current document stays.
    EXPECT_EQ(win->newDocument(), -1);
    EXPECT_EQ(win->fileNew(), -1);
    EXPECT_EQ(win->documentCount(), VAppWin::MaxDocuments);
    EXPECT_EQ(win->currentGraphic(), last);
    EXPECT_TRUE(win->hasOutput());

    // A freed entry is used again; the names keep counting.
    win->clearAllDocuments();
    EXPECT_EQ(win->documentCount(), 0);
    EXPECT_EQ(win->currentDocumentIndex(), -1);
    EXPECT_EQ(win->currentGraphic(), nullptr);
    EXPECT_EQ(win->windowTitle(), QStringLiteral("Vantrel"));
    EXPECT_TRUE(win->windowPopup()->actions().isEmpty());
    EXPECT_EQ(win->fileNew(), 0);
    EXPECT_EQ(win->currentGraphic()->fileName, QStringLiteral("Drawing 129"));
}

TEST_F(AppWinTest, TableOperationsRefuseInvalidIndexes)
{
    // After the fixture only index 0 is filled: 1 and 127 are free entries, while -1, 128 and
    // 100000 lie outside the table.
    for (int index : { -1, 1, 127, 128, 100000 })
        EXPECT_FALSE(win->isDocumentValid(index)) << index;
    EXPECT_TRUE(win->isDocumentValid(0));
    // 128 equals MaxDocuments, one past the last index, so the lookup gives null rather than
    // reading out of range.
    EXPECT_EQ(win->document(128), nullptr);
}

TEST_F(AppWinTest, WithoutDocumentsTheViewCommandsDoNothing)
{
    win->clearAllDocuments();
    // With no current graphic, every one of these calls must return without touching a document.
    win->zoomAuto(true);
    win->zoomIncrease();
    win->zoomDecrease();
    win->zoomTagged();
    win->zoomRedraw();
    win->synchronizeZoom(true);
    win->showCurrentDocument();
    // showDocument takes a document id, and here no document carries it.
    win->showDocument(1);
    EXPECT_EQ(win->currentGraphic(), nullptr);
}

TEST_F(AppWinTest, ChoosingADocumentInTheWindowMenuShowsItAlone)
{
    showAt(800, 600);
    VGraphic *first = win->currentGraphic();
    win->fileNew();
    VGraphic *second = win->currentGraphic();
    // A new document replaces the shown one, so at most one document is visible in the document
    // panel.
    EXPECT_TRUE(second->isVisibleTo(win.get()));
    EXPECT_FALSE(first->isVisibleTo(win.get()));

    // The window menu's first action belongs to the first document, so triggering it brings that
    // document back.
    win->windowPopup()->actions().first()->trigger();
    EXPECT_EQ(win->currentGraphic(), first);
    EXPECT_TRUE(first->isVisibleTo(win.get()));
    EXPECT_FALSE(second->isVisibleTo(win.get()));
    EXPECT_EQ(win->documentPanel()->graphic(), first);
    EXPECT_EQ(win->windowTitle(), QStringLiteral("Vantrel - Drawing 1"));

    // An id that no document carries changes nothing.
    win->showDocument(4711);
    EXPECT_EQ(win->currentGraphic(), first);
}

TEST_F(AppWinTest, LaysOutItsChildrenAndTheModes)
{
    showAt(800, 600);
    // The status panel holds two lines of its texts, and never less than the hidden bar's
    // height and 18.
    const int s = VAppWin::statusPanelHeight();
    const QFontMetrics status(programFont(0));
    // The panel must fit one text height plus one line spacing, with at least 4 pixels left over.
    EXPECT_GE(s - 4, status.height() + status.lineSpacing());
    EXPECT_GE(s, 41);
    const int c = VAppWin::documentAreaHeight(600);
    // Worked for 600 pixels of height: the tool bar starts at y 50 and is c + 26 tall, so the
    // status panel starts at 76 + c.
    EXPECT_EQ(c, 600 - 24 - (s - 1) - 27 - 26);
    EXPECT_EQ(win->leftToolBar()->geometry(), QRect(0, 50, 66, c + 26));
    // The splitter sits right of the 66-pixel tool bar and takes the remaining 734 pixels of
    // width.
    EXPECT_EQ(win->splitterWidget()->geometry(), QRect(66, 50, 800 - 66, c));
    EXPECT_EQ(win->statusPanelWidget()->geometry(), QRect(0, 76 + c, 800, s));

    struct Case
    {
        char mode;
        bool documentShown;
        bool outputShown;
    };
    // An unknown mode lays the views out as construction does.
    const Case cases[] = { { VAppWin::ComparisonMode, true, true },
                           { VAppWin::SimulationMode, false, true },
                           { VAppWin::ConstructionMode, true, false },
                           { 'x', true, false } };
    for (const Case &test : cases) {
        win->setMode(test.mode);
        // The splitter applies its new sizes only after pending events run.
        QCoreApplication::processEvents();
        const QList<int> sizes = win->splitterWidget()->sizes();
        EXPECT_EQ(win->viewMode(), test.mode);
        EXPECT_EQ(sizes.at(0) > 0, test.documentShown) << test.mode;
        EXPECT_EQ(sizes.at(1) > 0, test.outputShown) << test.mode;
        if (test.mode == VAppWin::ComparisonMode) {
            // In comparison mode the 734-pixel splitter is divided at VSplitter::halfPosition.
            EXPECT_EQ(sizes.at(0), VSplitter::halfPosition(800 - 66));
        }
    }
}

TEST_F(AppWinTest, KeepsItsGeometryInTheSettings)
{
    showAt(820, 640);
    // Showing the window writes its client size into the settings.
    EXPECT_EQ(ini->applicationWindowWidth, 820);
    EXPECT_EQ(ini->applicationWindowHeight, 640);
    win->move(30, 40);
    QCoreApplication::processEvents();
    // The stored position is the frame's, so it includes the window decoration.
    EXPECT_EQ(ini->applicationWindowX, win->frameGeometry().x());
    EXPECT_EQ(ini->applicationWindowY, win->frameGeometry().y());

    // Smaller than 600 x 400 is refused.
    win->resize(300, 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(win->size(), QSize(600, 400));
    EXPECT_EQ(ini->applicationWindowWidth, 600);
}

TEST_F(AppWinTest, TakesTheGeometryOfTheSettingsWhenItIsSet)
{
    ini->applicationWindowX = 15;
    ini->applicationWindowY = 25;
    ini->applicationWindowWidth = 700;
    ini->applicationWindowHeight = 500;
    // The constructor reads the position and size from the settings.
    VAppWin placed;
    EXPECT_EQ(placed.size(), QSize(700, 500));
    EXPECT_EQ(placed.pos(), QPoint(15, 25));

    // Not set: the toolkit places it, at its least size.
    ini->applicationWindowX = VIni::NotSet;
    ini->applicationWindowWidth = 0;
    VAppWin unplaced;
    // A window that has not been shown keeps the toolkit's default position.
    EXPECT_EQ(unplaced.pos(), QPoint(0, 0));
    EXPECT_GE(unplaced.width(), VAppWin::MinWidth);
}

TEST_F(AppWinTest, ComparisonAutoZoomGivesBothViewsTheSmallerScale)
{
    showAt(800, 600);
    win->setMode(VAppWin::ComparisonMode);
    QCoreApplication::processEvents();
    VGraphic *document = win->currentGraphic();
    VGraphic *output = win->outputGraphic();
    // Only the document gets a drawing; the output stays empty.
    document->addLine(10000, 10000, 10100, 10050, 0, false);

    // An empty output takes the document's scale.
    win->zoomAuto(true);
    EXPECT_FLOAT_EQ(output->zoom, document->zoom);
    EXPECT_EQ(output->offsetY, document->offsetY);

    // An output larger than the drawing sets the smaller scale for both.
    output->addLine(9000, 9000, 12000, 11000, 0, false);
    const float documentAlone = document->zoom;
    win->zoomAuto(true);
    EXPECT_LT(output->zoom, documentAlone);
    EXPECT_FLOAT_EQ(document->zoom, output->zoom);
}

TEST_F(AppWinTest, TheActiveGraphicIsTheOneLastChosen)
{
    VGraphic *document = win->currentGraphic();
    VGraphic *output = win->outputGraphic();
    // The spy counts how often activated is emitted, which should be once per activation.
    QSignalSpy activated(output, &VGraphic::activated);
    win->setActiveGraphic(output);
    EXPECT_TRUE(output->active);
    EXPECT_FALSE(document->active);
    EXPECT_EQ(activated.count(), 1);
    EXPECT_EQ(output->frameShadow(), QFrame::Plain);
    EXPECT_EQ(document->frameShadow(), QFrame::Sunken);

    // Passing null keeps the previous active graphic.
    win->setActiveGraphic(nullptr);
    EXPECT_TRUE(output->active);

    // A new document takes the mark from the output.
    win->fileNew();
    EXPECT_FALSE(output->active);
    EXPECT_TRUE(win->currentGraphic()->active);
}

TEST_F(AppWinTest, SwitchingDocumentsPassesTheActiveMarkOn)
{
    VGraphic *first = win->currentGraphic();
    // fileNew(true) makes the new document without activating it; it ends up active anyway because
    // the panel it is shown in held the active mark.
    win->fileNew(true);
    VGraphic *second = win->currentGraphic();
    // The silent new document is not active; showing it in the panel of the active one
    // makes it so.
    EXPECT_FALSE(first->active);
    EXPECT_TRUE(second->active);

    // An empty drawing in that panel only takes the mark away.
    win->documentPanel()->setGraphic(nullptr);
    EXPECT_FALSE(second->active);
    EXPECT_FALSE(first->active);
    EXPECT_FALSE(win->outputGraphic()->active);
}

TEST_F(AppWinTest, TheIntroDisablesThePopupsButEdit)
{
    showAt(800, 600);
    win->showIntro();
    VIntro *intro = win->introWindow();
    ASSERT_TRUE(intro);
    EXPECT_TRUE(intro->isVisible());
    // The intro is centred in the window: (800 - 298) / 2 = 251 and (600 - 200) / 2 = 200.
    EXPECT_EQ(intro->pos(), QPoint((800 - 298) / 2, (600 - 200) / 2));
    for (int i = 0; i < 8; ++i) {
        // Of the eight menus, only index 1 stays enabled while the intro is shown.
        const bool edit = i == 1;
        EXPECT_EQ(win->menu(i)->menuAction()->isEnabled(), edit) << i;
    }
    win->closeIntro();
    EXPECT_EQ(win->introWindow(), nullptr);
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(win->menu(i)->menuAction()->isEnabled()) << i;
    // Closing again does nothing harmful.
    win->closeIntro();
}

TEST_F(AppWinTest, TheIntroClosesAfterItsTime)
{
    showAt(800, 600);
    win->showIntro();
    // The test starts the close timer itself, then waits up to 10 seconds for the intro to go
    // away.
    QTimer::singleShot(VAppWin::IntroMilliseconds, win.get(), &VAppWin::closeIntro);
    EXPECT_TRUE(win->introWindow());
    EXPECT_TRUE(QTest::qWaitFor([this] { return win->introWindow() == nullptr; }, 10000));
    EXPECT_TRUE(win->menu(0)->menuAction()->isEnabled());
}

TEST_F(AppWinTest, ServesTheShell)
{
    VShell *shell = VShell::instance();
    VStatusPanel *panel = win->statusPanelWidget();
    shell->iniProgress(100, QStringLiteral("Reading"));
    EXPECT_TRUE(panel->progressShown());
    EXPECT_EQ(panel->message(), QStringLiteral("Reading"));
    shell->setProgress(0, 1);
    shell->setProgress(40, 1);
    // The bar shows the most recent value passed in.
    EXPECT_EQ(panel->progressBar()->value(), 40);
    shell->delProgress();
    EXPECT_FALSE(panel->progressShown());

    shell->showMessage(QStringLiteral("Saved x.dxf"), 2000);
    EXPECT_EQ(panel->message(), QStringLiteral("Saved x.dxf"));

    EXPECT_EQ(shell->currentGraphic(), win->currentGraphic());

    // The question is the yes/no dialog: Return answers yes, Escape no.
    for (const auto &[key, expected] :
         { std::pair { Qt::Key_Return, true }, std::pair { Qt::Key_Escape, false } }) {
        // askYesNo blocks in a modal loop; this zero-delay timer fires inside that loop and
        // presses the key on the modal dialog. The init-capture copies the key because the
        // structured binding is not captured directly.
        QTimer::singleShot(0, [pressed = key] {
            QWidget *dialog = QApplication::activeModalWidget();
            ASSERT_TRUE(qobject_cast<VYesNoDialog *>(dialog));
            QTest::keyClick(dialog, pressed);
        });
        EXPECT_EQ(shell->askYesNo(QStringLiteral("Overwrite?"), QStringLiteral("Yes"),
                                  QStringLiteral("No"), nullptr),
                  expected);
    }
}

TEST_F(AppWinTest, RightClicksStepTheButtonPanelsBack)
{
    showAt(800, 600);
    // Switching from 2 to 30 records 2 on the back stack.
    win->changeMenu(2, false);
    win->changeMenu(30, false);
    EXPECT_EQ(win->getCurrentMenu(), 30);
    // On the left tool bar's empty space: it passes the click on to the window.
    QTest::mouseClick(win->leftToolBar(), Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(win->getCurrentMenu(), 2);
    // A right click on the window itself steps back again, to the main panel 0.
    QTest::mouseClick(win.get(), Qt::RightButton, {}, QPoint(300, 10));
    EXPECT_EQ(win->getCurrentMenu(), 0);
    // Stepping back with an empty stack leaves 0 current.
    win->backMenu();
    EXPECT_EQ(win->getCurrentMenu(), 0);
    // The status panel keeps its right clicks.
    win->changeMenu(10, false);
    // The status panel handles its own right clicks, so the back stack is left alone.
    QTest::mouseClick(win->statusPanelWidget(), Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(win->getCurrentMenu(), 10);
}

TEST_F(AppWinTest, TheBackStackHoldsEightPanels)
{
    // Main, then line panel, then snap: back gives line, main, then nothing.
    win->changeMenu(2, false);
    win->changeMenu(30, false);
    win->backMenu();
    EXPECT_EQ(win->getCurrentMenu(), 2);
    win->backMenu();
    EXPECT_EQ(win->getCurrentMenu(), 0);
    win->backMenu();
    EXPECT_EQ(win->getCurrentMenu(), 0);

    // Ids of the top tool bars never become current.
    win->changeMenu(20, false);
    const int depth = win->backStackDepth();
    // The switch to 80 is ignored: neither the current panel nor the stack depth changes.
    win->changeMenu(80, false);
    EXPECT_EQ(win->getCurrentMenu(), 20);
    EXPECT_EQ(win->backStackDepth(), depth);

    // Once eight are recorded, further switches are not.
    win->changeMenu(0, false);
    // These ten switches are more than the stack holds, so its depth stops at BackStackSize.
    for (int id : { 1, 2, 3, 4, 10, 20, 30, 40, 1, 2 })
        win->changeMenu(id, false);
    EXPECT_EQ(win->backStackDepth(), VAppWin::BackStackSize);
}

TEST_F(AppWinTest, EachDocumentPanelHasAHiddenInformationPanelOnItsDrawing)
{
    for (VCadWidget *panel : { win->documentPanel(), win->outputPanel() }) {
        // infoPanel returns a plain widget; the cast checks that it really is a VInfoWidget.
        auto *info = qobject_cast<VInfoWidget *>(panel->infoPanel());
        ASSERT_TRUE(info) << panel->objectName().toStdString();
        EXPECT_EQ(info->objectName(), QStringLiteral("rinfowidget"));
        EXPECT_EQ(info->parentWidget(), panel);
        EXPECT_FALSE(info->isVisibleTo(panel));
        EXPECT_EQ(info->graphic(), panel->graphic());
    }

    // Shown by the info toggle, it follows the current document: its edits and a new one.
    win->show();
    win->showInfoPanels(true);
    auto *info = qobject_cast<VInfoWidget *>(win->documentPanel()->infoPanel());
    const auto objects = [info] {
        // The "objects" label shows the drawing's element count as text.
        return info->findChild<QLabel *>(QStringLiteral("objects"))->text();
    };
    ASSERT_TRUE(info->isVisible());
    EXPECT_EQ(objects(), QStringLiteral("0"));
    win->currentGraphic()->addLine(0, 0, 10, 0, 0, true);
    EXPECT_EQ(objects(), QStringLiteral("1"));
    // The document panel's info widget moves on to the new document, whose count is 0.
    win->fileNew();
    EXPECT_EQ(info->graphic(), win->currentGraphic());
    EXPECT_EQ(objects(), QStringLiteral("0"));
}
