#ifndef LAYERWIDGETTEST_H
#define LAYERWIDGETTEST_H

#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/vlayer.h"
#include "testsupport.h"
#include "widgets/vlayerwidget.h"

#include <QListWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

// A drawing in a layer panel of the current document, and a shell that answers its
// questions.
class LayerWidgetTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        useShippedLanguage();
        makeDrawing();
    }
    // A new drawing with layers b, a, c (a line on b, b current) in a new panel.
    void makeDrawing()
    {
        panel.reset();
        graphic = std::make_unique<VGraphic>();
        graphic->resize(200, 150);
        for (const char *name : { "b", "a", "c" })
            graphic->addLayer(QLatin1String(name));
        graphic->addLine(0, 0, 10, 0, graphic->getLayerNumber(QStringLiteral("b")), false);
        graphic->currentLayer = graphic->getLayerNumber(QStringLiteral("b"));
        panel = std::make_unique<VLayerWidget>(true, nullptr, QStringLiteral("layers"));
        panel->resize(100, 300);
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        panel->setGraphic(graphic.get());
    }

    QStringList rows() const
    {
        QStringList names;
        for (int i = 0; i < panel->list()->count(); ++i)
            names << panel->list()->item(i)->text();
        return names;
    }
    QString currentRow() const
    {
        const QListWidgetItem *item = panel->list()->currentItem();
        return item ? item->text() : QString();
    }
    QString currentLayer() const { return graphic->getLayerName(graphic->currentLayer); }
    void click(const char *button) const
    {
        auto *tool = panel->findChild<QToolButton *>(QLatin1String(button));
        ASSERT_NE(tool, nullptr) << button;
        tool->click();
    }
    // Makes the row of the layer current, as a click on it does.
    void select(const QString &name) const { panel->selectLayer(name); }
    // A double click on the row of the layer as a user's hand gives it: a press and a release,
    // then the second press as a double click and its release.
    void doubleClick(const QString &name) const
    {
        const QList<QListWidgetItem *> found = panel->list()->findItems(name, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << qPrintable(name);
        QWidget *viewport = panel->list()->viewport();
        const QPoint at = panel->list()->visualItemRect(found.first()).center();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    }
    // The used layers' names that another used layer carries too, in any letter case.
    QStringList clashingNames() const
    {
        QStringList clashing;
        for (const VLayer *layer : std::as_const(graphic->layers)) {
            for (const VLayer *other : std::as_const(graphic->layers)) {
                if (layer != other && layer->hasFlags(VLayer::USED)
                    && other->hasFlags(VLayer::USED)
                    && layer->name.compare(other->name, Qt::CaseInsensitive) == 0)
                    clashing << layer->name;
            }
        }
        return clashing;
    }
    // The layer table (place, number, name, flags, first parameters) and every element (its
    // layer's name, flags, ends), as a user and a CAM run see them.
    QStringList state() const
    {
        QStringList lines;
        for (int i = 0; i < graphic->layers.size(); ++i) {
            const VLayer *layer = graphic->layers.at(i);
            lines << QStringLiteral("layer %1: %2 '%3' %4 [%5|%6] %7")
                         .arg(i)
                         .arg(layer->number)
                         .arg(layer->name)
                         .arg(layer->flags)
                         .arg(graphic->layerParameter[i][0], graphic->layerParameter[i][1])
                         .arg(graphic->currentLayer == layer->number ? QStringLiteral("current")
                                                                     : QString());
        }
        for (const VElement *e : std::as_const(graphic->elements)) {
            lines << QStringLiteral("element %1 on '%2' %3 (%4 %5 %6 %7)")
                         .arg(e->type)
                         .arg(graphic->getLayerName(e->layer))
                         .arg(e->flags & (VElement::VISIBLE | VElement::ACTIVE | VElement::DELETED))
                         .arg(double(e->x1), 0, 'f', 3)
                         .arg(double(e->y1), 0, 'f', 3)
                         .arg(double(e->x2), 0, 'f', 3)
                         .arg(double(e->y2), 0, 'f', 3);
        }
        return lines;
    }

    TestShell shell;
    std::unique_ptr<VGraphic> graphic;
    std::unique_ptr<VLayerWidget> panel;
};

#endif // LAYERWIDGETTEST_H
