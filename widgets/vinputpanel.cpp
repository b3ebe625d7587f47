/*
 * Builds the input panel from rows and radio-button groups stacked downward from m_top. Each add
 * call places its widgets at the current top, records a Part in m_parts and grows the panel's
 * height. The lock-button, line-edit and label lists grow together, one entry per row, so one row
 * number indexes all three. content() reads back the parts, texts, locks and checks, and
 * setContent() replays the parts through the same add calls; setGraphic() uses this to park one
 * drawing's rows on that drawing and bring them back. Edits and lock clicks reach the attached
 * drawing through valueChanged().
 */
#include "widgets/vinputpanel.h"

#include "core/veventcode.h"
#include "core/vgraphic.h"
#include "core/vini.h"
#include "core/vshell.h"
#include "core/vstring.h"
#include "widgets/vbuttongroup.h"
#include "widgets/vlabel.h"
#include "widgets/vlineedit.h"
#include "widgets/vradiobutton.h"

#include <QSignalBlocker>
#include <QStyle>
#include <QStyleFactory>
#include <QToolButton>
#include <QVariant>

namespace {

// Tooltip of the lock button.
constexpr int TextLock = 299;

// 8 x 13, rows from the top: shackle, then the body with a two-pixel keyhole.
const char *const ClosedLock[] = {
    "8 13 2 1", ". c None", "# c #000000", "........", "..####..", ".#....#.",
    ".#....#.", ".#....#.", ".#....#.",    "########", "########", "###..###",
    "###..###", "###..###", "########",    "########",
};
// The shackle one row higher and open on the right.
const char *const OpenLock[] = {
    "8 13 2 1", ". c None", "# c #000000", "..####..", ".#....#.", ".#....#.",
    ".#......", ".#......", ".#......",    "########", "########", "###..###",
    "###..###", "###..###", "########",    "########",
};

// The rows a drawing's command left in the panel while another drawing was attached.
constexpr char ContentProperty[] = "inputPanelContent";

// The flat look of the lock buttons; one style object for the whole program.
QStyle *lockStyle()
{
    // Created on the first call and reused by every later call; if the factory knows no such style
    // the pointer is null, which addLineEdit checks before using it.
    static QStyle *style = QStyleFactory::create(QStringLiteral("Windows"));
    return style;
}

} // namespace

VInputPanel::VInputPanel(QWidget *parent, const QString &name, Qt::WindowFlags flags)
    : VWidget(parent, name, flags, false)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    // It floats over the drawing: the drawing must not show through it.
    setAutoFillBackground(true);
    // Minimum and maximum are both PanelWidth, so the width is fixed, and the layout arithmetic in
    // the add calls takes width() to be that value.
    setMinimumWidth(PanelWidth);
    setMaximumWidth(PanelWidth);
    // Empty height: the top margin plus the bottom margin that adjustSize() adds, 2 + 2.
    resize(PanelWidth, 2 * Margin);
}

VInputPanel::~VInputPanel() = default;

QPixmap VInputPanel::closedLockPicture()
{
    // A new pixmap is built from the picture table on each call.
    return QPixmap(ClosedLock);
}

QPixmap VInputPanel::openLockPicture()
{
    return QPixmap(OpenLock);
}

void VInputPanel::reset()
{
    // The widget lists and m_parts are emptied together, so rowCount(), isEmpty() and the index
    // getters start from nothing, and the next row goes at the top margin again.
    qDeleteAll(m_lockButtons);
    m_lockButtons.clear();
    qDeleteAll(m_lineEdits);
    m_lineEdits.clear();
    qDeleteAll(m_labels);
    m_labels.clear();
    // The radio buttons are the panel's children, not the groups': delete them first.
    qDeleteAll(m_radioButtons);
    m_radioButtons.clear();
    qDeleteAll(m_groups);
    m_groups.clear();
    m_parts.clear();
    m_top = Margin;
}

void VInputPanel::setGraphic(VGraphic *graphic)
{
    // Attaching the same drawing again, or null while none is attached, changes nothing and keeps
    // the rows.
    if (graphic == m_graphic)
        return;
    // Rows filled while no drawing was attached go with the first one attached.
    const bool adopt = !m_graphic;
    if (m_graphic) {
        // The leaving drawing keeps a snapshot of the rows; an empty panel stores an invalid
        // variant, so nothing is restored for it later.
        m_graphic->setProperty(ContentProperty,
                               isEmpty() ? QVariant() : QVariant::fromValue(content()));
        // Without this, the leaving drawing's destruction would wipe the rows of the drawing
        // attached after it.
        disconnect(m_forget);
    }
    m_graphic = graphic;
    if (!graphic) {
        // Detaching drops the rows without keeping them anywhere, and the panel hides.
        reset();
        hide();
        return;
    }
    // The rows of a drawing that goes go with it.
    m_forget = connect(graphic, &QObject::destroyed, this, [this] {
        reset();
        hide();
    });
    const QVariant kept = graphic->property(ContentProperty);
    // The rows live in the panel again; the drawing keeps no second copy.
    graphic->setProperty(ContentProperty, QVariant());
    // Three cases: a kept snapshot rebuilds the panel; with none, the previous drawing's rows are
    // cleared; when no drawing was attached before, the rows already there are adopted as they
    // are.
    if (kept.isValid())
        setContent(kept.value<Content>());
    else if (!adopt)
        reset();
    // Only hides: a panel that still has rows keeps whatever shown or hidden state it had.
    if (isEmpty())
        hide();
}

VInputPanel::Content VInputPanel::content() const
{
    Content kept;
    // Values and lock states are indexed by row and checks by radio-button order across the
    // groups; the parts list carries the layout.
    kept.parts = m_parts;
    for (qsizetype row = 0; row < m_lineEdits.size(); ++row) {
        kept.values.append(m_lineEdits.at(row)->text());
        kept.locked.append(m_lockButtons.at(row)->isChecked());
    }
    for (const QRadioButton *button : m_radioButtons)
        kept.checked.append(button->isChecked());
    return kept;
}

void VInputPanel::setContent(const Content &kept)
{
    // The parts are replayed through the add calls, which append to m_parts again, so a radio part
    // is dropped if no group precedes it or its column count is not positive.
    reset();
    for (const Part &part : kept.parts) {
        switch (part.kind) {
        case Part::Row:
            addLineEdit(part.text, part.lockable);
            break;
        case Part::Group:
            addButtonGroup(part.text);
            break;
        case Part::Radio:
            addRadioButton(part.picture, part.text, part.column, part.columns);
            break;
        case Part::GroupEnd:
            arrangeRows();
            break;
        }
    }
    for (qsizetype row = 0; row < m_lineEdits.size(); ++row) {
        VLineEdit *edit = m_lineEdits.at(row);
        // Blocks textChanged so that restoring a value does not call valueChanged() and send the
        // drawing a mouse move.
        const QSignalBlocker quiet(edit);
        // value() gives an empty text or false when the snapshot has fewer entries than there are
        // rows.
        edit->setText(kept.values.value(row));
        m_lockButtons.at(row)->setChecked(kept.locked.value(row));
    }
    // setChecked() does not emit clicked, so the lock pictures are refreshed here instead.
    updateIcons();
    for (qsizetype index = 0; index < m_radioButtons.size(); ++index) {
        // Only true entries are applied; a button whose entry is false keeps its current state.
        if (kept.checked.value(index))
            m_radioButtons.at(index)->setChecked(true);
    }
    adjustSize();
}

void VInputPanel::addLineEdit(const QString &labelText, bool lockable)
{
    // Example with w = 120, m = 2, h = 17: the label stands at x = 4 with width 54, the edit at x
    // = 61 with width 37 when lockable (56 otherwise), and the lock button at x = 101.
    const int w = width();
    const int m = Margin;
    const int h = RowHeight;

    auto *label = new VLabel(labelText, this, QStringLiteral("lLabel"));
    label->setGeometry(2 * m, m_top, w / 2 - 3 * m, h);
    label->setAlignment(Qt::AlignRight);
    label->show();
    m_labels.append(label);

    auto *edit = new VLineEdit(this, QStringLiteral("eInput"));
    const int editWidth = lockable ? w / 2 - 2 * m - h - 2 : w / 2 - 2 * m;
    edit->setGeometry(w / 2 + m / 2, m_top, editWidth, h);
    edit->setMaxLength(MaxRowLength);
    connect(edit, &QLineEdit::textChanged, this, &VInputPanel::valueChanged);
    edit->show();
    m_lineEdits.append(edit);

    // A lock button is made for every row and hidden when the row is not lockable, so
    // m_lockButtons stays one entry per row for content() and lockButton().
    auto *lockButton = new QToolButton(this);
    lockButton->setObjectName(QStringLiteral("bLock"));
    if (lockable) {
        lockButton->setIcon(openLockPicture());
        lockButton->setGeometry(w - m - h, m_top, h, h);
        lockButton->setCheckable(true);
        if (QStyle *style = lockStyle())
            lockButton->setStyle(style);
        lockButton->setToolTip(VIni::instance()->getText(TextLock));
        // A lock click refreshes the pictures and calls valueChanged(), so the drawing recomputes
        // its preview with the new lock state.
        connect(lockButton, &QToolButton::clicked, this, [this] {
            updateIcons();
            valueChanged(QString());
        });
        lockButton->show();
    } else {
        lockButton->hide();
    }
    m_lockButtons.append(lockButton);
    m_parts.append({ Part::Row, labelText, lockable, {}, 0, 0 });

    // The next row goes 19 pixels lower: row height plus one margin.
    m_top += h + m;
    adjustSize();
}

void VInputPanel::addButtonGroup(const QString &title)
{
    const int m = Margin;
    auto *group = new VButtonGroup(title, this, QStringLiteral("buttongroup"));
    group->move(2 * m, m_top);
    // Width 111 in the 120-wide panel; the height stays 0 until arrangeRows() closes the group.
    group->resize(width() - 4 * m - 1, 0);
    group->show();
    m_groups.append(group);
    m_parts.append({ Part::Group, title, false, {}, 0, 0 });
    // Leaves room for the group's title above its first line of radio buttons.
    m_top += 8 * m;
    adjustSize();
}

void VInputPanel::addRadioButton(const QPixmap &picture, const QString &tip, int column,
                                 int columns)
{
    // Without a group there is nothing to add the button to, and a non-positive column count would
    // divide by zero below; nothing is recorded in either case.
    if (m_groups.isEmpty() || columns <= 0)
        return;
    const int m = Margin;
    // Example: columns = 3 gives (120 - 22) / 3 - 2 = 30, so the buttons stand at x = 14, 44 and
    // 74; a single column gives width 100.
    const int buttonWidth = (width() - (columns + 8) * m) / columns - 2;
    auto *button = new VRadioButton(this, QStringLiteral("rbut"));
    button->setGeometry(7 * m + column * buttonWidth, m_top, buttonWidth, RowHeight);
    button->setIcon(picture);
    button->setIconSize(picture.size());
    if (!tip.isEmpty())
        button->setToolTip(tip);
    // The group manages the button, but the button's parent is the panel.
    m_groups.last()->addButton(button);
    button->show();
    m_radioButtons.append(button);
    m_parts.append({ Part::Radio, tip, false, picture, column, columns });
    // Buttons on one line share the same top; only the last column moves m_top down to the next
    // line.
    if (column == columns - 1)
        m_top += RowHeight + m;
    adjustSize();
}

void VInputPanel::arrangeRows()
{
    if (m_groups.isEmpty())
        return;
    VButtonGroup *group = m_groups.last();
    // Example: a group begun at y, with its 16-pixel title space and one line of buttons, has
    // m_top = y + 35; adding 8 gives a frame height of 43.
    m_top += 4 * Margin;
    group->resize(group->width(), m_top - group->y());
    // The group frame lies under its buttons, which are the panel's children.
    group->lower();
    m_parts.append({ Part::GroupEnd, QString(), false, {}, 0, 0 });
    // Gap below the closed group before the next row.
    m_top += 2 * Margin;
    adjustSize();
}

void VInputPanel::setValue(int row, float value)
{
    // setText() is not blocked here, so a changed text reaches valueChanged() and the drawing
    // through textChanged.
    if (VLineEdit *edit = lineEdit(row))
        edit->setText(fieldText(value, MeasureDecimals));
}

float VInputPanel::getFloat(int row) const
{
    const VLineEdit *edit = lineEdit(row);
    return edit ? edit->getFloat() : 0.0f;
}

void VInputPanel::setRadioChecked(int index)
{
    if (QRadioButton *button = radioButton(index))
        button->setChecked(true);
}

int VInputPanel::isRadioChecked(int index) const
{
    const QRadioButton *button = radioButton(index);
    if (!button)
        return -1;
    // Three results: -1 for no such button, 1 for checked, 0 for unchecked.
    return button->isChecked() ? 1 : 0;
}

void VInputPanel::updateIcons()
{
    for (QToolButton *button : std::as_const(m_lockButtons))
        button->setIcon(button->isChecked() ? closedLockPicture() : openLockPicture());
}

void VInputPanel::valueChanged(const QString &)
{
    // The text is ignored: any change makes the drawing replay the mouse move to its command.
    if (m_graphic)
        VShell::sendEvent(m_graphic, VEventCode::MouseMoved);
}

void VInputPanel::lock(int) { }

void VInputPanel::adjustSize()
{
    // Example: one row gives m_top = 21, so the panel is 23 pixels high.
    m_height = m_top + Margin;
    resize(PanelWidth, m_height);
}

VLineEdit *VInputPanel::lineEdit(int row) const
{
    // Out-of-range rows give null, as in the other index getters below.
    return row >= 0 && row < m_lineEdits.size() ? m_lineEdits.at(row) : nullptr;
}

VLabel *VInputPanel::label(int row) const
{
    return row >= 0 && row < m_labels.size() ? m_labels.at(row) : nullptr;
}

QToolButton *VInputPanel::lockButton(int row) const
{
    return row >= 0 && row < m_lockButtons.size() ? m_lockButtons.at(row) : nullptr;
}

QRadioButton *VInputPanel::radioButton(int index) const
{
    return index >= 0 && index < m_radioButtons.size() ? m_radioButtons.at(index) : nullptr;
}

VButtonGroup *VInputPanel::buttonGroup(int index) const
{
    return index >= 0 && index < m_groups.size() ? m_groups.at(index) : nullptr;
}
