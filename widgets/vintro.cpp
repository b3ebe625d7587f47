/*
 * Shows a fixed-size start-up picture loaded from the resources, with the version text painted
 * over it. With a parent, it is centred on the parent's size once at construction and does not
 * follow later resizes.
 */
#include "widgets/vintro.h"

#include <QPainter>

VIntro::VIntro(const QString &version, QWidget *parent, const QString &name)
    : QWidget(parent)
    , m_versionText(QStringLiteral("Version ") + version)
    , m_picture(QStringLiteral(":/resources/intro.xpm"))
{
    setObjectName(name);
    setFixedSize(PictureWidth, PictureHeight);
    if (parent)
        move((parent->width() - PictureWidth) / 2, (parent->height() - PictureHeight) / 2);
}

VIntro::~VIntro() = default;

void VIntro::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
    painter.setPen(Qt::black);
    QFont font(QStringLiteral("helvetica"));
    font.setPointSize(9);
    font.setWeight(QFont::Normal);
    painter.setFont(font);
    // The version is written into a fixed box within the picture.
    painter.drawText(QRect(185, 156, 100, 26), Qt::AlignLeft | Qt::AlignTop, m_versionText);
}
