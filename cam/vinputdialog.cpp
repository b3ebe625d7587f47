/*
 * A modal prompt dialog that holds either a line edit (first constructor) or a combo box (second
 * constructor) above an OK, Cancel and Help row. buildFrame sizes the dialog to fit the prompt and
 * records the extra height, which valueGeometry and the button row then use. accept() can check
 * the text as a number in the range set by setNumberRange, and keeps the result in m_number.
 */
#include "cam/vinputdialog.h"

#include "cam/vcombobox.h"
#include "widgets/vlabel.h"
#include "widgets/vlineedit.h"
#include "widgets/vpushbutton.h"

#include <QMessageBox>

namespace {

// Frame of the dialog, in pixels: the prompt, the value widget and the button row.
constexpr int Margin = 10;
constexpr int PromptTop = 10;
constexpr int ValueLeft = 75;
constexpr int ValueTop = 42;
constexpr int RowHeight = 20;
constexpr int ButtonTop = 80;

} // namespace

// buildFrame has to run before valueGeometry, because it fixes the width and m_extraHeight that
// the value widget is placed by.
VInputDialog::VInputDialog(const QString &prompt, int maxLength, const QString &initial,
                           QWidget *parent, const QString &name)
    : QDialog(parent)
{
    setObjectName(name);
    buildFrame(prompt);
    m_edit = new VLineEdit(this, QStringLiteral("einput"));
    m_edit->setMaxLength(maxLength);
    m_edit->setText(initial);
    m_edit->setGeometry(valueGeometry());
    m_edit->setFocus();
}

VInputDialog::VInputDialog(const QString &prompt, const QString &initial, char kind, bool editable,
                           const VDrawing *drawing, QWidget *parent, const QString &name)
    : QDialog(parent)
{
    setObjectName(name);
    buildFrame(prompt);
    m_combo = new VComboBox(editable, this, QStringLiteral("cinput"));
    m_combo->setGeometry(valueGeometry());
    // Layers are filled in only for kind 'l' when a drawing is given.
    if (kind == 'l' && drawing)
        m_combo->fillInLayers(drawing, false, true);
    m_combo->setCurrentText(initial);
    m_combo->setFocus();
}

VInputDialog::~VInputDialog() = default;

// The width never drops below DefaultWidth and grows when the prompt plus two margins needs more;
// the height grows by whatever the prompt needs above PromptHeight.
QSize VInputDialog::sizeFor(const QSize &promptHint)
{
    return QSize(qMax(DefaultWidth, promptHint.width() + 2 * Margin),
                 DefaultHeight + qMax(0, promptHint.height() - PromptHeight));
}

void VInputDialog::buildFrame(const QString &prompt)
{
    setModal(true);
    setWindowTitle(QStringLiteral("Quorrel"));

    m_prompt = new VLabel(prompt, this, QStringLiteral("ltext"));
    m_prompt->setAlignment(Qt::AlignCenter);
    const QSize hint = m_prompt->sizeHint();
    const QSize size = sizeFor(hint);
    setFixedSize(size);
    m_extraHeight = size.height() - DefaultHeight;
    // As wide as the dialog less a margin on each side, so that the centred prompt lies
    // in the middle of the dialog.
    m_prompt->setGeometry(Margin, PromptTop, size.width() - 2 * Margin,
                          PromptHeight + m_extraHeight);

    const VDialogButtons buttons = makeDialogButtons(this);
    m_ok = buttons.ok;
    m_cancel = buttons.cancel;
    m_help = buttons.help;
    // Three equal buttons; integer division can leave a pixel or two unused at the right.
    const int buttonWidth = (size.width() - 2 * Margin) / 3;
    const int top = ButtonTop + m_extraHeight;
    m_ok->setGeometry(Margin, top, buttonWidth, RowHeight);
    m_cancel->setGeometry(Margin + buttonWidth, top, buttonWidth, RowHeight);
    m_help->setGeometry(Margin + 2 * buttonWidth, top, buttonWidth, RowHeight);
}

QRect VInputDialog::valueGeometry() const
{
    // ValueLeft is kept free on each side, so the value widget sits centred.
    return QRect(ValueLeft, ValueTop + m_extraHeight, width() - 2 * ValueLeft, RowHeight);
}

QString VInputDialog::getText() const
{
    // Each constructor creates only one of the two widgets, so this order makes no difference.
    if (m_edit)
        return m_edit->text();
    if (m_combo)
        return m_combo->currentText();
    return QString();
}

void VInputDialog::setNumberRange(double low, double high)
{
    m_checkNumber = true;
    m_low = low;
    m_high = high;
}

QString VInputDialog::refusal(const QString &text, double low, double high, double &value)
{
    return VLineEdit::numberRefusal(text, low, high, value);
}

void VInputDialog::accept()
{
    // Without setNumberRange any text is accepted and m_number is left unchanged.
    if (m_checkNumber) {
        double value = 0.0;
        const QString reason = refusal(getText(), m_low, m_high, value);
        if (!reason.isEmpty()) {
            QMessageBox box(QMessageBox::Warning, windowTitle(), reason, QMessageBox::Ok, this);
            box.setObjectName(QStringLiteral("refusal"));
            box.exec();
            // Asked again, with the refused text ready to be overwritten.
            if (m_edit) {
                m_edit->setFocus();
                m_edit->selectAll();
            } else if (m_combo) {
                m_combo->setFocus();
            }
            return;
        }
        m_number = value;
    }
    QDialog::accept();
}
