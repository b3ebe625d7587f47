#ifndef VLAYER_H
#define VLAYER_H

#include "core/vflags.h"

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
};

#endif // VLAYER_H
