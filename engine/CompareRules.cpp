#include "engine/CompareRules.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/PageText.h"
#include "platform/base/CodePage.h"

namespace {

// What a run of digits becomes: no character a page's text or bytes give.
const char16_t kDigitRun = 0xFFFF;

bool IsSpace(char16_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == '\v'; }
bool IsDigitChar(char16_t c) { return (c >= '0' && c <= '9') || (c >= 0xFF10 && c <= 0xFF19); }

// Writes the counted form of a line after strOut's units, one space before
// it when bJoin, and TRUE when the line gave a unit. Every character of both
// pages passes here: it is written through a pointer into room made
// beforehand, with the state in locals.
bool AppendCountedLine(std::u16string& strOut, std::u16string_view strLine, const CCompareRules& rules, bool bJoin) {
    const bool bCollapse = rules.bText != FALSE;
    const bool bFoldDigits = rules.bDigits != FALSE;
    const size_t nUnits = strOut.size();
    strOut.resize(nUnits + strLine.size() + 1);
    char16_t* const pStart = &strOut[0];
    char16_t* pOut = pStart + nUnits;
    bool bGiven = false;   // a unit of the line has been written
    bool bSpace = bJoin;   // a space is due before the next unit
    bool bDigits = false;  // the last unit written is a digit run
    for (char16_t c : strLine) {
        if (bCollapse && c <= ' ' && IsSpace(c)) {
            bSpace = bSpace || bGiven;
            continue;
        }
        if (bSpace) {
            *pOut++ = u' ';
            bDigits = false;
            bSpace = false;
        }
        bGiven = true;
        if (bFoldDigits && IsDigitChar(c)) {
            if (!bDigits) *pOut++ = kDigitRun;
            bDigits = true;
        } else {
            *pOut++ = c;
            bDigits = false;
        }
    }
    strOut.resize(static_cast<size_t>(pOut - pStart));
    return bGiven;
}

// One snapshot read block by block and given as the units that count under
// the rules: the reader's text (each unit a UTF-16 unit) or the raw bytes
// (each unit one byte), digit runs folded. Only the units of the last block
// are held, and only until the other snapshot has been compared with them.
class CCountedUnits {
public:
    CCountedUnits(const MbsReader& read, const CCompareRules& rules, size_t nBlock)
        : m_read(read), m_rules(rules), m_block(new char[nBlock]), m_nBlock(nBlock) {
        if (m_rules.bText)
            m_pText = std::make_unique<CPageText>([this](std::u16string&& strLine) { AddLine(strLine); });
    }

    // The units not yet compared; empty only at the end of the text.
    std::u16string_view Pending() {
        while (m_pos == m_units.size() && !m_bEnded) {
            m_units.clear();
            m_pos = 0;
            ReadBlock();
        }
        return std::u16string_view(m_units).substr(m_pos);
    }
    void Consume(size_t n) { m_pos += n; }

private:
    void ReadBlock() {
        const UINT nRead = m_read(m_block.get(), static_cast<UINT>(m_nBlock));
        const char* pBytes = m_block.get();
        // The text ends at its first NUL, as in the byte comparison.
        const char* pNul = std::find(pBytes, pBytes + nRead, '\0');
        const std::string_view bytes(pBytes, static_cast<size_t>(pNul - pBytes));
        const bool bLast = pNul != pBytes + nRead || nRead < m_nBlock;
        if (m_pText) {
            m_pText->Write(bytes);
            if (bLast) m_pText->Close();
        } else {
            AddBytes(bytes);
            if (bLast) EndBytes();
        }
        m_bEnded = bLast;
    }

    // Code page 932's characters, one or two bytes; a UTF-8 page's
    // full-width digit (EF BC 90 to 99) is a digit too. A byte that cannot
    // follow a lead byte stands on its own, so that a digit after a UTF-8
    // character is not taken for half of one.
    void AddBytes(std::string_view bytes) {
        for (char ch : bytes) {
            const auto b = static_cast<unsigned char>(ch);
            if (m_bUtf8Wide) {
                m_bUtf8Wide = false;
                if (b >= 0x90 && b <= 0x99) {
                    AddDigit();
                    continue;
                }
                AddUnit(0xEF);
                AddUnit(0xBC);
            }
            if (m_lead != 0) {
                const unsigned char lead = std::exchange(m_lead, 0);
                if (IsTrailByte(b)) {
                    if (lead == 0x82 && b >= 0x4F && b <= 0x58)
                        AddDigit();
                    else if (lead == 0xEF && b == 0xBC)
                        m_bUtf8Wide = true;
                    else
                        AddPair(lead, b);
                    continue;
                }
                AddUnit(lead);
            }
            if (cp932::IsLeadByte(b))
                m_lead = b;
            else if (b >= '0' && b <= '9')
                AddDigit();
            else
                AddUnit(b);
        }
    }
    // The end of the raw text: a lead byte alone there is not counted.
    void EndBytes() {
        if (m_bUtf8Wide) {
            AddUnit(0xEF);
            AddUnit(0xBC);
        }
        m_bUtf8Wide = false;
        m_lead = 0;
    }
    static bool IsTrailByte(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }
    void AddPair(unsigned char lead, unsigned char trail) {
        AddUnit(lead);
        AddUnit(trail);
    }

    // Lines are joined by one space.
    void AddLine(const std::u16string& strLine) {
        if (AppendCountedLine(m_units, strLine, m_rules, m_bStarted)) m_bStarted = true;
    }

    void AddDigit() {
        if (!m_bDigits) m_units += kDigitRun;
        m_bDigits = true;
    }
    void AddUnit(char16_t c) {
        m_units += c;
        m_bDigits = false;
    }

    const MbsReader& m_read;
    const CCompareRules& m_rules;
    // Not cleared when made: the reader fills what is read of it.
    std::unique_ptr<char[]> m_block;
    size_t m_nBlock;
    std::unique_ptr<CPageText> m_pText;
    std::u16string m_units;
    size_t m_pos = 0;
    bool m_bEnded = false;
    unsigned char m_lead = 0;  // a lead byte whose trail byte is still to come
    bool m_bUtf8Wide = false;  // EF BC came, which a full-width digit's last byte may follow
    bool m_bDigits = false;    // the last unit is a digit run
    bool m_bStarted = false;   // a line of the text has been given
};

}  // namespace

std::u16string CountedLine(std::u16string_view strLine, const CCompareRules& rules) {
    std::u16string strCounted;
    AppendCountedLine(strCounted, strLine, rules, false);
    return strCounted;
}

BOOL SnapshotTextsEqual(const MbsReader& read1, const MbsReader& read2, const CCompareRules& rules, size_t nBlock) {
    if (rules.IsByteForByte()) return MbsTextsEqual(read1, read2, nBlock);
    CCountedUnits units1(read1, rules, nBlock);
    CCountedUnits units2(read2, rules, nBlock);
    for (;;) {
        const std::u16string_view pending1 = units1.Pending();
        const std::u16string_view pending2 = units2.Pending();
        if (pending1.empty() || pending2.empty()) return pending1.empty() && pending2.empty();
        const size_t n = std::min(pending1.size(), pending2.size());
        if (pending1.substr(0, n) != pending2.substr(0, n)) return FALSE;
        units1.Consume(n);
        units2.Consume(n);
    }
}
