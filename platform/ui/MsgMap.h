// Message maps: per-class static tables of type-checked member-function
// pointers, chained to the base class's table. A handler of the wrong type
// does not compile.
#pragma once

#include <functional>
#include <vector>

#include "platform/base/Object.h"
#include "platform/ui/WinDef.h"

class CCmdTarget;
class CWnd;
class CMenu;
struct AFX_MSGMAP_ENTRY;

// One row of a message map. `nMessage` is the window message (WM_COMMAND for
// commands, WM_NOTIFY for reflected notifications); `nCode` the notification
// code; `nID` the command or control id (0 for plain messages).
struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode;
    UINT nID;
    BOOL bReflect;
    std::function<LRESULT(CCmdTarget*, WPARAM, LPARAM)> handler;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const std::vector<AFX_MSGMAP_ENTRY>* lpEntries;
};

// The owner of a message map: windows, and the application object, which
// takes the commands its windows leave unhandled.
class CCmdTarget : public CObject {
public:
    virtual const AFX_MSGMAP* GetMessageMap() const { return GetThisMessageMap(); }

    // Offers a message to the map chain, most derived class first. Reflected
    // rows take part only when bReflected is TRUE (and then only they do).
    // TRUE, with the handler's result, when a row took the message.
    BOOL DispatchToMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult, BOOL bReflected = FALSE);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
};

#define DECLARE_MESSAGE_MAP()                     \
protected:                                        \
    static const AFX_MSGMAP* GetThisMessageMap(); \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                        \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                 \
        using ThisClass [[maybe_unused]] = theClass;                                  \
        using TheBaseClass = baseClass;                                               \
        static const std::vector<AFX_MSGMAP_ENTRY> entries = {
#define END_MESSAGE_MAP()                                                       \
    }                                                                           \
    ;                                                                           \
    static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, &entries}; \
    return &map;                                                                \
    }

// The handlers' types are fixed by these functions: a handler of another type
// does not convert to the parameter and the map does not compile, so no check
// is left for run time. The handler is called on the object the map belongs
// to (T is the class that declared the map).
namespace afx {
template <class T>
AFX_MSGMAP_ENTRY Command(UINT id, void (T::*pfn)()) {
    return {WM_COMMAND, BN_CLICKED, id, FALSE, [pfn](CCmdTarget* w, WPARAM, LPARAM) -> LRESULT {
                (static_cast<T*>(w)->*pfn)();
                return 0;
            }};
}
template <class T>
AFX_MSGMAP_ENTRY Message(UINT msg, LRESULT (T::*pfn)(WPARAM, LPARAM)) {
    return {msg, 0, 0, FALSE,
            [pfn](CCmdTarget* w, WPARAM wp, LPARAM lp) -> LRESULT { return (static_cast<T*>(w)->*pfn)(wp, lp); }};
}
template <class T>
AFX_MSGMAP_ENTRY Timer(void (T::*pfn)(UINT)) {
    return {WM_TIMER, 0, 0, FALSE, [pfn](CCmdTarget* w, WPARAM wp, LPARAM) -> LRESULT {
                (static_cast<T*>(w)->*pfn)(static_cast<UINT>(wp));
                return 0;
            }};
}
template <class T>
AFX_MSGMAP_ENTRY Paint(void (T::*pfn)()) {
    return {WM_PAINT, 0, 0, FALSE, [pfn](CCmdTarget* w, WPARAM, LPARAM) -> LRESULT {
                (static_cast<T*>(w)->*pfn)();
                return 0;
            }};
}
template <class T>
AFX_MSGMAP_ENTRY SysCommand(void (T::*pfn)(UINT, LPARAM)) {
    return {WM_SYSCOMMAND, 0, 0, FALSE, [pfn](CCmdTarget* w, WPARAM wp, LPARAM lp) -> LRESULT {
                (static_cast<T*>(w)->*pfn)(static_cast<UINT>(wp), lp);
                return 0;
            }};
}
template <class T>
AFX_MSGMAP_ENTRY QueryDragIcon(HCURSOR (T::*pfn)()) {
    return {WM_QUERYDRAGICON, 0, 0, FALSE, [pfn](CCmdTarget* w, WPARAM, LPARAM) -> LRESULT {
                return reinterpret_cast<LRESULT>((static_cast<T*>(w)->*pfn)());
            }};
}
// The window that wParam names, as CWnd::FromHandle gives it.
CWnd* WndFromParam(WPARAM wParam);
// WM_CONTEXTMENU: the window clicked (or the one with the focus) and the
// point on the screen; (-1, -1) when the keyboard asked for the menu.
template <class T>
AFX_MSGMAP_ENTRY ContextMenu(void (T::*pfn)(CWnd*, CPoint)) {
    return {WM_CONTEXTMENU, 0, 0, FALSE, [pfn](CCmdTarget* w, WPARAM wp, LPARAM lp) -> LRESULT {
                (static_cast<T*>(w)->*pfn)(WndFromParam(wp),
                                           CPoint(static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))));
                return 0;
            }};
}
// A notification the control sends to its parent, handled by the control itself.
template <class T>
AFX_MSGMAP_ENTRY NotifyReflect(UINT code, void (T::*pfn)(NMHDR*, LRESULT*)) {
    return {WM_NOTIFY, code, 0, TRUE, [pfn](CCmdTarget* w, WPARAM, LPARAM lp) -> LRESULT {
                LRESULT result = 0;
                (static_cast<T*>(w)->*pfn)(reinterpret_cast<NMHDR*>(lp), &result);
                return result;
            }};
}
}  // namespace afx

#define ON_COMMAND(id, memberFxn) afx::Command<ThisClass>(id, memberFxn),
#define ON_BN_CLICKED(id, memberFxn) afx::Command<ThisClass>(id, memberFxn),
#define ON_MESSAGE(message, memberFxn) afx::Message<ThisClass>(message, memberFxn),
#define ON_WM_TIMER() afx::Timer<ThisClass>(&ThisClass::OnTimer),
#define ON_WM_PAINT() afx::Paint<ThisClass>(&ThisClass::OnPaint),
#define ON_WM_SYSCOMMAND() afx::SysCommand<ThisClass>(&ThisClass::OnSysCommand),
#define ON_WM_QUERYDRAGICON() afx::QueryDragIcon<ThisClass>(&ThisClass::OnQueryDragIcon),
#define ON_WM_CONTEXTMENU() afx::ContextMenu<ThisClass>(&ThisClass::OnContextMenu),
#define ON_NOTIFY_REFLECT(code, memberFxn) afx::NotifyReflect<ThisClass>(code, memberFxn),
