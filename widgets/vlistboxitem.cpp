#include "widgets/vlistboxitem.h"

#include <QIcon>

VListBoxItem::VListBoxItem(const QString &text, const QPixmap &pixmap)
    : QListWidgetItem(QIcon(pixmap), text)
    , m_pixmap(pixmap)
{
}

VListBoxItem::~VListBoxItem() = default;
