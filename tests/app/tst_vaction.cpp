#include "app/vactcam.h"
#include "app/vactdraw.h"
#include "app/vactedit.h"
#include "app/vaction.h"
#include "app/vacttag.h"
#include "app/vactzoom.h"
#include "app/vsnap.h"
#include "core/veventcode.h"
#include "core/vgraphic.h"
#include "menuwindowtest.h"
#include "widgets/vinputpanel.h"

#include <QApplication>
#include <QEvent>

#include <type_traits>

namespace {

static_assert(std::is_base_of_v<VAction, VActDraw>);
static_assert(std::is_base_of_v<VAction, VActEdit>);
static_assert(std::is_base_of_v<VAction, VActTag>);
static_assert(std::is_base_of_v<VAction, VActZoom>);
static_assert(std::is_base_of_v<VAction, VActCam>);
static_assert(std::is_base_of_v<VAction, VSnap>);
static_assert(std::is_base_of_v<QObject, VAction>);

TEST_F(MenuWindowTest, ActionAccessorsReachTheMainWindowsObjects)
{
    EXPECT_EQ(VAction::currentGraphic(), win->currentGraphic());
    EXPECT_EQ(VAction::outputGraphic(), win->outputGraphic());
    EXPECT_EQ(VAction::currentSnap(), win->currentGraphic()->getSnapper());
    EXPECT_EQ(VAction::statusPanel(), win->statusPanelWidget());
    ASSERT_TRUE(VAction::inputPanel());
    EXPECT_EQ(VAction::inputPanel()->objectName(), QLatin1String("inputPanel"));
    EXPECT_TRUE(VAction::inputPanel()->isHidden());
    // The input panel works on the current document.
    EXPECT_EQ(VAction::inputPanel()->graphic(), win->currentGraphic());
    // A new document becomes the current one for every command object.
    win->fileNew();
    EXPECT_EQ(VAction::currentGraphic(), win->currentGraphic());
    EXPECT_EQ(VAction::inputPanel()->graphic(), win->currentGraphic());
    while (win->currentGraphic())
        win->fileClose();
    EXPECT_EQ(VAction::currentGraphic(), nullptr);
    EXPECT_EQ(VAction::currentSnap(), nullptr);
    EXPECT_EQ(VAction::inputPanel()->graphic(), nullptr);
}

TEST_F(MenuWindowTest, RightReleaseWithoutCommandStepsThePanelsBack)
{
    win->showSnapMenu();
    VGraphic *graphic = win->currentGraphic();
    VAction::sendEvent(graphic, VEventCode::RightReleased);
    EXPECT_EQ(win->getCurrentMenu(), 0);
    // A running command keeps the release for itself.
    win->showSnapMenu();
    graphic->action = 41;
    VAction::sendEvent(graphic, VEventCode::RightReleased);
    EXPECT_EQ(win->getCurrentMenu(), 30);
}

TEST_F(MenuWindowTest, BlockedDocumentDropsEveryCode)
{
    win->showSnapMenu();
    VGraphic *graphic = win->currentGraphic();
    graphic->eventsBlocked = true;
    VAction::sendEvent(graphic, VEventCode::RightReleased);
    EXPECT_EQ(win->getCurrentMenu(), 30);
    graphic->eventsBlocked = false;
    VAction::sendEvent(nullptr, VEventCode::RightReleased);
    EXPECT_EQ(win->getCurrentMenu(), 30);
}

// A drawing with its commands but no main window, as a view shown on its own: the mouse
// leaving it stops its snapper, and that must not make a main window, which would outlive
// the drawing and stand in for every main window made after it.
TEST(ActionWithoutMainWindow, EventsOfALoneDrawingMakeNoMainWindow)
{
    ASSERT_EQ(VAppWin::existingAppWin(), nullptr);
    VGraphic graphic;
    VAction::makeCommands(&graphic);
    graphic.resize(300, 200);
    graphic.show();
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&graphic, &leave);
    graphic.hide();
    EXPECT_EQ(VAppWin::existingAppWin(), nullptr);
    EXPECT_EQ(VAction::currentGraphic(), nullptr);
    EXPECT_EQ(VAction::statusPanel(), nullptr);
    // A main window made afterwards is the one the commands reach.
    VAppWin win;
    EXPECT_EQ(VAppWin::getAppWin(), &win);
    EXPECT_EQ(VAction::statusPanel(), win.statusPanelWidget());
}

} // namespace
