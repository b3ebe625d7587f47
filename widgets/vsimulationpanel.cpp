/*
 * Controls a drawing's simulation from a strip of tool buttons and a speed slider. Start and
 * smooth run a simulation of the attached drawing. The four view toggles set its display flags and
 * redraw it, and the info and layer toggles show or hide panels through the shell. setGraphic
 * moves the slider's connection to the new drawing and copies its delay and flags into the
 * controls. resizeEvent places every child by hand: buttons and separators from the left, and the
 * slider in the space left over.
 */
#include "widgets/vsimulationpanel.h"

#include "core/vgraphic.h"
#include "core/vini.h"
#include "core/vshell.h"

#include <QIcon>
#include <QResizeEvent>
#include <QSlider>
#include <QToolButton>

namespace {

// Language texts of the tool tips.
constexpr int TextStart = 205;
constexpr int TextSmooth = 206;
constexpr int TextRapid = 208;
constexpr int TextDetails = 209;
constexpr int TextBroken = 210;
constexpr int TextInfo = 211;
constexpr int TextLayer = 213;
constexpr int TextSpeed = 214;
constexpr int TextGrid = 419;

// The slider: 1000 at the right end means no delay between the simulation's steps.
constexpr int SpeedMaximum = 1000;
constexpr int SpeedPageStep = 100;

// A toggle that is on is filled with the mid colour and looks pressed in, whatever the
// application's style.
const char *const ToggleLook
    = "QToolButton:checked { background: palette(mid); border: 1px inset palette(dark); }";

} // namespace

VSimulationPanel::VSimulationPanel(QWidget *parent, const QString &name, Qt::WindowFlags flags)
    : VWidget(parent, name, flags, false)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);

    m_start = makeButton("start", ":/resources/simstart.xpm", TextStart, false);
    connect(m_start, &QToolButton::clicked, this, &VSimulationPanel::start);
    m_smooth = makeButton("smooth", ":/resources/simsmooth.xpm", TextSmooth, false);
    connect(m_smooth, &QToolButton::clicked, this, &VSimulationPanel::smooth);
    m_separator1 = makeSeparator("sep1");
    m_rapid = makeButton("rapidmove", ":/resources/simrapid.xpm", TextRapid, true);
    connect(m_rapid, &QToolButton::toggled, this, &VSimulationPanel::rapid);
    m_details = makeButton("details", ":/resources/simdetails.xpm", TextDetails, true);
    connect(m_details, &QToolButton::toggled, this, &VSimulationPanel::details);
    m_broken = makeButton("broken", ":/resources/simbroken.xpm", TextBroken, true);
    connect(m_broken, &QToolButton::toggled, this, &VSimulationPanel::broken);
    m_grid = makeButton("grid", ":/resources/simgrid.xpm", TextGrid, true);
    connect(m_grid, &QToolButton::toggled, this, &VSimulationPanel::grid);
    m_separator2 = makeSeparator("sep2");
    m_info = makeButton("info", ":/resources/siminfo.xpm", TextInfo, true);
    connect(m_info, &QToolButton::toggled, this, &VSimulationPanel::info);
    m_layer = makeButton("layer", ":/resources/simlayer.xpm", TextLayer, true);
    connect(m_layer, &QToolButton::toggled, this, &VSimulationPanel::layerList);
    m_separator3 = makeSeparator("sep3");

    m_speed = new QSlider(Qt::Horizontal, this);
    m_speed->setObjectName(QStringLiteral("sspeed"));
    m_speed->setRange(0, SpeedMaximum);
    m_speed->setPageStep(SpeedPageStep);
    m_speed->setValue(SpeedMaximum);
    m_speed->setTickPosition(QSlider::TicksBelow);
    m_speed->setTickInterval(SpeedPageStep);
    m_speed->setToolTip(VIni::instance()->getText(TextSpeed));
}

VSimulationPanel::~VSimulationPanel() = default;

QToolButton *VSimulationPanel::makeButton(const char *name, const char *picture, int tipText,
                                          bool toggle)
{
    auto *button = new QToolButton(this);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(QLatin1String(picture)));
    button->setToolTip(VIni::instance()->getText(tipText));
    button->setCheckable(toggle);
    // With auto-raise off, every button's frame stays drawn, not only while the mouse is over it.
    button->setAutoRaise(false);
    // Only checkable buttons take the style sheet; start and smooth stay plain buttons.
    if (toggle)
        button->setStyleSheet(QLatin1String(ToggleLook));
    return button;
}

QFrame *VSimulationPanel::makeSeparator(const char *name)
{
    auto *separator = new QFrame(this);
    separator->setObjectName(QLatin1String(name));
    separator->setFrameStyle(QFrame::VLine | QFrame::Sunken);
    return separator;
}

void VSimulationPanel::setGraphic(VGraphic *newGraphic)
{
    // Only the slider's link to the old drawing is cut. The buttons call this panel's slots, which
    // read m_graphic when pressed.
    if (m_graphic)
        disconnect(m_speed, nullptr, m_graphic, nullptr);
    m_graphic = newGraphic;
    // With no drawing attached, the buttons keep their last states.
    if (!m_graphic)
        return;
    // The toggles take the drawing's switches; their slots see the permission cleared and
    // leave the drawing as it is drawn.
    m_graphic->autoRepaint = false;
    // The slider is connected before its value is set, so a changed slider hands the drawing's own
    // delay back through setDelay.
    connect(m_speed, &QSlider::valueChanged, m_graphic.data(), &VGraphic::setDelay);
    m_speed->setValue(m_graphic->delayValue);
    m_rapid->setChecked(m_graphic->hasFlags(VGraphic::ShowRapid));
    m_details->setChecked(m_graphic->hasFlags(VGraphic::ShowDetails));
    m_broken->setChecked(m_graphic->hasFlags(VGraphic::ShowBroken));
    m_grid->setChecked(m_graphic->hasFlags(VGraphic::ShowGrid));
    m_graphic->autoRepaint = true;
}

void VSimulationPanel::start()
{
    // One simulation at a time: another one would walk its list inside the first one's run.
    if (m_graphic && !VShell::instance()->simulationRunning())
        m_graphic->simulate();
}

void VSimulationPanel::smooth()
{
    if (m_graphic && !VShell::instance()->simulationRunning())
        m_graphic->simulateSmooth();
}

void VSimulationPanel::pointing()
{
    // Unlike switchView, this redraws without looking at simulating or autoRepaint.
    if (m_graphic)
        m_graphic->renderCanvas();
}

void VSimulationPanel::switchView(quint32 flag, bool on)
{
    if (!m_graphic)
        return;
    m_graphic->setFlags(flag, on);
    // There is no redraw during a simulation or while setGraphic copies the flags; the flag is set
    // all the same.
    if (!m_graphic->simulating && m_graphic->autoRepaint)
        m_graphic->renderCanvas();
}

void VSimulationPanel::rapid(bool on)
{
    switchView(VGraphic::ShowRapid, on);
}

void VSimulationPanel::details(bool on)
{
    switchView(VGraphic::ShowDetails, on);
}

void VSimulationPanel::broken(bool on)
{
    switchView(VGraphic::ShowBroken, on);
}

void VSimulationPanel::grid(bool on)
{
    switchView(VGraphic::ShowGrid, on);
}

void VSimulationPanel::info(bool on)
{
    VShell::instance()->showInfoPanels(on);
}

void VSimulationPanel::edit(bool on)
{
    Q_UNUSED(on); // the strip has no edit button
}

void VSimulationPanel::layerList(bool on)
{
    VShell::instance()->showLayerPanels(on);
}

void VSimulationPanel::resizeEvent(QResizeEvent *event)
{
    VWidget::resizeEvent(event);
    // Example: the eight buttons take ButtonSize each and the three separators SeparatorWidth
    // each, so x ends at Margin + 8 × ButtonSize + 3 × SeparatorWidth.
    int x = Margin;
    for (QWidget *member : std::initializer_list<QWidget *> {
             m_start, m_smooth, m_separator1, m_rapid, m_details, m_broken, m_grid, m_separator2,
             m_info, m_layer, m_separator3 }) {
        const bool separator = member == m_separator1 || member == m_separator2
            || member == m_separator3;
        const int width = separator ? SeparatorWidth : ButtonSize;
        member->setGeometry(x, Margin, width, ButtonSize);
        x += width;
    }
    // The slider starts 4 pixels past the last separator and ends 6 pixels short of the right
    // edge: (x + 4) + (width() − x − 10) = width() − 6.
    m_speed->setGeometry(x + 4, 3, width() - x - 10, 19);
}
