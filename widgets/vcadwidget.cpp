/*
 * Lays out one drawing's frame. The drawing's view takes the space left by an optional information
 * panel along the bottom and an optional layer panel at the right, and takes the paper's shape in
 * print preview. Attaching a drawing or panels unwires the old drawing from the panels and hands
 * the new one to them. A resize, a layout request or a new set of panels runs the layout again.
 * Panels and drawing are held by guarded pointers, so a deleted one reads as null.
 */
#include "widgets/vcadwidget.h"

#include "core/vgraphic.h"
#include "core/vshell.h"
#include "widgets/vinfowidget.h"
#include "widgets/vlayerwidget.h"

#include <QPalette>

#include <algorithm>

namespace {

// Height of the file information panel at the bottom, unless its rows need more.
constexpr int InfoPanelHeight = 110;

} // namespace

VCadWidget::VCadWidget(bool layersEditable, VShell *mainWindow, QWidget *parent,
                       const QString &name, Qt::WindowFlags flags)
    : VWidget(parent, name, flags, false)
    , m_mainWindow(mainWindow)
    , m_layersEditable(layersEditable)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(128, 128, 128));
    setPalette(pal);
    setAutoFillBackground(true);
}

VCadWidget::~VCadWidget() = default;

void VCadWidget::setGraphic(VGraphic *graphic)
{
    bool wasActive = false;
    // Nothing is unwired when the same drawing is attached again; reattaching it adds no second
    // info connection, since that connection is unique.
    if (m_graphic && m_graphic != graphic) {
        // Whatever the panels were wired to on the old drawing goes with it.
        for (QWidget *panel : { m_layerPanel.data(), m_infoPanel.data() }) {
            if (panel) {
                QObject::disconnect(m_graphic, nullptr, panel, nullptr);
                QObject::disconnect(panel, nullptr, m_graphic, nullptr);
            }
        }
        if (m_graphic->active) {
            // Cleared without a signal: the new drawing takes the place at once below.
            m_graphic->active = false;
            wasActive = true;
        }
    }
    m_graphic = graphic;
    attachInfoPanel();
    attachLayerPanel();
    // Detaching with null leaves no drawing active, because the old one has already been cleared
    // above.
    if (wasActive && graphic && m_mainWindow)
        m_mainWindow->setActiveGraphic(graphic);
}

QString VCadWidget::graphicName() const
{
    return m_graphic ? m_graphic->fileName : QString();
}

void VCadWidget::setSidePanels(QWidget *layerPanel, QWidget *infoPanel)
{
    // Only a replaced info panel is unwired here; a layer panel is just handed the drawing below.
    if (m_graphic && m_infoPanel && m_infoPanel != infoPanel)
        QObject::disconnect(m_graphic, nullptr, m_infoPanel, nullptr);
    m_layerPanel = layerPanel;
    m_infoPanel = infoPanel;
    attachInfoPanel();
    attachLayerPanel();
    resizeChildren();
}

void VCadWidget::attachLayerPanel()
{
    // The layer panel wires itself to the drawing it lists.
    if (auto *layers = qobject_cast<VLayerWidget *>(m_layerPanel.data()))
        layers->setGraphic(m_graphic);
}

void VCadWidget::attachInfoPanel()
{
    auto *info = qobject_cast<VInfoWidget *>(m_infoPanel.data());
    if (!info)
        return;
    info->setGraphic(m_graphic);
    // UniqueConnection keeps the repeated attaching from setGraphic and setSidePanels from adding
    // a second connection.
    if (m_graphic)
        QObject::connect(m_graphic, &VGraphic::graphicChanged, info,
                         qOverload<>(&VInfoWidget::updateInfo), Qt::UniqueConnection);
}

void VCadWidget::setVisible(bool visible)
{
    VWidget::setVisible(visible);
    // Since setGraphic never shows the drawing, showing the frame is what shows it.
    if (visible && m_graphic)
        m_graphic->show();
}

bool VCadWidget::event(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest)
        resizeChildren();
    return VWidget::event(event);
}

void VCadWidget::resizeEvent(QResizeEvent *event)
{
    VWidget::resizeEvent(event);
    resizeChildren();
}

QRect VCadWidget::graphicArea(int width, int height, bool printPreview, int paperWidth,
                              int paperHeight)
{
    if (!printPreview)
        return QRect(0, 0, width, height);
    // Without a paper size, an area 800 wide gives x 50 and width 700 at full height.
    if (paperWidth <= 0 || paperHeight <= 0)
        return QRect(50, 0, width - 100, height);
    // Single precision, each result truncated toward zero.
    const float scale
        = std::min(float(width) / float(paperWidth), float(height) / float(paperHeight));
    const float w = float(paperWidth) * scale;
    const float h = float(paperHeight) * scale;
    return QRect(int((float(width) - w) * 0.5f), int((float(height) - h) * 0.5f), int(w), int(h));
}

void VCadWidget::resizeChildren()
{
    if (!m_graphic)
        return;
    const int w = width();
    const int h = height();
    int freeWidth = w;
    int freeHeight = h;
    // Updates stay off while the panels and the drawing move, so the drawing is not painted at an
    // in-between geometry.
    m_graphic->setUpdatesEnabled(false);
    if (m_infoPanel && m_infoPanel->isVisibleTo(this)) {
        // The info panel spans the full width at the bottom, and the layer panel then fills the
        // height above it. isVisibleTo lets the layout run before the frame itself is shown.
        const int infoHeight = std::max(InfoPanelHeight, m_infoPanel->sizeHint().height());
        m_infoPanel->setGeometry(0, h - infoHeight, w, infoHeight);
        freeHeight = h - infoHeight;
    }
    if (m_layerPanel && m_layerPanel->isVisibleTo(this)) {
        const int layerWidth = m_layerPanel->sizeHint().width();
        m_layerPanel->setGeometry(w - layerWidth, 0, layerWidth, freeHeight);
        freeWidth = w - layerWidth;
    }
    const QSize paper = m_mainWindow ? m_mainWindow->paperSize() : QSize();
    const int paperWidth = paper.isValid() ? paper.width() : 0;
    const int paperHeight = paper.isValid() ? paper.height() : 0;
    const QRect area = graphicArea(freeWidth, freeHeight, printPreview, paperWidth, paperHeight);
    // A new size renders the canvas anew by itself; the same size is rendered here.
    // The preview shows the grid of the printed page, shrunk into the view.
    const QSizeF paperMM = m_mainWindow ? m_mainWindow->paperSizeMM() : QSizeF();
    // Outside preview or without a paper width the value is zero; a 400 pixel wide area on 200 mm
    // paper gives 2.
    m_graphic->pagePixelsPerMM = printPreview && paperWidth > 0 && paperMM.width() > 0.1
        ? double(area.width()) / paperMM.width()
        : 0.0;
    const bool sameSize = area.size() == m_graphic->size();
    m_graphic->setGeometry(area);
    m_graphic->setUpdatesEnabled(true);
    if (sameSize)
        m_graphic->renderCanvas();
    else
        m_graphic->update();
}
