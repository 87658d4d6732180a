#include "platform/base/Mbs.h"

#include <cstring>

#include "platform/base/CodePage.h"

namespace {

// Next character of a NUL-terminated text; 0 at its end. A lead byte whose
// trail is the NUL ends the text.
unsigned NextChar(const unsigned char*& p) {
    unsigned c = *p;
    if (c == 0) return 0;
    ++p;
    if (cp932::IsLeadByte(static_cast<unsigned char>(c))) {
        if (*p == 0) return 0;
        c = (c << 8) | *p++;
    }
    return c;
}

// Length of the common prefix of two texts of these lengths, compared in
// blocks so that long equal texts (the usual case of two snapshots) cost
// about what memcmp costs.
size_t CommonPrefix(const unsigned char* s1, const unsigned char* s2, size_t n) {
    const size_t kBlock = 4096;
    size_t i = 0;
    while (i + kBlock <= n && std::memcmp(s1 + i, s2 + i, kBlock) == 0) i += kBlock;
    while (i < n && s1[i] == s2[i]) ++i;
    return i;
}

// The start of the character that holds byte i of a text whose bytes before
// i are whole characters or lead/trail pairs. A byte outside the lead range
// always ends a character, so only the run of lead-range bytes just before i
// matters: an odd run means byte i-1 is a lead byte.
size_t CharStart(const unsigned char* s, size_t i) {
    size_t k = 0;
    while (k < i && cp932::IsLeadByte(s[i - 1 - k])) ++k;
    return k % 2 == 1 ? i - 1 : i;
}

}  // namespace

int _mbscmp(const unsigned char* s1, const unsigned char* s2) {
    // The common prefix is no longer than the shorter text, which is all of
    // the first text that needs measuring: a page compared with a short
    // marker costs the marker's length.
    size_t n2 = std::strlen(reinterpret_cast<const char*>(s2));
    size_t n1 = strnlen(reinterpret_cast<const char*>(s1), n2);
    size_t start = CharStart(s1, CommonPrefix(s1, s2, n1));
    s1 += start;
    s2 += start;
    for (;;) {
        unsigned c1 = NextChar(s1);
        unsigned c2 = NextChar(s2);
        if (c1 != c2) return c1 > c2 ? 1 : -1;
        if (c1 == 0) return 0;
    }
}

int _mbscmp(const char* s1, const char* s2) {
    return _mbscmp(reinterpret_cast<const unsigned char*>(s1), reinterpret_cast<const unsigned char*>(s2));
}

namespace {

// One text read through a fixed buffer, handed out in pieces that together
// are the bytes _mbscmp counts: the text up to its first NUL, less a lead byte
// that stands last. Whether a byte stands as a lead byte shows in the run of
// lead-range bytes that ends at it: every other byte ends a character, so
// such a run starts a character and its bytes pair up, and an odd run ends in
// a lead byte. A piece that ends in one keeps it back until the next bytes
// tell whether it is the last.
class CTextPieces {
public:
    CTextPieces(const MbsReader& read, unsigned char* pBuf, size_t nSize)
        : m_read(read), m_pBuf(pBuf), m_nSize(nSize) {}

    // The next bytes of the text, at least one; FALSE at its end.
    BOOL Next(const unsigned char*& p, size_t& n) {
        while (!m_bEnded) {
            size_t nHeld = 0;
            if (m_pHeld) {
                m_pBuf[0] = *m_pHeld;
                m_pHeld = nullptr;
                nHeld = 1;
            }
            const size_t nAsked = m_nSize - nHeld;
            const size_t nRead = m_read(m_pBuf + nHeld, static_cast<UINT>(nAsked));
            unsigned char* pNew = m_pBuf + nHeld;
            const unsigned char* pNul = static_cast<const unsigned char*>(std::memchr(pNew, 0, nRead));
            const size_t nNew = pNul ? static_cast<size_t>(pNul - pNew) : nRead;
            size_t nRun = 0;
            while (nRun < nNew && cp932::IsLeadByte(pNew[nNew - 1 - nRun])) ++nRun;
            m_bOddRun = nRun == nNew ? m_bOddRun != (nRun % 2 == 1) : nRun % 2 == 1;

            n = nHeld + nNew;
            m_bEnded = pNul || nRead < nAsked;
            if (m_bOddRun) {
                --n;
                if (!m_bEnded) m_pHeld = m_pBuf + n;
            }
            if (n > 0) {
                p = m_pBuf;
                return TRUE;
            }
        }
        n = 0;
        return FALSE;
    }

private:
    const MbsReader& m_read;
    unsigned char* const m_pBuf;
    const size_t m_nSize;
    const unsigned char* m_pHeld = nullptr;  // a lead byte kept back, still in the buffer
    bool m_bOddRun = false;                  // the bytes read so far end in an odd run of lead-range bytes
    bool m_bEnded = false;
};

}  // namespace

BOOL MbsTextsEqual(const MbsReader& read1, const MbsReader& read2, size_t nBlock) {
    unsigned char buf1[MBS_TEXT_BLOCK];
    unsigned char buf2[MBS_TEXT_BLOCK];
    nBlock = nBlock < 2 ? 2 : nBlock > MBS_TEXT_BLOCK ? MBS_TEXT_BLOCK : nBlock;
    CTextPieces text1(read1, buf1, nBlock);
    CTextPieces text2(read2, buf2, nBlock);
    const unsigned char* p1 = nullptr;
    const unsigned char* p2 = nullptr;
    size_t n1 = 0;
    size_t n2 = 0;
    for (;;) {
        const BOOL bMore1 = n1 > 0 || text1.Next(p1, n1);
        const BOOL bMore2 = n2 > 0 || text2.Next(p2, n2);
        if (!bMore1 || !bMore2) return bMore1 == bMore2;
        const size_t n = n1 < n2 ? n1 : n2;
        if (std::memcmp(p1, p2, n) != 0) return FALSE;
        p1 += n;
        p2 += n;
        n1 -= n;
        n2 -= n;
    }
}
