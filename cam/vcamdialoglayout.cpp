// The CAM dialog's geometry: where its widgets stand at a size, and the smallest size at which
// every description, value, button and group shows whole.
#include "cam/vcamdialog.h"

#include "cam/vcombobox.h"
#include "core/vini.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMoveEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr int MinimumWidth = 655;
constexpr int MinimumHeight = 430;
constexpr int ButtonWidth = 80;
constexpr int ButtonHeight = 22;
// Top of the generator and layer combos, their height, top of the parameter groups.
constexpr int ComboTop = 13;
constexpr int ComboHeight = 24;
constexpr int AreaTop = 50;
// Inside an option group: below the title line, between two buttons, below the last one.
constexpr int GroupTitleGap = 2;
constexpr int ButtonGap = 0;
constexpr int GroupBottomGap = 4;
// Steps in which the minimum size grows until everything fits, and the most steps taken.
constexpr int GrowthStep = 4;
constexpr int MaxGrowthSteps = 1000;

// The room a group box's frame and title take from its width, beside the title's text.
constexpr int GroupTitleMargin = 20;

// The measures of the layout at one size of the dialog.
struct Measures
{
    int m; // margin
    int c; // column width
    int panel; // height of the parameter groups
    int u; // unit of the option groups
};

Measures measuresAt(int w, int h)
{
    Measures s;
    s.m = std::min(w / 61, h / 42);
    s.c = (w - 4 * s.m) / 3;
    s.panel = h - AreaTop - (2 * s.m + ButtonHeight);
    s.u = (h - (2 * s.m + ButtonHeight) - 5 * s.m) / 17;
    return s;
}

bool titleFits(const QGroupBox *group, int width)
{
    return group->fontMetrics().horizontalAdvance(group->title()) + GroupTitleMargin <= width;
}

// Below a group's top edge, room for its title line.
int titleHeight(const QGroupBox *group)
{
    return group->fontMetrics().height() + GroupTitleGap;
}

} // namespace

void VCamDialog::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    VIni::instance()->camDialogWindowX = x();
    VIni::instance()->camDialogWindowY = y();
}

void VCamDialog::layOutColumn(QLabel *label, VComboBox *combo, const Area &area, int left, int m,
                              int c, int panel)
{
    const int labelWidth = label->sizeHint().width();
    label->setGeometry(left + 5, ComboTop, labelWidth, ComboHeight);
    combo->setGeometry(left + 5 + labelWidth + m, ComboTop, c - labelWidth - m - 5, ComboHeight);
    area.group->setGeometry(left, AreaTop, c, panel);
    // The rows start below the group's title.
    const int top = std::max(2 * m, titleHeight(area.group) + 2);
    area.scroll->setGeometry(left + 2, AreaTop + top, c - 4, panel - top - 2);
    area.inner->setGeometry(
        0, 0, area.scroll->width() - area.scroll->verticalScrollBar()->sizeHint().width(), 80);
}

int VCamDialog::buttonWidth() const
{
    int width = ButtonWidth;
    for (const QPushButton *b : { m_ok, m_cancel, m_help })
        width = std::max(width, b->sizeHint().width());
    return width;
}

int VCamDialog::optionStep(int u) const
{
    // The buttons of a group stand one below the other, at least their own height apart.
    int step = u;
    for (const auto &[group, buttons] : optionGroups()) {
        for (const QAbstractButton *b : buttons)
            step = std::max(step, b->sizeHint().height() + ButtonGap);
    }
    return step;
}

std::array<VCamDialog::OptionGroup, 3> VCamDialog::optionGroups() const
{
    return { { { m_optimizationGroup, { m_optimization, m_contourCenter } },
               { m_sortingGroup, { m_sorting.begin(), m_sorting.end() } },
               { m_directionGroup, { m_direction.begin(), m_direction.end() } } } };
}

bool VCamDialog::widthFits(int w, int h) const
{
    const Measures s = measuresAt(w, h);
    const int c = s.c;
    // The generator's and the layer's name beside their labels.
    for (const auto &[label, combo] :
         { std::pair { m_machineLabel, m_machine }, std::pair { m_layerLabel, m_layer } }) {
        if (label->sizeHint().width() + s.m + 5 + combo->widthForItems() > c)
            return false;
    }
    // Every description and value of the rows.
    for (const auto &[area, rows] : { std::pair { &m_parameters, m_parameterCount },
                                      std::pair { &m_layerParameters, m_layerParameterCount } }) {
        if (!titleFits(area->group, c))
            return false;
        const RowPlaces places = rowPlaces(*area, rows, c);
        if (places.left - 20 < places.labelNeeded || places.field < places.fieldNeeded)
            return false;
    }
    // The option groups and their buttons.
    for (const auto &[group, buttons] : optionGroups()) {
        if (!titleFits(group, c))
            return false;
        for (const QAbstractButton *b : buttons) {
            if (b->sizeHint().width() > c - 2 * s.m)
                return false;
        }
    }
    // OK, Cancel and Help in a row at the right.
    return titleFits(m_pointingGroup, c) && 3 * buttonWidth() + 2 * s.m <= w;
}

bool VCamDialog::heightFits(int w, int h) const
{
    // The option groups one below the other, and room for the pointing group's title below
    // them.
    const Measures s = measuresAt(w, h);
    const int step = optionStep(s.u);
    int top = s.m;
    for (const auto &[group, buttons] : optionGroups())
        top += titleHeight(group) + int(buttons.size()) * step + GroupBottomGap + s.m;
    return AreaTop + s.panel - top >= titleHeight(m_pointingGroup) + GroupBottomGap;
}

bool VCamDialog::fitsAt(int w, int h) const
{
    return widthFits(w, h) && heightFits(w, h);
}

void VCamDialog::updateMinimumSize()
{
    int w = MinimumWidth;
    int h = MinimumHeight;
    // A wider dialog has wider columns; a taller one more room below the option groups (its
    // margins grow with both).
    for (int i = 0; i < MaxGrowthSteps && !fitsAt(w, h); ++i) {
        if (!widthFits(w, h))
            w += GrowthStep;
        else
            h += GrowthStep;
    }
    // Never more than the screen holds.
    if (const QScreen *s = screen()) {
        const QSize room = s->availableGeometry().size();
        w = std::min(w, std::max(MinimumWidth, room.width()));
        h = std::min(h, std::max(MinimumHeight, room.height()));
    }
    setMinimumSize(w, h);
    if (!m_sized)
        resize(w, h);
    else if (width() < w || height() < h)
        resize(std::max(width(), w), std::max(height(), h));
}

void VCamDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    const int w = width();
    const int h = height();
    VIni::instance()->camDialogWindowWidth = w;
    VIni::instance()->camDialogWindowHeight = h;

    const Measures s = measuresAt(w, h);
    const int m = s.m;
    const int c = s.c;
    const int panel = s.panel;

    const int buttonTop = h - m - ButtonHeight;
    const int bw = buttonWidth();
    m_ok->setGeometry(w - m - 3 * bw, buttonTop, bw, ButtonHeight);
    m_cancel->setGeometry(w - m - 2 * bw, buttonTop, bw, ButtonHeight);
    m_help->setGeometry(w - m - bw, buttonTop, bw, ButtonHeight);

    layOutColumn(m_machineLabel, m_machine, m_parameters, m, m, c, panel);
    placeRows(m_parameters, m_parameterCount, c);
    adjustSizeOfParameterWidget();
    layOutColumn(m_layerLabel, m_layer, m_layerParameters, 2 * m + c, m, c, panel);
    placeRows(m_layerParameters, m_layerParameterCount, c);
    adjustSizeOfLayerParameterWidget();

    // The buttons of a group stand one below the other under its title, and the group ends
    // below its last button: none is cut at the bottom.
    const int left = 3 * m + 2 * c;
    const int step = optionStep(s.u);
    int top = m;
    for (const auto &[group, buttons] : optionGroups()) {
        const int title = titleHeight(group);
        const int n = int(buttons.size());
        for (int i = 0; i < n; ++i) {
            QAbstractButton *b = buttons[size_t(i)];
            b->setGeometry(m, title + i * step, std::min(b->sizeHint().width(), c - 2 * m),
                           b->sizeHint().height());
        }
        const int height = title + n * step + GroupBottomGap;
        group->setGeometry(left, top, c, height);
        top += height + m;
    }
    m_pointingGroup->setGeometry(left, top, c, std::max(0, AreaTop + panel - top));
}
