/*
 * Tests VCadWidget's layout. When resizeChildren runs, the drawing shares the panel with a side
 * panel at the right and one along the bottom, sized from those panels' size hints, and hidden
 * panels give their room back to the drawing. graphicArea is checked on its own: in print preview
 * the drawing takes the paper's proportions and is centred. The drawing's canvas follows its size
 * and stays null at zero width.
 */
#include "testsupport.h"

#include "core/vgraphic.h"
#include "widgets/vcadwidget.h"

#include <QTest>

using CadWidgetTest = ProgramFolderTest;

namespace {

// A stand-in side panel that prefers a width of 100.
class SidePanel : public QWidget
{
public:
    using QWidget::QWidget;
    // In the layout test the right panel takes this width of 100, and the bottom panel takes
    // max(110, 50) = 110 pixels of height.
    QSize sizeHint() const override { return QSize(100, 50); }
};

} // namespace

TEST_F(CadWidgetTest, LaysOutTheDrawingBesideItsPanels)
{
    VCadWidget panel(true, nullptr, nullptr, QStringLiteral("cadWidget1"));
    auto *graphic = new VGraphic(&panel);
    panel.setGraphic(graphic);
    auto *layers = new SidePanel(&panel);
    auto *info = new SidePanel(&panel);
    panel.setSidePanels(layers, info);
    panel.resize(700, 610);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    panel.resizeChildren();
    // Worked layout for 700×610: the info panel starts at y 610 − 110 = 500, the layers start at x
    // 700 − 100 = 600 and reach down to 500, and the drawing keeps 600×500.
    EXPECT_EQ(info->geometry(), QRect(0, 500, 700, 110));
    EXPECT_EQ(layers->geometry(), QRect(600, 0, 100, 500));
    EXPECT_EQ(graphic->geometry(), QRect(0, 0, 600, 500));
    EXPECT_TRUE(graphic->isVisible());
    EXPECT_EQ(graphic->canvas().size(), QSize(600, 500));

    // Hidden panels leave their room to the drawing.
    layers->hide();
    info->hide();
    panel.resizeChildren();
    EXPECT_EQ(graphic->geometry(), QRect(0, 0, 700, 610));
    EXPECT_EQ(graphic->canvas().size(), QSize(700, 610));
    EXPECT_EQ(panel.palette().color(QPalette::Window), QColor(128, 128, 128));
}

TEST_F(CadWidgetTest, PrintPreviewGivesTheDrawingThePapersShape)
{
    // Paper 1200×800 is wider than 600×500, so width rules: 600 × 800/1200 = 400 high, centred at
    // (500 − 400)/2 = 50. A zero paper height gives a centred square. With 4800×6680 the height
    // rules: 500 × 4800/6680 ≈ 359 wide, at x (600 − 359)/2 = 120.
    EXPECT_EQ(VCadWidget::graphicArea(600, 500, true, 1200, 800), QRect(0, 50, 600, 400));
    EXPECT_EQ(VCadWidget::graphicArea(600, 500, true, 1200, 0), QRect(50, 0, 500, 500));
    EXPECT_EQ(VCadWidget::graphicArea(600, 500, true, 4800, 6680), QRect(120, 0, 359, 500));
    EXPECT_EQ(VCadWidget::graphicArea(600, 500, false, 1200, 800), QRect(0, 0, 600, 500));
}

TEST_F(CadWidgetTest, APanelWithoutDrawingLaysOutNothingAndHasNoName)
{
    VCadWidget panel(false, nullptr);
    panel.resize(300, 200);
    panel.resizeChildren();
    EXPECT_TRUE(panel.graphicName().isNull());
    VGraphic graphic(&panel);
    graphic.fileName = QStringLiteral("Drawing 3");
    panel.setGraphic(&graphic);
    EXPECT_EQ(panel.graphicName(), QStringLiteral("Drawing 3"));
    EXPECT_FALSE(panel.layersEditable());
}

TEST_F(CadWidgetTest, ACollapsedDrawingHasNoCanvasAndDoesNotHang)
{
    VCadWidget panel(true, nullptr);
    auto *graphic = new VGraphic(&panel);
    panel.setGraphic(graphic);
    panel.resize(0, 300);
    panel.show();
    panel.resizeChildren();
    QCoreApplication::processEvents();
    EXPECT_TRUE(graphic->canvas().isNull());
    panel.resize(200, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(graphic->canvas().size(), QSize(200, 300));
}
