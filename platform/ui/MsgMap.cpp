/*
 * Finds a message's handler by walking the map chain from the most derived class toward the base.
 * Maps built with BEGIN_MESSAGE_MAP always name a base, and CCmdTarget's empty map names none, so
 * such chains end there.
 */
#include "platform/ui/MsgMap.h"

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static const std::vector<AFX_MSGMAP_ENTRY> entries;
    static const AFX_MSGMAP map = {nullptr, &entries};
    return &map;
}

namespace {

bool Matches(const AFX_MSGMAP_ENTRY& e, UINT message, WPARAM wParam, LPARAM lParam, BOOL bReflected) {
    // A reflected row never takes an unreflected message, nor the other way round. A command must
    // match both the id in the low word and the code in the high word.
    if (e.nMessage != message || (e.bReflect != FALSE) != (bReflected != FALSE)) return false;
    if (message == WM_COMMAND) return e.nID == LOWORD(wParam) && e.nCode == HIWORD(wParam);
    if (message == WM_NOTIFY) {
        const NMHDR* nm = reinterpret_cast<const NMHDR*>(lParam);
        // A reflected notification comes back to the control itself, so idFrom is compared only
        // for unreflected rows.
        return nm && e.nCode == nm->code && (bReflected || e.nID == nm->idFrom);
    }
    return true;
}

}  // namespace

BOOL CCmdTarget::DispatchToMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult, BOOL bReflected) {
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY& e : *map->lpEntries) {
            if (!Matches(e, message, wParam, lParam, bReflected)) continue;
            // The first matching row wins, so a derived class's row hides its base's row for the
            // same message.
            LRESULT r = e.handler(this, wParam, lParam);
            if (pResult) *pResult = r;
            return TRUE;
        }
    }
    return FALSE;
}
