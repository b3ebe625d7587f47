#include "widgets/vlistboxitem.h"

#include <QIcon>

VListBoxItem::VListBoxItem(const QString &text, const QPixmap &pixmap)
    : QListWidgetItem(QIcon(pixmap), text)
    , m_pixmap(pixmap)
{
    // The list is narrow: a long name is read whole in the tool tip.
    setToolTip(text);
}

VListBoxItem::~VListBoxItem() = default;
