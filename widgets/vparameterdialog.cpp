#include "widgets/vparameterdialog.h"

#include "core/vdecimal.h"
#include "core/vstring.h"
#include "widgets/vlabel.h"
#include "widgets/vlineedit.h"
#include "widgets/vpushbutton.h"

#include <QGridLayout>
#include <QPixmap>

namespace {

// Longest value text a float row is given.
constexpr int MaxValueLength = 255;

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
    for (int row = 0; row <= ButtonRow; ++row)
        m_grid->setRowStretch(row, 1);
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
    if (m_edits.size() == 1)
        edit->setFocus();
    if (m_row < LastValueRow)
        ++m_row;
}

void VParameterDialog::addIntInput(const QString &label, int value)
{
    addInput(label, QString::number(value));
}

void VParameterDialog::addFloatInput(const QString &label, float value)
{
    addInput(label, floatToString(double(value)).left(MaxValueLength));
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
