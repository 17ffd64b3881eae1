"""What a screen reader hears of the values, over the AT-SPI bus, with a
character open: each choice with its label and its item, on focus and after a
change; the numeric field with the row "Set" writes and its range; the name's
selection whole; a step of the field told as the focused text's new value; and
the field's length limit held against the bus's writes.

Run by screen_reader_view.sh with the character of make_character; exits 1 on a
fault and prints each.
"""
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

from editor_bus import editor_on_the_bus, every, field_parts, first, text_of  # noqa: E402

DOWN, UP, TAB, SPACE = 0xFF54, 0xFF52, 0xFF09, 0x20

faults = []
focus_events = []
value_events = []


def check(ok, fault):
    if not ok:
        faults.append(fault)
    return ok


def pump(seconds):
    """Lets the bus's events in for a while."""
    context = GLib.MainContext.default()
    deadline = time.time() + seconds
    while time.time() < deadline:
        while context.iteration(False):
            pass
        time.sleep(0.02)


def wait_for(condition, seconds=3):
    deadline = time.time() + seconds
    while time.time() < deadline:
        pump(0.05)
        if condition():
            return True
    return condition()


def key(sym):
    Atspi.generate_keyboard_event(sym, None, Atspi.KeySynthType.SYM)
    pump(0.15)


def focused(node):
    return node.get_state_set().contains(Atspi.StateType.FOCUSED)


def label_of(node):
    for relation in node.get_relation_set():
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
            return relation.get_target(0).get_name()
    return None


def show_page(app, caption):
    tab = first(app, "page tab", caption)
    Atspi.Action.do_action(tab, 0)
    wait_for(lambda: tab.get_parent().get_name() == caption)


def tab_to(node, what):
    """Tab until the node has the focus, as a keyboard user gets there."""
    for _ in range(20):
        if focused(node):
            return True
        key(TAB)
        wait_for(lambda: focused(node), 0.3)
    return check(focused(node), f"Tab never reached {what}")


def on_focus(event):
    if event.detail1:
        focus_events.append(event.source.get_name())


def on_value(event):
    source = event.source
    value_events.append((source.get_role_name(), "Text" in source.get_interfaces(),
                         Atspi.Value.get_current_value(source), focused(source)))


def choices(app):
    """Each choice is read with its label and item; Down is heard as the next item."""
    cases = [("Class:", "Amazon", "Sorceress"), ("Difficult:", "Normal", "Nightmare"),
             ("Profi:", "No", "Yes")]
    boxes = {label_of(box): box for box in every(app, lambda n: n.get_role_name() == "combo box")}
    for label, item, following in cases:
        box = boxes.get(label)
        if not check(box is not None, f"no drop-down list labelled \"{label}\""):
            continue
        if not tab_to(box, f"the choice \"{label}\""):
            continue
        check(text_of(box) == item,
              f"\"{label}\" offers no value \"{item}\" to read")
        del focus_events[:]
        key(DOWN)
        check(wait_for(lambda: following in focus_events),
              f"after Down, \"{label}\" told of no \"{following}\" (focus went to {focus_events})")
        check(text_of(box) == following, f"after Down, \"{label}\" reads \"{text_of(box)}\"")


def name_selection(app):
    """Tab selects the whole name, and the bus reports every character of it:
    the selection, one run of attributes over the text (a reader builds what it
    says from the runs), and the word at its end, which is asked for in time."""
    name = first(app, "text", "Name")
    if not tab_to(name, "the name"):
        return
    selection = Atspi.Text.get_selection(name, 0)
    selected = Atspi.Text.get_text(name, selection.start_offset, selection.end_offset)
    check(selected == "Kestrel", f"the name's selection reads \"{selected}\"")
    run = Atspi.Text.get_attribute_run(name, 6, False)
    check((run.start_offset, run.end_offset) == (0, 7),
          f"the name's last character is in the run {run.start_offset} to {run.end_offset}")
    Atspi.set_timeout(3000, -1)
    # The call that asks for a word at an offset has no newer form in Qt 6.4.
    warnings.simplefilter("ignore", DeprecationWarning)
    try:
        word = Atspi.Text.get_text_at_offset(name, 7, Atspi.TextBoundaryType.WORD_START)
        check(word.content == "", f"the word at the name's end is \"{word.content}\"")
    except GLib.Error as error:
        faults.append(f"the word at the name's end: {error.message}")
        return False  # the editor no longer answers
    finally:
        Atspi.set_timeout(-1, -1)


def described_as(parts, wanted):
    return all(part.get_description() == wanted for part in parts)


def field_description(app):
    """The field tells which row "Set" writes and its range, as the row changes."""
    show_page(app, "Charakter")
    tree = first(app, "tree", "Attributes")
    parts = field_parts(app, "Value")
    tab_to(tree, "the attribute list")
    for keys, wanted in [([], "Level, 0 to 255"), ([DOWN, DOWN], "Strength, 0 to 999999999"),
                         ([DOWN] * 6, "Stamina, 0 to 9999"), ([UP] * 8, "Level, 0 to 255")]:
        for sym in keys:
            key(sym)
        check(wait_for(lambda: described_as(parts, wanted)),
              f"the attribute field is described as \"{parts[1].get_description()}\", "
              f"not \"{wanted}\"")
    show_page(app, "Skills")
    tree = first(app, "tree", "Skills")
    parts = field_parts(app, "Skill points")
    tab_to(tree, "the skill list")
    key(DOWN)
    # The second row's caption: after the two column headers, two cells a row.
    wanted = f"{tree.get_child_at_index(4).get_name()}, 0 to 255"
    check(wait_for(lambda: described_as(parts, wanted)),
          f"the skill field is described as \"{parts[1].get_description()}\", not \"{wanted}\"")


def steps_reported(app):
    """A step by the keys or by the spin button is told as a new value of the
    text that has the focus: a screen reader speaks a value change of the
    focused object alone. An emptied text tells of none."""
    show_page(app, "Charakter")
    tab_to(first(app, "tree", "Attributes"), "the attribute list")
    key(SPACE)  # the keyboard's click on the current row loads its value
    spin, text = field_parts(app, "Value")
    if not tab_to(text, "the attribute field"):
        return
    button = first(spin, "push button", "Step")
    place = Atspi.Component.get_extents(button, Atspi.CoordType.SCREEN)

    def click(quarter):
        Atspi.generate_mouse_event(place.x + place.width * quarter // 4,
                                   place.y + place.height * quarter // 4, "b1c")

    start = int(text_of(text))
    for label, step, delta in [("Up", lambda: key(UP), 1), ("Down", lambda: key(DOWN), 0),
                               ("the spin button's upper half", lambda: click(1), 1),
                               ("the spin button's lower half", lambda: click(3), 0)]:
        del value_events[:]
        step()
        wanted = start + delta
        heard = wait_for(lambda: any(role == "spin button" and is_text and value == wanted and focus
                                     for role, is_text, value, focus in value_events))
        check(heard, f"after {label}, the focused text told of no value {wanted} "
                     f"(told: {value_events})")
        check(text_of(text) == str(wanted), f"after {label}, the field reads \"{text_of(text)}\"")
    # An emptied field has no number: a reader told of one would speak "0".
    del value_events[:]
    Atspi.EditableText.set_text_contents(text, "")
    pump(0.3)
    check(text_of(text) == "" and not value_events,
          f"the emptied field reads \"{text_of(text)}\" and told of the values {value_events}")


def length_limit(app):
    """Writes through the bus's editable text stop at the field's length."""
    for page, list_name, field_name, limit in [("Charakter", "Attributes", "Value", 9),
                                               ("Skills", "Skills", "Skill points", 3)]:
        show_page(app, page)
        tab_to(first(app, "tree", list_name), f"the list \"{list_name}\"")
        key(SPACE)  # the keyboard's click on the current row enables the field
        _, text = field_parts(app, field_name)
        if not check(wait_for(lambda: text.get_state_set().contains(Atspi.StateType.ENABLED)),
                     f"a click on a row did not enable \"{field_name}\""):
            continue
        Atspi.EditableText.set_text_contents(text, "1234567890123")
        pump(0.2)
        check(text_of(text) == "1234567890123"[:limit],
              f"\"{field_name}\" took \"{text_of(text)}\" by replacing its text")
        Atspi.EditableText.insert_text(text, 1, "55555", 5)
        pump(0.2)
        check(text_of(text) == "1234567890123"[:limit],
              f"\"{field_name}\" took \"{text_of(text)}\" by an insertion into a full field")
        Atspi.EditableText.set_text_contents(text, "7")
        Atspi.EditableText.insert_text(text, 0, "1234567890", 10)
        pump(0.2)
        check(text_of(text) == "1234567890"[:limit - 1] + "7",
              f"\"{field_name}\" took \"{text_of(text)}\" by an insertion before its text")


def main():
    app = editor_on_the_bus()
    if not app:
        print("the editor did not appear on the AT-SPI bus within 15 s")
        return 1
    listener = Atspi.EventListener.new(on_focus)
    listener.register("object:state-changed:focused")
    values = Atspi.EventListener.new(on_value)
    values.register("object:property-change:accessible-value")
    show_page(app, "Settings")
    name = first(app, "text", "Name")
    if not wait_for(lambda: text_of(name) == "Kestrel", 10):
        print("the character was not opened within 10 s")
        return 1
    # Key presses reach the active window; without a window manager a click activates it.
    frame = app.get_child_at_index(0)
    place = Atspi.Component.get_extents(frame, Atspi.CoordType.SCREEN)
    Atspi.generate_mouse_event(place.x + 300, place.y + 240, "b1c")
    if not wait_for(lambda: frame.get_state_set().contains(Atspi.StateType.ACTIVE)):
        print("the window could not be activated")
        return 1
    for part in (choices, name_selection, field_description, steps_reported, length_limit):
        if part(app) is False:
            break
    for fault in faults:
        print("FAULT:", fault)
    print(f"{len(faults)} faults")
    return 1 if faults else 0


sys.exit(main())
