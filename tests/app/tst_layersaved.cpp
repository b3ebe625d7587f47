// What the layer panel did, undo included, is what File > Save writes and File > Open reads
// back: layers apart in name stay apart with their visibility and elements, and an open adds
// no layer the file does not name.
#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/vlayer.h"
#include "menuwindowtest.h"
#include "modalscript.h"
#include "widgets/vcadwidget.h"
#include "widgets/vlayerwidget.h"

#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

#include <algorithm>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Two lines on layer "parts" at (at, at), and the layers "parts" and "spare" (empty).
QByteArray twoLines(double at)
{
    const QByteArray a = QByteArray::number(at, 'f', 3);
    const QByteArray b = QByteArray::number(at + 50, 'f', 3);
    return "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n2\n"
           "  0\nLAYER\n  2\nparts\n 70\n0\n 62\n7\n  0\nLAYER\n  2\nspare\n 70\n0\n 62\n7\n"
           "  0\nENDTAB\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n"
           "  0\nLINE\n  8\nparts\n 10\n"
        + a + "\n 20\n" + a + "\n 11\n" + b + "\n 21\n" + a + "\n  0\nLINE\n  8\nparts\n 10\n" + b
        + "\n 20\n" + a + "\n 11\n" + b + "\n 21\n" + b + "\n  0\nENDSEC\n  0\nEOF\n";
}

class LayerSavedTest : public MenuWindowTest
{
protected:
    VLayerWidget *panel() const
    {
        return qobject_cast<VLayerWidget *>(win->documentPanel()->layerPanel());
    }
    void click(const char *button) const
    {
        auto *tool = panel()->findChild<QToolButton *>(QLatin1String(button));
        ASSERT_NE(tool, nullptr) << button;
        tool->click();
    }
    // The button clicked, its dialog answered: a typed name, or yes.
    void clickAnswering(const char *button, const QString &typed) const
    {
        runWithModals([&] { click(button); }, { [typed](QWidget *window) {
                          if (auto *edit = window->findChild<QLineEdit *>())
                              edit->setText(typed);
                          if (auto *dialog = qobject_cast<QDialog *>(window))
                              dialog->accept();
                      } });
    }
    // Every used layer as "name shown|hidden, live elements", in name order, as the panel
    // lists them and a CAM run takes them.
    QStringList layers() const
    {
        const VGraphic *graphic = win->currentGraphic();
        QStringList lines;
        for (const VLayer *layer : std::as_const(graphic->layers)) {
            if (layer->hasFlags(VLayer::USED))
                lines << QStringLiteral("%1 %2, %3")
                             .arg(layer->name,
                                  layer->hasFlags(VLayer::VISIBLE) ? QStringLiteral("shown")
                                                                   : QStringLiteral("hidden"))
                             .arg(graphic->countLayerElements(layer->number));
        }
        std::sort(lines.begin(), lines.end());
        return lines;
    }
    // The names of the panel's rows.
    QStringList rows() const
    {
        QStringList names;
        for (int i = 0; i < panel()->list()->count(); ++i)
            names << panel()->list()->item(i)->text();
        return names;
    }
};

// A hidden layer removed, made again and the removal undone: the layer that comes back takes
// a free name, so that the panel lists both and the saved file keeps them apart, the lines
// on the hidden one.
TEST_F(LayerSavedTest, UndoneRemovalOfAHiddenLayerIsSavedApart)
{
    for (const double at : { 0.0, 25000.0 }) {
        SCOPED_TRACE(at);
        const QString path = tempPath(QStringLiteral("parts%1.dxf").arg(at));
        ASSERT_TRUE(writeFile(path, twoLines(at)));
        ASSERT_TRUE(win->fileOpen(path));
        ASSERT_EQ(panel()->graphic(), win->currentGraphic());
        panel()->selectLayer(QStringLiteral("parts"));
        panel()->switchLayer(panel()->list()->currentRow());
        clickAnswering("removelayer", QString());
        ASSERT_EQ(win->currentGraphic()->getLayerNumber(QStringLiteral("parts")), 0);
        clickAnswering("addlayer", QStringLiteral("parts"));
        win->undo();

        const QStringList before = layers();
        EXPECT_TRUE(before.contains(QStringLiteral("parts (2) hidden, 2"))) << qPrintable(before.join(u'|'));
        EXPECT_TRUE(before.contains(QStringLiteral("parts shown, 0"))) << qPrintable(before.join(u'|'));
        EXPECT_EQ(rows().size(), before.size());
        const QString saved = tempPath(QStringLiteral("saved%1.dxf").arg(at));
        ASSERT_TRUE(win->fileSave(saved));
        ASSERT_TRUE(win->fileOpen(saved));
        EXPECT_EQ(layers().join(u'|').toStdString(), before.join(u'|').toStdString());
        win->fileNew();
    }
}

// Opened, saved and opened again, round after round, a drawing keeps the layers its file
// names: the reader adds no empty "default" of its own.
TEST_F(LayerSavedTest, ReopenAddsNoLayer)
{
    for (const double at : { 0.0, 25000.0 }) {
        SCOPED_TRACE(at);
        const QString path = tempPath(QStringLiteral("round%1.dxf").arg(at));
        ASSERT_TRUE(writeFile(path, twoLines(at)));
        ASSERT_TRUE(win->fileOpen(path));
        const QStringList read
            = { QStringLiteral("parts shown, 2"), QStringLiteral("spare shown, 0") };
        EXPECT_EQ(layers().join(u'|').toStdString(), read.join(u'|').toStdString());
        for (int round = 1; round <= 3; ++round) {
            SCOPED_TRACE(round);
            const QString saved = tempPath(QStringLiteral("round%1-%2.dxf").arg(at).arg(round));
            ASSERT_TRUE(win->fileSave(saved));
            ASSERT_TRUE(win->fileOpen(saved));
            EXPECT_EQ(layers().join(u'|').toStdString(), read.join(u'|').toStdString());
            EXPECT_EQ(rows().join(u'|').toStdString(), "parts|spare");
        }
        // A line drawn with no current layer still finds one.
        VGraphic *graphic = win->currentGraphic();
        graphic->currentLayer = 0;
        graphic->addLine(at, at, at + 5, at, 0, true);
        EXPECT_FALSE(graphic->getLayerName(graphic->elements.last()->layer).isEmpty());
        win->fileNew();
    }
}

} // namespace
