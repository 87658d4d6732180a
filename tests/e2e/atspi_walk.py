"""What a screen reader finds in the running program, over AT-SPI.

Walks the main window (its buttons, and its list as a table: the headings,
one row an entry, a cell for name, URL and status), runs a pass with 情報更新
and hears the status cell's new text announced, moves the focus and the
selection with the mouse and the keyboard and hears them move, then opens the
entry dialog (新規登録) and the config dialog (the tray icon's menu, コンフィグ)
and reads their controls by the names their labels give.

Usage: atspi_walk.py NAME_CHANGED NAME_SAME URL_CHANGED URL_SAME INTERVAL
The program runs with two entries, the first one's page changed since its
baseline, and the check interval INTERVAL in its settings.
"""

import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

name_changed, name_same, url_changed, url_same, interval = sys.argv[1:6]


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def step(message):
    print("ok: " + message, flush=True)


def poll(find, what, seconds=10):
    """The first true answer of find() within the time, else a failure."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            found = find()
        except Exception:  # an object that went while it was read
            found = None
        if found:
            return found
        time.sleep(0.2)
    fail(what() if callable(what) else what)


def descendants(acc):
    for i in range(acc.childCount):
        child = acc[i]
        if child is None:
            continue
        yield child
        yield from descendants(child)


def find(acc, role, name=None):
    for d in descendants(acc):
        if d.getRole() == role and (name is None or d.name == name):
            return d
    return None


def tree(acc, depth=0):
    """The roles and names under acc, to see what a failure found."""
    lines = []
    for i in range(acc.childCount):
        c = acc[i]
        if c is not None:
            lines.append("  " * depth + "%s %r" % (c.getRoleName(), c.name))
            lines.extend(tree(c, depth + 1))
    return lines


def app():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        a = desktop[i]
        if a is not None and a.name == "pelkin":
            return a
    return None


def window(role, name):
    a = app()
    if a is None:
        return None
    for i in range(a.childCount):
        w = a[i]
        if w is not None and w.getRole() == role and w.name == name:
            return w
    return None


def press(acc):
    action = acc.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "press", "click", "Toggle"):
            action.doAction(i)
            return
    fail("%s %r has no press action" % (acc.getRoleName(), acc.name))


def hear(event_type, matches, act, what, seconds=15):
    """Runs act() and waits for an event of the type whose source matches."""
    heard = []

    def on_event(event):
        try:
            if matches(event):
                heard.append(event.source)
                pyatspi.Registry.stop()
        except Exception:
            pass

    def give_up():
        pyatspi.Registry.stop()
        return False

    pyatspi.Registry.registerEventListener(on_event, event_type)
    # The program learns of the listener over the bus: it acts a moment later.
    GLib.timeout_add(700, lambda: act() and False)
    GLib.timeout_add(seconds * 1000, give_up)
    pyatspi.Registry.start()
    pyatspi.Registry.deregisterEventListener(on_event, event_type)
    if not heard:
        fail(what)
    return heard[0]


def cell_texts(table):
    t = table.queryTable()
    return [[t.getAccessibleAt(r, c).name for c in range(t.nColumns)] for r in range(t.nRows)]


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def centre(acc):
    x, y, w, h = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return str(x + w // 2), str(y + h // 2)


# The main window and its controls.
main = poll(lambda: window(pyatspi.ROLE_FRAME, "Zandowa"), "no frame named Zandowa in the program's tree")
for label in ("開始", "新規登録", "削除", "情報更新", "終了"):
    if find(main, pyatspi.ROLE_PUSH_BUTTON, label) is None:
        fail("the main window has no button %s" % label)
step("the main window reads as a frame named Zandowa with its five buttons")

table = poll(lambda: find(main, pyatspi.ROLE_TABLE), "the list is no table")
t = table.queryTable()
headings = [t.getColumnHeader(c).name if t.getColumnHeader(c) else None for c in range(t.nColumns)]
if headings != ["名前", "url", "更新"]:
    fail("the list's column headers: %r" % headings)
before = [[name_changed, url_changed, "未更新"], [name_same, url_same, "未更新"]]
if cell_texts(table) != before:
    fail("the list's cells before the pass: %r" % cell_texts(table))
if table.childCount != 3 * (1 + 2):
    fail("the table has %d children, not three headings and six cells" % table.childCount)
for r in range(2):
    for c in range(3):
        cell = t.getAccessibleAt(r, c)
        if cell.getRole() != pyatspi.ROLE_TABLE_CELL:
            fail("cell (%d, %d) is a %s" % (r, c, cell.getRoleName()))
        if (t.getRowAtIndex(cell.getIndexInParent()), t.getColumnAtIndex(cell.getIndexInParent())) != (r, c):
            fail("cell (%d, %d) is not where its index in the table says" % (r, c))
step("the list reads as a table: headings %s, rows %s" % (headings, before))

# A pass: the first entry's status cell announces its new text.
refresh = find(main, pyatspi.ROLE_PUSH_BUTTON, "情報更新")
source = hear(
    "object:property-change:accessible-name",
    lambda e: e.source.getRole() == pyatspi.ROLE_TABLE_CELL and e.source.name == "更新有り",
    lambda: press(refresh),
    "the pass announced no status cell reading 更新有り",
)
if source.getIndexInParent() != (1 + 0) * 3 + 2:
    fail("the announced cell is child %d, not the first row's status" % source.getIndexInParent())
after = [[name_changed, url_changed, "更新有り"], [name_same, url_same, "未更新"]]
poll(lambda: cell_texts(table) == after, "the list's cells after the pass: %r" % cell_texts(table))
step("the pass announced the first row's status as 更新有り; rows now %s" % after)

# The focus and the selection as the user moves them.
wid = subprocess.run(
    ["xdotool", "search", "--onlyvisible", "--name", "^Zandowa$"], capture_output=True, text=True
).stdout.split()[0]
xdotool("windowfocus", "--sync", wid)
second = t.getAccessibleAt(1, 1)
focused = hear(
    "object:state-changed:focused",
    lambda e: e.detail1 == 1 and e.source.getRole() == pyatspi.ROLE_TABLE_CELL,
    lambda: xdotool("mousemove", *centre(second), "click", "1"),
    "a click on the second row focused no cell",
)
if focused.getIndexInParent() != (1 + 1) * 3 + 0 or focused.name != name_same:
    fail("the click focused %r (child %d), not the second row" % (focused.name, focused.getIndexInParent()))
if t.getSelectedRows() != [1] or not t.getAccessibleAt(1, 2).getState().contains(pyatspi.STATE_SELECTED):
    fail("after the click the selected rows are %r" % t.getSelectedRows())
focused = hear(
    "object:state-changed:focused",
    lambda e: e.detail1 == 1 and e.source.getRole() == pyatspi.ROLE_TABLE_CELL,
    lambda: xdotool("key", "--window", wid, "Up"),
    "Up focused no cell",
)
if focused.name != name_changed or t.getSelectedRows() != [0]:
    fail("Up focused %r with rows %r selected, not the first row" % (focused.name, t.getSelectedRows()))
if t.getAccessibleAt(1, 0).getState().contains(pyatspi.STATE_SELECTED):
    fail("the second row still reads as selected")
step("a click on the second row and Up moved the focused and selected row, announced")

# The entry dialog: its edit boxes named by their labels.
press(find(main, pyatspi.ROLE_PUSH_BUTTON, "新規登録"))
entry = poll(lambda: window(pyatspi.ROLE_DIALOG, "URL指定"), lambda: "no dialog named URL指定:\n" + "\n".join(tree(app())))
texts = [d.name for d in descendants(entry) if d.getRole() == pyatspi.ROLE_TEXT]
if texts != ["名前を入力してください", "URLを指定してください"]:
    fail("the entry dialog's edit boxes are named %r" % texts)
url_edit = find(entry, pyatspi.ROLE_TEXT, "URLを指定してください")
labels = [
    r.getTarget(0).name for r in url_edit.getRelationSet() if r.getRelationType() == pyatspi.RELATION_LABELLED_BY
]
if labels != ["URLを指定してください"]:
    fail("the URL's edit box is labelled by %r" % labels)
for label in ("登録", "取り消し"):
    if find(entry, pyatspi.ROLE_PUSH_BUTTON, label) is None:
        fail("the entry dialog has no button %s" % label)
press(find(entry, pyatspi.ROLE_PUSH_BUTTON, "取り消し"))
poll(lambda: window(pyatspi.ROLE_DIALOG, "URL指定") is None, "取り消し did not close the entry dialog")
step("the entry dialog: edit boxes %s, labelled by their labels; 登録 and 取り消し" % texts)

# Monitoring: the window goes to the tray; the icon's menu opens the config.
press(find(main, pyatspi.ROLE_PUSH_BUTTON, "開始"))


def tray_icon():
    out = subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--classname", "pelkin"], capture_output=True, text=True
    ).stdout.split()
    for w in out:
        name = subprocess.run(["xdotool", "getwindowname", w], capture_output=True, text=True).stdout.strip()
        if name in ("", "pelkin"):
            return w
    return None


poll(tray_icon, "no tray icon window after 開始")


# A popup menu is no child of the program's tree: a screen reader meets it
# through the focus of its item, which Down gives.
def open_tray_menu():
    def act():
        xdotool("mousemove", "--window", tray_icon(), "8", "8", "click", "3")
        time.sleep(0.5)
        xdotool("key", "Down")

    time.sleep(0.6)
    item = hear(
        "object:state-changed:focused",
        lambda e: e.detail1 == 1 and e.source.getRole() == pyatspi.ROLE_MENU_ITEM,
        act,
        "no item of the tray icon's menu took the focus",
    )
    return item.parent


menu = open_tray_menu()
# The items read as they show, the mnemonic in its brackets.
items = [menu[i].name for i in range(menu.childCount) if menu[i].getRole() == pyatspi.ROLE_MENU_ITEM]
if items != ["開く(O)", "コンフィグ(C)", "終了(X)"]:
    fail("the tray icon's menu reads %r" % items)
press(find(menu, pyatspi.ROLE_MENU_ITEM, "コンフィグ(C)"))
config = poll(lambda: window(pyatspi.ROLE_DIALOG, "コンフィグ"), lambda: "no dialog named コンフィグ:\n" + "\n".join(tree(app())))
label = "更新状況を検査する秒数"
if find(config, pyatspi.ROLE_TEXT, label) is None:
    fail("the interval's edit box is not named %s: %r" % (label, [d.name for d in descendants(config)]))
spin = find(config, pyatspi.ROLE_SPIN_BUTTON)
if spin is None or spin.name != label:
    fail("the up-down control reads as %r" % (spin and spin.name))
if spin.queryValue().currentValue != float(interval):
    fail("the up-down control's value is %r, not %s" % (spin.queryValue().currentValue, interval))
for role, names in (
    (pyatspi.ROLE_CHECK_BOX, ("本文だけを比べる", "数字の違いを無視する")),
    (pyatspi.ROLE_PUSH_BUTTON, ("OK", "ｷｬﾝｾﾙ")),
):
    for n in names:
        if find(config, role, n) is None:
            fail("the config dialog has no %s %s" % (pyatspi.Role(role), n))
press(find(config, pyatspi.ROLE_PUSH_BUTTON, "ｷｬﾝｾﾙ"))
poll(lambda: window(pyatspi.ROLE_DIALOG, "コンフィグ") is None, "ｷｬﾝｾﾙ did not close the config dialog")
step("the config dialog: the edit box and the up-down (value %s) named %s; its check boxes and buttons" % (interval, label))

menu = open_tray_menu()
press(find(menu, pyatspi.ROLE_MENU_ITEM, "終了(X)"))
print("PASS")
