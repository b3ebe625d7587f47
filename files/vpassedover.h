#ifndef VPASSEDOVER_H
#define VPASSEDOVER_H

#include <QMap>
#include <QString>

// What a reader met in a file and did not take, by kind, with how often: said once when the
// file is opened, and asked about before the file is written over.
class VPassedOver
{
public:
    void add(const QString &kind, int times = 1);
    bool isEmpty() const { return m_counts.isEmpty(); }
    int count(const QString &kind) const { return m_counts.value(kind); }
    // "3DFACE 1021, DIMENSION 8": every kind with its count, in the order of the names.
    QString text() const;

private:
    QMap<QString, int> m_counts;
};

#endif // VPASSEDOVER_H
