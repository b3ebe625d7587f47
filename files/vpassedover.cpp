#include "files/vpassedover.h"

#include <QStringList>

void VPassedOver::add(const QString &kind, int times, const QString &why)
{
    m_counts[{ kind, why }] += times;
}

int VPassedOver::count(const QString &kind, const QString &why) const
{
    const auto found = m_counts.find({ kind, why });
    return found == m_counts.end() ? 0 : found->second;
}

QString VPassedOver::text() const
{
    QStringList parts;
    for (const auto &[key, times] : m_counts) {
        // A remark (times 0) stands without a count.
        QString part = times > 0 ? QStringLiteral("%1 %2").arg(key.first).arg(times) : key.first;
        if (!key.second.isEmpty())
            part += QStringLiteral(" (%1)").arg(key.second);
        parts << part;
    }
    return parts.join(QStringLiteral(", "));
}

QString VPassedOver::joined(const QString &first, const QString &second)
{
    if (first.isEmpty() || second.isEmpty())
        return first.isEmpty() ? second : first;
    return first + QStringLiteral(", ") + second;
}
