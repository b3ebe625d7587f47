#include "widgets/vyesnodialog.h"

#include "widgets/vlabel.h"
#include "widgets/vpushbutton.h"

#include <QGridLayout>
#include <QShortcut>

VYesNoDialog::VYesNoDialog(const QString &text, const QString &yesText, const QString &noText,
                           QWidget *parent, const QString &name, DefaultAnswer defaultAnswer)
    : QDialog(parent)
{
    setObjectName(name);
    setModal(true);
    setWindowTitle(QStringLiteral("Quorrel"));

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setRowStretch(0, 7);
    grid->setRowStretch(1, 2);

    m_text = new VLabel(text, this, QStringLiteral("ltext"));
    m_text->setAlignment(Qt::AlignCenter);
    grid->addWidget(m_text, 0, 0, 1, 2);

    m_yes = new VPushButton(yesText, this);
    m_no = new VPushButton(noText, this);
    grid->addWidget(m_yes, 1, 0);
    grid->addWidget(m_no, 1, 1);
    connect(m_yes, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_no, &QPushButton::clicked, this, &QDialog::reject);
    // Return gives the default answer wherever the focus is; Escape is the dialog's own
    // reject. The default button has the focus, so that Space answers the same.
    const bool yesIsDefault = defaultAnswer == YesIsDefault;
    VPushButton *defaultButton = yesIsDefault ? m_yes : m_no;
    m_yes->setAutoDefault(false);
    m_no->setAutoDefault(false);
    defaultButton->setAutoDefault(true);
    defaultButton->setDefault(true);
    defaultButton->setFocus();
    for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Enter }) {
        auto *shortcut = new QShortcut(QKeySequence(key), this);
        connect(shortcut, &QShortcut::activated, this,
                yesIsDefault ? &QDialog::accept : &QDialog::reject);
    }

    // A label that needs more room than the default widens the dialog to fit it; never so
    // low that the buttons would cover the question.
    setFixedSize(sizeFor(m_text->sizeHint()).expandedTo(grid->minimumSize()));
}

VYesNoDialog::~VYesNoDialog() = default;

QSize VYesNoDialog::sizeFor(const QSize &labelHint)
{
    if (labelHint.width() + 20 > DefaultWidth || labelHint.height() + 40 > DefaultHeight)
        return QSize(labelHint.width() + 20, labelHint.height() + 40);
    return QSize(DefaultWidth, DefaultHeight);
}
