/*
 * Constructs VLayer objects; the full constructor sets flags, name and number.
 */
#include "core/vlayer.h"

VLayer::VLayer() = default;

VLayer::VLayer(const QString &name, int number, quint32 flags)
    : VFlags(flags)
    , name(name)
    , number(number)
{
}

VLayer::~VLayer() = default;
