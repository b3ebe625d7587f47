#ifndef VSIMULATIONPANEL_H
#define VSIMULATIONPANEL_H

#include "widgets/vwidget.h"

#include <QPointer>

class QFrame;
class QSlider;
class QToolButton;
class VGraphic;

// The strip below the document area that drives the tool-path simulation and the display
// switches of the active drawing: simulate step by step or smoothly; show rapid moves,
// details, broken contours and the grid; show the file information and layer panels of both
// document panels; and the simulation speed.
class VSimulationPanel : public VWidget
{
    Q_OBJECT

public:
    explicit VSimulationPanel(QWidget *parent = nullptr, const QString &name = QString(),
                              Qt::WindowFlags flags = {});
    ~VSimulationPanel() override;

    // Attaches the drawing the panel works on (null detaches): the slider takes its delay and
    // drives it from now on, the display toggles take its switches without repainting it.
    void setGraphic(VGraphic *graphic);
    VGraphic *graphic() const { return m_graphic; }

    // Button size, separator width and the strip's margin.
    static constexpr int ButtonSize = 22;
    static constexpr int SeparatorWidth = 6;
    static constexpr int Margin = 2;

public slots:
    void start();
    void smooth();
    void pointing();
    void rapid(bool on);
    void details(bool on);
    void broken(bool on);
    void grid(bool on);
    void info(bool on);
    void edit(bool on);
    void layerList(bool on);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QToolButton *makeButton(const char *name, const char *picture, int tipText, bool toggle);
    QFrame *makeSeparator(const char *name);
    // Sets or clears a view switch of the drawing and repaints it unless the repaint
    // permission is cleared or a simulation draws it anyway.
    void switchView(quint32 flag, bool on);

    QPointer<VGraphic> m_graphic;
    QToolButton *m_start = nullptr;
    QToolButton *m_smooth = nullptr;
    QFrame *m_separator1 = nullptr;
    QToolButton *m_rapid = nullptr;
    QToolButton *m_details = nullptr;
    QToolButton *m_broken = nullptr;
    QToolButton *m_grid = nullptr;
    QFrame *m_separator2 = nullptr;
    QToolButton *m_info = nullptr;
    QToolButton *m_layer = nullptr;
    QFrame *m_separator3 = nullptr;
    QSlider *m_speed = nullptr;
};

#endif // VSIMULATIONPANEL_H
