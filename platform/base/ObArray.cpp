/*
 * Add returns the new element's index, and RemoveAt checks the whole range before erasing
 * anything.
 */
#include "platform/base/ObArray.h"

#include <stdexcept>

int CObArray::Add(CObject* p) {
    m_items.push_back(p);
    return GetSize() - 1;
}

void CObArray::RemoveAt(int nIndex, int nCount) {
    if (nIndex < 0 || nCount < 0 || static_cast<size_t>(nIndex) + static_cast<size_t>(nCount) > m_items.size())
        throw std::out_of_range("CObArray::RemoveAt");
    m_items.erase(m_items.begin() + nIndex, m_items.begin() + nIndex + nCount);
}
