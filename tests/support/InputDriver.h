// The user's hands: clicks, keys and typed text delivered to windows as the
// window system delivers them, so that they take the paths a user's input
// takes. Points are in the window's client coordinates. Declared free of
// the toolkit; each backend's kit implements it (qt/InputDriver.cpp).
#pragma once

#include <string>

#include "platform/ui/Wnd.h"

namespace testkit {

enum KeyModifiers : unsigned { kNoModifier = 0, kShift = 1, kControl = 2, kAlt = 4 };

// A click (press and release) of the left button; without a point, in the
// middle of the window.
void Click(CWnd& wnd);
void Click(CWnd& wnd, POINT pt);
void DoubleClick(CWnd& wnd, POINT pt);
// A click of the right button.
void RightClick(CWnd& wnd, POINT pt);

// Presses and releases a key (a virtual-key code: VK_..., 'A' to 'Z', '0'
// to '9') in the window, with the modifiers held.
void PressKey(CWnd& wnd, UINT nVirtKey, unsigned modifiers = kNoModifier);

// Types the text (UTF-8) into the window one character at a time, as the
// keyboard or an input method delivers it.
void TypeText(CWnd& wnd, const std::string& utf8);

// Puts the text (UTF-8) on the clipboard and pastes it into the window with
// Ctrl+V.
void PasteText(CWnd& wnd, const std::string& utf8);

// The close box in a top-level window's title bar.
void ClickCloseBox(CWnd& wnd);

// Shows the window and makes it the active one, as a click on it does, so
// that focus changes reach its controls as on a desktop.
void Activate(CWnd& wnd);

// Moves the mouse pointer to a point of the screen.
void MoveCursor(int x, int y);

// Delivers the messages posted so far.
void DeliverPostedMessages();

}  // namespace testkit
