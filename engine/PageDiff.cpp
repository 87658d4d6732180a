#include "engine/PageDiff.h"

#include <algorithm>
#include <deque>
#include <dtl/dtl.hpp>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "engine/CompareRules.h"
#include "engine/PageText.h"
#include "platform/file/File.h"

namespace {

// Each distinct line once, by number: the difference compares numbers, and
// a line repeated on a page (a menu, a footer) costs its text once.
class CLineTable {
public:
    int Add(std::u16string&& strLine) {
        const auto it = m_ids.find(strLine);
        if (it != m_ids.end()) return it->second;
        m_texts.push_back(std::move(strLine));
        const int nId = static_cast<int>(m_texts.size() - 1);
        m_ids.emplace(m_texts.back(), nId);
        return nId;
    }
    const std::u16string& Text(int nId) const { return m_texts[static_cast<size_t>(nId)]; }

private:
    std::deque<std::u16string> m_texts;  // a deque never moves its strings: the keys below view them
    std::unordered_map<std::u16string_view, int> m_ids;
};

enum class ReadResult { kOk, kMissing, kUnopened };

// A version's lines: what each counts as, and the text it shows. Without
// rules a line counts as its text, and both are one number.
struct CPageLines {
    std::vector<int> keys;
    std::vector<int> shown;  // empty without rules: the keys are the texts
    int Shown(size_t i) const { return shown.empty() ? keys[i] : shown[i]; }
};

// A snapshot's lines as a reader sees them, through small buffers.
ReadResult ReadLines(LPCTSTR lpszFile, const CCompareRules& rules, CLineTable& keys, CLineTable& texts,
                     CPageLines& lines) {
    CFile file;
    if (!file.Open(lpszFile, CFile::modeRead | CFile::typeBinary))
        return _access(lpszFile, 0) == 0 ? ReadResult::kUnopened : ReadResult::kMissing;
    CPageText page([&](std::u16string&& strLine) {
        if (rules.IsByteForByte()) {
            lines.keys.push_back(texts.Add(std::move(strLine)));
            return;
        }
        lines.keys.push_back(keys.Add(CountedLine(strLine, rules)));
        lines.shown.push_back(texts.Add(std::move(strLine)));
    });
    std::vector<char> buffer(64 * 1024);
    while (const UINT nRead = file.Read(buffer.data(), static_cast<UINT>(buffer.size())))
        page.Write(std::string_view(buffer.data(), nRead));
    page.Close();
    file.Close();
    return ReadResult::kOk;
}

// TRUE when the difference of a and b costs at most nLimit steps: lines of
// both times one more than the lines of the shorter without a partner. The
// same walk as the difference's own (Wu, Manber and Myers' O(NP)), without
// its record of the path, stopped once the count of those lines passes what
// the limit allows.
bool IsWithinWork(const std::vector<int>& a, const std::vector<int>& b, long long nLimit) {
    const bool bSwap = a.size() > b.size();
    const std::vector<int>& A = bSwap ? b : a;
    const std::vector<int>& B = bSwap ? a : b;
    const long long M = static_cast<long long>(A.size());
    const long long N = static_cast<long long>(B.size());
    const long long nDelta = N - M;
    const long long nMaxP = nLimit / (M + N) - 1;
    std::vector<long long> fp(static_cast<size_t>(M + N + 3), -1);
    const long long nOffset = M + 1;
    auto at = [&](long long k) -> long long& { return fp[static_cast<size_t>(k + nOffset)]; };
    auto snake = [&](long long k) {
        long long y = std::max(at(k - 1) + 1, at(k + 1));
        long long x = y - k;
        while (x < M && y < N && A[static_cast<size_t>(x)] == B[static_cast<size_t>(y)]) ++x, ++y;
        at(k) = y;
    };
    for (long long p = 0; p <= std::min(nMaxP, M); ++p) {
        for (long long k = -p; k <= nDelta - 1; ++k) snake(k);
        for (long long k = nDelta + p; k >= nDelta + 1; --k) snake(k);
        snake(nDelta);
        if (at(nDelta) == N) return true;
    }
    return false;
}

// One line of the whole script: the common head, the difference, the common tail.
struct CScriptLine {
    CDiffLine::Kind nKind;
    int nOldLine;
    int nNewLine;
    int nText;
};

}  // namespace

CPageDiff DiffPages(LPCTSTR lpszOldFile, LPCTSTR lpszNewFile, int nContext, const CCompareRules& rules) {
    CPageDiff result;
    CLineTable keys, table;
    CPageLines oldPage, newPage;
    switch (ReadLines(lpszOldFile, rules, keys, table, oldPage)) {
        case ReadResult::kOk:
            break;
        case ReadResult::kMissing:
            result.nResult = CPageDiff::kNoPrevious;
            return result;
        case ReadResult::kUnopened:
            result.nResult = CPageDiff::kUnreadable;
            return result;
    }
    if (ReadLines(lpszNewFile, rules, keys, table, newPage) != ReadResult::kOk) {
        result.nResult = CPageDiff::kUnreadable;
        return result;
    }

    // Unchanged lines show as the current version has them.
    const std::vector<int>& oldIds = oldPage.keys;
    const std::vector<int>& newIds = newPage.keys;

    // The lines both versions begin and end with take no part in the
    // difference, which then costs by what lies between.
    size_t nHead = 0;
    while (nHead < oldIds.size() && nHead < newIds.size() && oldIds[nHead] == newIds[nHead]) ++nHead;
    size_t nTail = 0;
    while (nTail < oldIds.size() - nHead && nTail < newIds.size() - nHead &&
           oldIds[oldIds.size() - 1 - nTail] == newIds[newIds.size() - 1 - nTail])
        ++nTail;
    if (nHead + nTail == oldIds.size() && nHead + nTail == newIds.size()) return result;
    const std::vector<int> oldMiddle(oldIds.begin() + static_cast<std::ptrdiff_t>(nHead),
                                     oldIds.end() - static_cast<std::ptrdiff_t>(nTail));
    const std::vector<int> newMiddle(newIds.begin() + static_cast<std::ptrdiff_t>(nHead),
                                     newIds.end() - static_cast<std::ptrdiff_t>(nTail));
    const long long nLines = static_cast<long long>(oldMiddle.size() + newMiddle.size());
    const long long nShorter = static_cast<long long>(std::min(oldMiddle.size(), newMiddle.size()));
    if (nLines * (nShorter + 1) > kDiffWorkLimit && !IsWithinWork(oldMiddle, newMiddle, kDiffWorkLimit)) {
        result.nResult = CPageDiff::kTooLarge;
        return result;
    }

    dtl::Diff<int> diff(oldMiddle, newMiddle, true);
    diff.compose();
    std::vector<CScriptLine> script;
    int nOld = static_cast<int>(nHead), nNew = static_cast<int>(nHead);
    for (const auto& elem : diff.getSes().getSequence()) {
        switch (elem.second.type) {
            case dtl::SES_COMMON:
                ++nOld, ++nNew;
                script.push_back({CDiffLine::kSame, nOld, nNew, newPage.Shown(static_cast<size_t>(nNew - 1))});
                break;
            case dtl::SES_DELETE:
                ++nOld;
                script.push_back({CDiffLine::kRemoved, nOld, 0, oldPage.Shown(static_cast<size_t>(nOld - 1))});
                break;
            default:
                ++nNew;
                script.push_back({CDiffLine::kAdded, 0, nNew, newPage.Shown(static_cast<size_t>(nNew - 1))});
                break;
        }
    }

    // The script's line at a place of the whole: the head and tail are
    // counted, not stored.
    const size_t nAll = nHead + script.size() + nTail;
    auto lineAt = [&](size_t i) -> CScriptLine {
        if (i < nHead) return {CDiffLine::kSame, static_cast<int>(i + 1), static_cast<int>(i + 1), newPage.Shown(i)};
        if (i < nHead + script.size()) return script[i - nHead];
        const size_t k = i - nHead - script.size();
        const size_t nOldAt = oldIds.size() - nTail + k, nNewAt = newIds.size() - nTail + k;
        return {CDiffLine::kSame, static_cast<int>(nOldAt + 1), static_cast<int>(nNewAt + 1), newPage.Shown(nNewAt)};
    };

    const size_t nAround = static_cast<size_t>(std::max(nContext, 0));
    size_t nShown = 0;  // the first place not yet given out
    auto skipTo = [&](size_t nEnd) {
        if (nEnd <= nShown) return;
        const CScriptLine first = lineAt(nShown);
        result.lines.push_back({CDiffLine::kSkipped, first.nOldLine, first.nNewLine, std::u16string()});
        nShown = nEnd;
    };
    for (size_t j = 0; j < script.size();) {
        if (script[j].nKind == CDiffLine::kSame) {
            ++j;
            continue;
        }
        // A run of changes with its context, joined to the next run when
        // their contexts meet.
        size_t nEndChange = j;
        size_t k = j;
        while (k < script.size()) {
            if (script[k].nKind != CDiffLine::kSame) {
                nEndChange = k + 1;
            } else if (k - nEndChange >= 2 * nAround) {
                break;
            }
            ++k;
        }
        const size_t nBegin = nHead + j >= nAround ? nHead + j - nAround : 0;
        const size_t nEnd = std::min(nAll, nHead + nEndChange + nAround);
        skipTo(std::max(nBegin, nShown));
        for (size_t i = std::max(nBegin, nShown); i < nEnd; ++i) {
            const CScriptLine line = lineAt(i);
            result.lines.push_back({line.nKind, line.nOldLine, line.nNewLine, table.Text(line.nText)});
        }
        nShown = std::max(nShown, nEnd);
        j = nEndChange;
    }
    skipTo(nAll);
    return result;
}
