#include "platform/ui/qt/Handle.h"

#include <QObject>
#include <unordered_map>
#include <unordered_set>

#include "platform/ui/Backend.h"
#include "platform/ui/qt/Layer.h"
#include "platform/ui/qt/Menu.h"

namespace {

// Registered handles, by widget and by address. A handle leaves both tables
// (and is freed) when its widget is destroyed, so a stale HWND is never
// dereferenced: every lookup goes through the tables first. The tables are
// never destroyed, since widgets may outlive static destruction.
struct Registry {
    std::unordered_map<const QObject*, std::unique_ptr<HWND__>> byWidget;
    std::unordered_set<const HWND__*> live;
};

Registry& Handles() {
    static Registry* registry = new Registry;
    return *registry;
}

void ForgetWidget(const QObject* widget) {
    Registry& reg = Handles();
    auto it = reg.byWidget.find(widget);
    if (it == reg.byWidget.end()) return;
    std::unique_ptr<HWND__> handle = std::move(it->second);
    reg.byWidget.erase(it);
    reg.live.erase(handle.get());
    ui::WindowDestroyed(handle.get());
}

}  // namespace

HWND__::~HWND__() = default;

BOOL ui::IsWindow(HWND hWnd) { return IsLiveHandle(hWnd) ? TRUE : FALSE; }

HWND BindWindow(QWidget* widget, CWnd* wnd, int nID) {
    if (!widget) return nullptr;
    Registry& reg = Handles();
    auto& slot = reg.byWidget[widget];
    if (!slot) {
        slot = std::make_unique<HWND__>();
        slot->widget = widget;
        reg.live.insert(slot.get());
        QObject::connect(widget, &QObject::destroyed, [](QObject* obj) { ForgetWidget(obj); });
        ui::InstallEventFilter();
    }
    HWND h = slot.get();
    if (nID != 0) h->id = nID;
    ui::AttachObject(h, wnd);
    return h;
}

QWidget* WidgetOf(HWND hWnd) { return IsLiveHandle(hWnd) ? hWnd->widget.data() : nullptr; }

HWND HandleOf(const QWidget* widget) {
    Registry& reg = Handles();
    auto it = reg.byWidget.find(widget);
    return it == reg.byWidget.end() ? nullptr : it->second.get();
}

bool IsLiveHandle(HWND hWnd) { return hWnd && Handles().live.count(hWnd) != 0 && !hWnd->widget.isNull(); }
