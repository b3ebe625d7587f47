// The current layer hidden in the layer panel (a double click on its row, or Return) and then
// drawn on: what is drawn shows, and so does the layer again, in the panel and to a CAM run,
// with a hint that names it. An edit that moves elements to a hidden layer leaves it hidden.
#include "app/vappwin.h"
#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/vini.h"
#include "drawcommandtest.h"
#include "modalscript.h"
#include "widgets/vcadwidget.h"
#include "widgets/vfontdialog.h"
#include "widgets/vlayerwidget.h"
#include "widgets/vlistboxitem.h"
#include "widgets/vstatuspanel.h"

#include <QListWidget>
#include <QTest>

#include <functional>

namespace {

class DrawOnHiddenLayerTest : public DrawCommandTest
{
protected:
    VLayerWidget *panel() const
    {
        return qobject_cast<VLayerWidget *>(win->documentPanel()->layerPanel());
    }
    QListWidgetItem *row(const QString &name) const
    {
        const QList<QListWidgetItem *> found
            = panel()->list()->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Whether the panel's row of the layer carries the picture of a shown layer.
    bool rowShown(const QString &name) const
    {
        const auto *item = dynamic_cast<const VListBoxItem *>(row(name));
        return item
            && item->pixmap()->toImage()
            == QPixmap(QStringLiteral(":/resources/layershow.xpm")).toImage();
    }
    // A new drawing: a line on "text" 50 above the base point, one on "other" 100 below it,
    // "text" made current by a click on its row.
    void newDrawing()
    {
        win->fileNew();
        graphic = win->currentGraphic();
        ASSERT_TRUE(graphic);
        place(graphic);
        win->showLayerPanels(true);
        ASSERT_EQ(panel()->graphic(), graphic);
        textLayer = graphic->addLayer(QStringLiteral("text"));
        const int other = graphic->addLayer(QStringLiteral("other"));
        graphic->addLine(base, base + 50, base + 100, base + 50, textLayer, false);
        graphic->addLine(base, base - 100, base + 100, base - 100, other, false);
        panel()->updateLayerList();
        QListWidgetItem *item = row(QStringLiteral("text"));
        ASSERT_TRUE(item);
        QTest::mouseClick(panel()->list()->viewport(), Qt::LeftButton, {},
                          panel()->list()->visualItemRect(item).center());
        ASSERT_EQ(graphic->currentLayer, textLayer);
    }
    // The current layer hidden as the user does it in the panel.
    void hideCurrentLayer(bool byDoubleClick)
    {
        QListWidget *list = panel()->list();
        QListWidgetItem *item = row(QStringLiteral("text"));
        ASSERT_TRUE(item);
        ASSERT_EQ(list->currentItem(), item);
        if (byDoubleClick) {
            const QPoint at = list->visualItemRect(item).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
        } else {
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Return);
        }
        ASSERT_FALSE(graphic->isLayerVisible(textLayer));
        ASSERT_FALSE(rowShown(QStringLiteral("text")));
        ASSERT_EQ(graphic->currentLayer, textLayer);
    }
    // Every live element on the layer is shown, as the view draws and a CAM run takes them.
    bool allShownOn(int layer) const
    {
        for (const VElement *e : std::as_const(graphic->elements)) {
            if (e->layer == layer && e->hasFlags(VElement::ACTIVE)
                && !e->hasFlags(VElement::DELETED) && !e->hasFlags(VElement::VISIBLE))
                return false;
        }
        return true;
    }

    int textLayer = 0;
};

struct DrawCase
{
    const char *name;
    VElement::Type type;
    std::function<void(DrawOnHiddenLayerTest &)> draw;
};

TEST_P(DrawOnHiddenLayerTest, DrawingOnTheHiddenCurrentLayerShowsIt)
{
    const QList<DrawCase> cases = {
        { "line", VElement::LINE,
          [](DrawOnHiddenLayerTest &t) {
              t.start("linesNormal");
              t.click(0, 0);
              t.click(30, 0);
          } },
        { "circle", VElement::CIRCLE,
          [](DrawOnHiddenLayerTest &t) {
              t.start("circlesCR");
              t.click(0, 0);
              t.click(3, 4);
          } },
        { "text", VElement::TEXT,
          [](DrawOnHiddenLayerTest &t) {
              runWithModals([&] { t.start("textsNormal"); },
                            { [](QWidget *window) {
                                auto *dialog = qobject_cast<VFontDialog *>(window);
                                ASSERT_TRUE(dialog);
                                dialog->setText(QStringLiteral("AB"));
                                dialog->accept();
                            } });
              t.click(0, 0);
          } },
        // Picks the shown line on "other"; the parallel goes onto the current layer.
        { "parallel", VElement::LINE,
          [](DrawOnHiddenLayerTest &t) {
              t.start("linesPara");
              t.type(QStringLiteral("10"));
              t.moveTo(50, -120);
              t.click(50, -120);
          } },
    };
    const QString hint = VIni::instance()->getText(730) + QStringLiteral(" text");
    for (const bool byDoubleClick : { true, false }) {
        for (const DrawCase &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (byDoubleClick ? " after a double click"
                                                              : " after Return"));
            newDrawing();
            hideCurrentLayer(byDoubleClick);
            const qsizetype before = graphic->elements.size();
            c.draw(*this);
            rightClick();
            ASSERT_EQ(graphic->elements.size(), before + 1);
            const VElement *made = graphic->elements.last();
            EXPECT_EQ(made->type, c.type);
            EXPECT_EQ(made->layer, textLayer);
            EXPECT_TRUE(made->hasFlags(VElement::VISIBLE));
            EXPECT_TRUE(graphic->isLayerVisible(textLayer));
            EXPECT_TRUE(allShownOn(textLayer));
            EXPECT_TRUE(rowShown(QStringLiteral("text")));
            EXPECT_EQ(graphic->currentLayer, textLayer);
            EXPECT_EQ(win->statusPanelWidget()->message(), hint);
            // Showing is no step of its own: undo takes the element, the layer stays shown.
            graphic->undo();
            EXPECT_TRUE(made->hasFlags(VElement::DELETED));
            EXPECT_TRUE(graphic->isLayerVisible(textLayer));
            EXPECT_TRUE(rowShown(QStringLiteral("text")));
        }
    }
}

// "Change layer" onto a hidden layer is the user's choice: the moved element and the layer
// stay hidden.
TEST_P(DrawOnHiddenLayerTest, ChangeLayerOntoAHiddenLayerLeavesItHidden)
{
    newDrawing();
    hideCurrentLayer(true);
    graphic->tagAll(false);
    graphic->editLayer(QStringLiteral("text"), true);
    EXPECT_FALSE(graphic->isLayerVisible(textLayer));
    EXPECT_FALSE(rowShown(QStringLiteral("text")));
    for (const VElement *e : std::as_const(graphic->elements)) {
        if (e->hasFlags(VElement::ACTIVE) && !e->hasFlags(VElement::DELETED))
            EXPECT_FALSE(e->hasFlags(VElement::VISIBLE)) << qPrintable(e->description());
    }
}

INSTANTIATE_TEST_SUITE_P(Places, DrawOnHiddenLayerTest, ::testing::Values(0.0, 25000.0),
                         [](const auto &info) {
                             return info.param == 0.0 ? std::string("origin")
                                                      : std::string("far");
                         });

} // namespace
