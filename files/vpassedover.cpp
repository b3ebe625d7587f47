#include "files/vpassedover.h"

#include <QStringList>

void VPassedOver::add(const QString &kind, int times)
{
    m_counts[kind] += times;
}

QString VPassedOver::text() const
{
    QStringList parts;
    for (auto it = m_counts.cbegin(); it != m_counts.cend(); ++it)
        parts << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    return parts.join(QStringLiteral(", "));
}
