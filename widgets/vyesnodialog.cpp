#include "widgets/vyesnodialog.h"

#include "widgets/vlabel.h"
#include "widgets/vpushbutton.h"

#include <QGridLayout>
#include <QShortcut>

VYesNoDialog::VYesNoDialog(const QString &text, const QString &yesText, const QString &noText,
                           QWidget *parent, const QString &name)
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
    // Return answers yes wherever the focus is; Escape is the dialog's own reject.
    m_yes->setDefault(true);
    m_yes->setAutoDefault(true);
    m_no->setAutoDefault(false);
    auto *returnKey = new QShortcut(QKeySequence(Qt::Key_Return), this);
    auto *enterKey = new QShortcut(QKeySequence(Qt::Key_Enter), this);
    connect(returnKey, &QShortcut::activated, this, &QDialog::accept);
    connect(enterKey, &QShortcut::activated, this, &QDialog::accept);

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
