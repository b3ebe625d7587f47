#ifndef VPASSEDOVER_H
#define VPASSEDOVER_H

#include <QString>

#include <map>
#include <utility>

// What a reader met in a file and did not take, by kind, with how often and, where the kind
// alone does not say it, why: said once when the file is opened, and asked about before the
// file is written over.
class VPassedOver
{
public:
    // With times 0, a remark that is said without a count ("code page X (why)").
    void add(const QString &kind, int times = 1, const QString &why = QString());
    bool isEmpty() const { return m_counts.empty(); }
    // How often kind was passed over for the reason why (none: the kind alone).
    int count(const QString &kind, const QString &why = QString()) const;
    // "3DFACE 1021, DIMENSION 8, LINE 1 (value out of range)": every kind with its count and
    // reason, in the order of the names.
    QString text() const;
    // Two such lists as one: "a, b", or the one that is not empty.
    static QString joined(const QString &first, const QString &second);

private:
    std::map<std::pair<QString, QString>, int> m_counts;
};

#endif // VPASSEDOVER_H
