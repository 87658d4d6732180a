// A reader for the text comparisons (platform/base/Mbs.h) that gives bytes
// as a file would, from memory that ends with them, so that a read past them
// is caught. The bytes must outlive the reader.
#pragma once

#include <algorithm>
#include <cstring>

#include "platform/base/Mbs.h"

template <class Bytes>
MbsReader ReadFrom(const Bytes& bytes) {
    size_t pos = 0;
    return [&bytes, pos](void* lpBuf, UINT nCount) mutable {
        const size_t n = std::min<size_t>(nCount, bytes.size() - pos);
        if (n > 0) std::memcpy(lpBuf, bytes.data() + pos, n);
        pos += n;
        return static_cast<UINT>(n);
    };
}
