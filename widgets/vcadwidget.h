#ifndef VCADWIDGET_H
#define VCADWIDGET_H

#include "widgets/vwidget.h"

#include <QPointer>

class VShell;
class VGraphic;

// The frame that shows one drawing: the drawing's view, with room for a layer panel at its
// right and a file information panel at its bottom. In print preview the drawing's area
// takes the paper's shape.
class VCadWidget : public VWidget
{
    Q_OBJECT

public:
    VCadWidget(bool layersEditable, VShell *mainWindow, QWidget *parent = nullptr,
               const QString &name = QString(), Qt::WindowFlags flags = {});
    ~VCadWidget() override;

    // Attaches a drawing (null detaches). The drawing is neither reparented nor shown here.
    // When the drawing shown before was the active one, the new one becomes active instead.
    void setGraphic(VGraphic *graphic);
    VGraphic *graphic() const { return m_graphic; }
    // The attached drawing's name; a null string without a drawing.
    QString graphicName() const;
    bool layersEditable() const { return m_layersEditable; }

    // The side panels: the layer list at the right, the file information at the bottom.
    // The widget tree owns them; each may be null.
    void setSidePanels(QWidget *layerPanel, QWidget *infoPanel);
    QWidget *layerPanel() const { return m_layerPanel; }
    QWidget *infoPanel() const { return m_infoPanel; }

    // Lays out the drawing and the visible side panels (nothing without a drawing).
    void resizeChildren();
    // The drawing's area in a free area of the given size: the paper's shape, centred, in
    // print preview with a valid paper size; with 50 pixels left free at both sides without
    // one; else the whole area.
    static QRect graphicArea(int width, int height, bool printPreview, int paperWidth,
                             int paperHeight);

    void setVisible(bool visible) override;

    bool printPreview = false;

protected:
    void resizeEvent(QResizeEvent *event) override;
    // A side panel that wants another size (the layer list for a longer name) is laid out anew.
    bool event(QEvent *event) override;

private:
    // Hands the drawing to the information panel, which then follows its every change.
    void attachInfoPanel();
    void attachLayerPanel();

    VShell *m_mainWindow;
    const bool m_layersEditable;
    QPointer<VGraphic> m_graphic;
    QPointer<QWidget> m_layerPanel;
    QPointer<QWidget> m_infoPanel;
};

#endif // VCADWIDGET_H
