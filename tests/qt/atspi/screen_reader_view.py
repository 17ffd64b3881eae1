"""What a screen reader is told of the running editor over the AT-SPI bus.

Run by screen_reader_view.sh inside a private session bus; prints what each
page offers and exits 1 on a fault: a component's own name read aloud, a
picture without its name, or a write into the disabled numeric field.
"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

from editor_bus import LEAVES, editor_on_the_bus, field_parts, first, text_of  # noqa: E402

COMPONENT_NAMES = {
    "Form1", "PageControl1", "PageControl2", "StrHolder1", "OpenDialog1", "Panel1",
    "Image1", "Image2", "Bevel1", "GroupBox1", "Edit2", "ListBox1", "Update1",
} | {f"TabSheet{i}" for i in range(1, 6)} | {f"Button{i}" for i in range(1, 5)} \
  | {f"Label{i}" for i in (1, 2, 3, 5, 6, 7)} | {f"ComboBox{i}" for i in (2, 3, 4)} \
  | {"ListView1", "ListView2", "SpinEdit1", "SpinEdit2"}

faults = []


def shown(node, depth=0):
    """(depth, role, name) of the node and every shown node under it."""
    role = node.get_role_name()
    yield depth, role, node.get_name()
    if role in LEAVES:
        return
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child and child.get_state_set().contains(Atspi.StateType.SHOWING):
            yield from shown(child, depth + 1)


# Qt's tab bar is named after its current tab.
def show_page(app, caption):
    tab = first(app, "page tab", caption)
    Atspi.Action.do_action(tab, 0)
    deadline = time.time() + 5
    while time.time() < deadline and tab.get_parent().get_name() != caption:
        time.sleep(0.05)


def main():
    app = editor_on_the_bus()
    if not app:
        print("the editor did not appear on the AT-SPI bus within 15 s")
        return 1
    pictures = {"General": "Tower at dusk", "Info": "Program icon"}
    for page in ("General", "Settings", "Skills", "Info"):
        show_page(app, page)
        print(f"--- {page}")
        heard = list(shown(app))
        for depth, role, name in heard:
            print(f"{'  ' * depth}{role} \"{name}\"")
            if name in COMPONENT_NAMES:
                faults.append(f"{page}: {role} reads the component name \"{name}\"")
        if page in pictures and ("image", pictures[page]) not in {(r, n) for _, r, n in heard}:
            faults.append(f"{page}: no image named \"{pictures[page]}\"")

    show_page(app, "Settings")
    show_page(app, "Charakter")
    field, text = field_parts(app, "Value")
    before = text_of(text)
    Atspi.EditableText.set_text_contents(text, "77")
    Atspi.Value.set_current_value(field, 42.0)
    Atspi.Value.set_current_value(text, 43.0)
    time.sleep(0.2)
    if text_of(text) != before:
        faults.append(f"the disabled field took \"{text_of(text)}\" over the bus")
    if first(app, "push button", "Set").get_state_set().contains(Atspi.StateType.ENABLED):
        faults.append("a write into the disabled field enabled \"Set\"")

    for fault in faults:
        print("FAULT:", fault)
    return 1 if faults else 0


sys.exit(main())
