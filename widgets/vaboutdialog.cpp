/*
 * Builds the modal, fixed-size about box. A grid holds an empty top row and two sunken frames,
 * each pairing an icon with wrapped text, above a default OK button that accepts the dialog.
 */
#include "widgets/vaboutdialog.h"

#include "widgets/vlabel.h"
#include "widgets/vpushbutton.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPixmap>

namespace {

// A sunken frame with an icon at its left and a text beside it.
QFrame *iconFrame(QWidget *parent, const QString &frameName, const QString &iconName,
                  const QString &picture, const QString &textName, const QString &text)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(frameName);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(5, 5, 5, 5);
    auto *icon = new VLabel(frame, iconName);
    icon->setPixmap(QPixmap(picture));
    icon->setAlignment(Qt::AlignCenter);
    auto *label = new VLabel(text, frame, textName);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setWordWrap(true);
    // Icon and text share the row two to five, so the text gets the larger part for its wrapped
    // lines.
    row->addWidget(icon, 2);
    row->addWidget(label, 5);
    return frame;
}

} // namespace

VAboutDialog::VAboutDialog(QWidget *parent, const QString &name)
    : QDialog(parent)
{
    setObjectName(name);
    setModal(true);
    setWindowTitle(QStringLiteral("Vantrel"));
    // The size is fixed from the class constants, so the stretches below only divide this space
    // and never grow it.
    setFixedSize(FixedWidth, FixedHeight);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(5, 5, 5, 5);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 5);
    // Rows 0 to 3 get stretches in the ratio 1:20:20:6. The frames fill rows 1 and 2 and the
    // button fills row 3, and no widget is put in row 0.
    const int rowStretch[] = { 1, 20, 20, 6 };
    for (int row = 0; row < 4; ++row)
        grid->setRowStretch(row, rowStretch[row]);

    // Each frame spans both columns, so the column stretches do not split it.
    grid->addWidget(iconFrame(this, QStringLiteral("fprogram"), QStringLiteral("liconprogram"),
                              QStringLiteral(":/resources/program.xpm"),
                              QStringLiteral("linfoprogram"),
                              QStringLiteral("Vantrel\nVersion 2.0.1\n01/July/1999")),
                    1, 0, 1, 2);
    grid->addWidget(iconFrame(this, QStringLiteral("ffirm"), QStringLiteral("liconfirm"),
                              QStringLiteral(":/resources/firm.xpm"), QStringLiteral("linfofirm"),
                              QStringLiteral("2-D CAD/CAM for NC machines")),
                    2, 0, 1, 2);

    auto *ok = new VPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    grid->addWidget(ok, 3, 0, 1, 2);
}

VAboutDialog::~VAboutDialog() = default;
