// Array of CObject pointers. It does not own what it points to: the owner
// deletes the objects, as the framework's array leaves that to its user.
#pragma once

#include <vector>

#include "platform/base/Object.h"

class CObArray : public CObject {
public:
    int GetSize() const { return static_cast<int>(m_items.size()); }
    // Index out of range is a programming error; it throws std::out_of_range
    // rather than reading freed memory.
    CObject* GetAt(int nIndex) const { return m_items.at(static_cast<size_t>(nIndex)); }
    CObject*& ElementAt(int nIndex) { return m_items.at(static_cast<size_t>(nIndex)); }
    CObject* operator[](int nIndex) const { return GetAt(nIndex); }
    int Add(CObject* p);
    void SetAt(int nIndex, CObject* p) { ElementAt(nIndex) = p; }
    void RemoveAt(int nIndex, int nCount = 1);
    void RemoveAll() { m_items.clear(); }

private:
    std::vector<CObject*> m_items;
};
