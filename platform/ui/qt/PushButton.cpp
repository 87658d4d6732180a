#include "platform/ui/qt/Widgets.h"

namespace ui {

// The dialog decides which button Enter presses, not the toolkit.
PushButton::PushButton(QWidget* parent) : QPushButton(parent) { setAutoDefault(false); }

}  // namespace ui
