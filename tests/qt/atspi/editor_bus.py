"""The running editor as the scripts beside this one find it on the AT-SPI bus."""
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

# The rows and items of lists are their texts; each costs a round trip.
LEAVES = {"tree", "list", "combo box", "table"}


def editor_on_the_bus(seconds=15):
    deadline = time.time() + seconds
    while time.time() < deadline:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app and app.get_name() == "duskmarrow-editor":
                return app
        time.sleep(0.1)
    return None


def every(node, wanted):
    """The node and the nodes under it that `wanted` takes, depth first."""
    if wanted(node):
        yield node
    if node.get_role_name() in LEAVES:
        return
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child:
            yield from every(child, wanted)


def first(node, role, name=None):
    return next(every(node, lambda n: n.get_role_name() == role
                      and (name is None or n.get_name() == name)), None)


def field_parts(app, name):
    """The numeric field and its text, which has the focus and is a spin button too."""
    spin = first(app, "spin button", name)
    if not spin:
        return None, None
    return spin, next(every(spin, lambda n: n != spin and "Text" in n.get_interfaces()), None)


def text_of(node):
    """The node's text, or None where it has no text interface."""
    if "Text" not in node.get_interfaces():
        return None
    return Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))
