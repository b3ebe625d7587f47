#ifndef VLAYERWIDGET_H
#define VLAYERWIDGET_H

#include "widgets/vwidget.h"

#include <QPixmap>
#include <QPointer>

class QListWidget;
class QToolButton;
class VGraphic;

// The layer list at the right edge of a document panel: the drawing's used layers in name
// order, each with a picture that tells whether it is shown. A double click (or Return)
// shows or hides a layer, a click makes it current; the buttons show or hide all layers and,
// in the panel of the current document, add, remove and rename layers and remove the empty
// ones. A double click leaves the current layer as it was before it.
class VLayerWidget : public VWidget
{
    Q_OBJECT

public:
    explicit VLayerWidget(bool layersEditable, QWidget *parent = nullptr,
                          const QString &name = QString(), Qt::WindowFlags flags = {});
    ~VLayerWidget() override;

    // Attaches the drawing (null detaches) and lists its layers.
    void setGraphic(VGraphic *graphic);
    VGraphic *graphic() const { return m_graphic; }
    QListWidget *list() const;

    QSize sizeHint() const override;

    // Button size and the strip of buttons at the right.
    static constexpr int ButtonSize = 22;
    static constexpr int ButtonStrip = 25;
    // The panel's width: at least MinWidth, wider for long names; MaxWidth at most without a
    // parent, else a quarter of the parent's width.
    static constexpr int MinWidth = 100;
    static constexpr int MaxWidth = 300;

signals:
    // Asks the drawing to show or hide the named layer.
    void layerSwitched(const QString &name);
    // Asks the drawing to make the named layer current.
    void layerSelected(const QString &name);

public slots:
    // Lists the drawing's used layers anew, the drawing's current layer current.
    void updateLayerList();
    void switchLayer(int row);
    void selectLayer(int row);
    // Makes the row of that name current; the first row when none carries it.
    void selectLayer(const QString &name);
    void addLayer();
    void removeLayer();
    void renameLayer();
    void showLayers();
    void hideLayers();
    void showHideAllLayers(bool show);
    void removeEmptyLayers();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QToolButton *makeButton(const char *name, const char *picture, int tipText);
    // The current row's layer name; empty without a drawing, a list or a current row.
    QString currentName() const;
    // Whether a layer may take the name (ownName is the layer's own, empty for a new one);
    // says why not in the status panel.
    bool acceptsName(const QString &newName, const QString &ownName) const;
    // Whether the layer table may change now: not while the drawing is simulated.
    bool mayEdit() const;
    // Replaces the row's entry by one with the picture of the layer's visibility.
    void showRowState(int row, bool visible);
    // The whole drawing drawn anew.
    void repaintDrawing();

    class LayerList;

    QPointer<VGraphic> m_graphic;
    LayerList *m_list = nullptr;
    QPixmap m_visiblePicture;
    QPixmap m_hiddenPicture;
    QList<QToolButton *> m_buttons; // top to bottom
    QWidget *m_separator = nullptr;
};

#endif // VLAYERWIDGET_H
