#ifndef VLAYERCHANGE_H
#define VLAYERCHANGE_H

#include <QList>
#include <QString>

// What one undo step did to one layer of the layer table, enough to take it back and to do it
// again. The elements the step deleted with a removed layer carry the step themselves.
struct VLayerChange
{
    enum Kind { Renamed, Removed };

    Kind kind = Renamed;
    int step = 0;
    int number = 0;
    // The name before the step; a rename's new name.
    QString name;
    QString newName;
    // A removed layer: its flags, its place in the list and its parameter row, and whether it
    // was the current layer.
    quint32 flags = 0;
    int position = 0;
    QList<QString> parameters;
    bool wasCurrent = false;
};

#endif // VLAYERCHANGE_H
