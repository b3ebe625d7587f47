#ifndef VFLAGS_H
#define VFLAGS_H

#include <QtGlobal>

// One word of state bits. Elements, layers and drawings keep their state in it; the owner
// defines the bits and reads and changes the word directly.
class VFlags
{
public:
    VFlags() = default;
    explicit VFlags(quint32 initial)
        : flags(initial)
    {
    }

    // True when every bit of mask is set.
    bool hasFlags(quint32 mask) const { return (flags & mask) == mask; }
    // True when at least one bit of mask is set.
    bool hasAnyFlag(quint32 mask) const { return (flags & mask) != 0; }
    void setFlags(quint32 mask, bool on = true)
    {
        if (on)
            flags |= mask;
        else
            flags &= ~mask;
    }
    void clearFlags(quint32 mask) { flags &= ~mask; }
    void toggleFlags(quint32 mask) { flags ^= mask; }

    quint32 flags = 0;
};

#endif // VFLAGS_H
