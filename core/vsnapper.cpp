/*
 * Clears the remembered found element when it, or every element, goes away.
 */
#include "core/vsnapper.h"

VSnapper::~VSnapper() = default;

void VSnapper::forgetElement(const VElement *element)
{
    if (m_foundElement == element)
        m_foundElement = nullptr;
}

void VSnapper::forgetAllElements()
{
    m_foundElement = nullptr;
}
