#ifndef VLAYER_H
#define VLAYER_H

#include "core/vflags.h"

#include <QSet>
#include <QString>

// One layer of a drawing. Elements refer to it by number only, so the name may change
// without touching them. Flag bits: 0x1 visible, 0x2 used, 0x4 taken by the NC sorting.
class VLayer : public VFlags
{
public:
    enum Flag : quint32 {
        VISIBLE = 0x1,
        USED = 0x2,
        TAKEN = 0x4,
    };

    VLayer();
    VLayer(const QString &name, int number, quint32 flags);
    ~VLayer();

    QString name;
    // -1 until the layer is added to a drawing.
    int number = -1;
    // While the drawing's layer list is full, the fallback layer takes the elements of names
    // that found no place: standIn is the last such name asked for (empty once another layer
    // is asked for), tookIn the names whose elements it took, and tookInElements how many.
    QString standIn;
    QSet<QString> tookIn;
    qsizetype tookInElements = 0;
};

#endif // VLAYER_H
