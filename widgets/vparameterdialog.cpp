/*
 * Builds a fixed-size modal dialog on a grid. The picture fills the left column from top to
 * bottom, each added row puts a label over two columns and a line edit in the last, and OK, Cancel
 * and help sit in the bottom row. Labels and edits are kept in two parallel lists, so a row's
 * index is its order of adding. Whole-number rows remember their range, and accept checks them in
 * that order, keeping the dialog open at the first refused one. The getters read the edits once
 * the dialog has closed.
 */
#include "widgets/vparameterdialog.h"

#include "core/vdecimal.h"
#include "core/vini.h"
#include "core/vstring.h"
#include "widgets/vlabel.h"
#include "widgets/vlineedit.h"
#include "widgets/vpushbutton.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QPixmap>

#include <algorithm>
#include <string_view>

namespace {

// Longest value text a float row is given.
constexpr int MaxValueLength = 255;
// The refusals of a typed whole number.
constexpr int TextNotAWholeNumber = 495;
constexpr int TextOutOfRange = 463;

// An optional sign and one digit or more.
bool isDigits(std::string_view text)
{
    // Only one leading sign is skipped: "+" alone and "" are no number, while "-12" is.
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
        text.remove_prefix(1);
    return !text.empty()
        && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

VParameterDialog::VParameterDialog(QWidget *parent, const QString &caption, const QPixmap &picture)
    : QDialog(parent)
{
    setObjectName(caption);
    setWindowTitle(caption);
    setModal(true);
    setFixedSize(FixedWidth, FixedHeight);

    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(8, 8, 8, 8);
    m_grid->setSpacing(0);
    // Every row, the button row included, stretches alike, so the eight rows share the height
    // evenly.
    for (int row = 0; row <= ButtonRow; ++row)
        m_grid->setRowStretch(row, 1);
    // The picture column takes 17 of 41 shares of the width, and each of the other three columns
    // takes 8.
    const int columnStretch[] = { 17, 8, 8, 8 };
    for (int column = 0; column < 4; ++column)
        m_grid->setColumnStretch(column, columnStretch[column]);

    m_picture = new VLabel(this, QStringLiteral("picture"));
    m_picture->setPixmap(picture);
    m_picture->setAlignment(Qt::AlignCenter);
    m_grid->addWidget(m_picture, 0, 0, ButtonRow + 1, 1);

    const VDialogButtons buttons = makeDialogButtons(this);
    m_ok = buttons.ok;
    m_cancel = buttons.cancel;
    m_help = buttons.help;
    m_grid->addWidget(m_ok, ButtonRow, 1);
    m_grid->addWidget(m_cancel, ButtonRow, 2);
    m_grid->addWidget(m_help, ButtonRow, 3);
}

VParameterDialog::~VParameterDialog() = default;

void VParameterDialog::addInput(const QString &label, const QString &value)
{
    auto *rowLabel = new VLabel(label, this);
    auto *edit = new VLineEdit(this);
    edit->setText(value);
    m_grid->addWidget(rowLabel, m_row, 1, 1, 2);
    m_grid->addWidget(edit, m_row, 3);
    m_labels.append(rowLabel);
    m_edits.append(edit);
    // Only the first row gets the focus, so typing starts there.
    if (m_edits.size() == 1)
        edit->setFocus();
    // m_row stops at LastValueRow while the lists keep growing, so row indices go on counting past
    // the grid rows.
    if (m_row < LastValueRow)
        ++m_row;
}

void VParameterDialog::addIntInput(const QString &label, int value, int low, int high)
{
    // The row index is the list size before addInput appends, so it names the edit added next.
    // accept relies on this to find the edit.
    m_intRanges.append({ int(m_edits.size()), low, high });
    addInput(label, QString::number(value));
}

QString VParameterDialog::integerRefusal(const QString &text, int low, int high, int &value)
{
    const VIni *ini = VIni::instance();
    const QByteArray bytes = text.toLatin1();
    const std::string_view typed(bytes.constData(), size_t(bytes.size()));
    // "1.5", "1e9" and "3x" are no plain whole number; one of digits alone past the int
    // range is out of range like any other.
    const bool whole = VDecimal::toInt(typed, value);
    // Example: "1.5" fails the conversion and is not all digits, so it is no whole number.
    // "99999999999" also fails but is all digits, so it is reported as out of range.
    if (!whole && !isDigits(VDecimal::trimmed(typed)))
        return ini->getText(TextNotAWholeNumber) + QLatin1Char(' ') + text;
    if (!whole || value < low || value > high)
        return ini->getText(TextOutOfRange) + QLatin1Char(' ') + QString::number(low)
            + QStringLiteral(" ... ") + QString::number(high) + QStringLiteral(": ") + text;
    return QString();
}

void VParameterDialog::accept()
{
    for (const IntRange &range : std::as_const(m_intRanges)) {
        // Each range was recorded together with its edit, so the row always exists here.
        VLineEdit *edit = rowEdit(range.row);
        int value = 0;
        const QString reason = integerRefusal(edit->text(), range.low, range.high, value);
        if (reason.isEmpty())
            continue;
        QMessageBox box(QMessageBox::Warning, windowTitle(), reason, QMessageBox::Ok, this);
        box.setObjectName(QStringLiteral("refusal"));
        box.exec();
        // Asked again, with the refused text ready to be overwritten.
        edit->setFocus();
        edit->selectAll();
        return;
    }
    // Float and plain text rows are not checked; OK closes once every whole-number row passes.
    QDialog::accept();
}

void VParameterDialog::addFloatInput(const QString &label, float value)
{
    // The value gets the same text setFloat would show, cut so that a huge value stays within
    // MaxValueLength characters.
    addInput(label, fieldText(value).left(MaxValueLength));
}

VLabel *VParameterDialog::rowLabel(int row) const
{
    return row >= 0 && row < m_labels.size() ? m_labels[row] : nullptr;
}

VLineEdit *VParameterDialog::rowEdit(int row) const
{
    return row >= 0 && row < m_edits.size() ? m_edits[row] : nullptr;
}

QString VParameterDialog::getStringInput(int row) const
{
    const VLineEdit *edit = rowEdit(row);
    return edit ? edit->text() : QString();
}

int VParameterDialog::getIntInput(int row) const
{
    // Unlike accept, no range is checked here, and the conversion's result is not looked at.
    const QByteArray bytes = getStringInput(row).toLatin1();
    int value = 0;
    VDecimal::toInt(std::string_view(bytes.constData(), size_t(bytes.size())), value);
    return value;
}

float VParameterDialog::getFloatInput(int row) const
{
    const VLineEdit *edit = rowEdit(row);
    return edit ? edit->getFloat() : 0.0f;
}
