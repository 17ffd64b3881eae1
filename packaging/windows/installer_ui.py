#!/usr/bin/env python3
"""Gives the installer that wixl built the dialogs it cannot write itself.

wixl (msitools) builds no Dialog, Control or ControlEvent tables, so a
double-clicked package would install without showing anything. This adds the
usual short sequence as the installer's own tables, imported with msibuild:
a welcome page that says where the programs go and under which licence,
progress, and a last page with the choice to start the editor; pages for a
cancelled and a failed installation; and, once installed, a page to repair
or remove it. It also lets a build of the same version replace the one
installed (one entry under the installed apps, whatever the build) and fills
the entry's install location.

Usage: installer_ui.py PACKAGE.msi
"""
import subprocess
import sys
import tempfile
from pathlib import Path

# Dialog attributes: visible, modal, can be minimised; the progress page is
# modeless, so that the installation runs while it shows.
MODAL = 1 | 2 | 4
MODELESS = 1 | 4
# Control attributes.
SHOWN = 1 | 2
TRANSPARENT_TEXT = SHOWN | 0x10000 | 0x20000  # transparent, no & prefix
PROGRESS_BAR = SHOWN | 0x10000

WIDTH, HEIGHT = 370, 200
TITLE = "[ProductName] Setup"


def buttons(dialog, *names):
    """A row of push buttons at the bottom right, in the order given."""
    rows = []
    x = WIDTH - 10 - 66 * len(names)
    for name, text in names:
        rows.append((dialog, name, "PushButton", x, HEIGHT - 27, 60, 17, SHOWN, None, text))
        x += 66
    return rows


def line(dialog):
    return [(dialog, "BottomLine", "Line", 0, HEIGHT - 37, WIDTH, 0, 1, None, None)]


def heading(dialog, text):
    return [(dialog, "Heading", "Text", 15, 12, WIDTH - 30, 30, TRANSPARENT_TEXT, None,
             "{\\DlgTitle}" + text)]


def text(dialog, name, y, height, words):
    return [(dialog, name, "Text", 15, y, WIDTH - 30, height, TRANSPARENT_TEXT, None, words)]


DIALOGS = [
    # name, attributes, first control, default, cancel
    ("WelcomeDlg", MODAL, "Install", "Install", "Cancel"),
    ("ProgressDlg", MODELESS, "Cancel", "Cancel", "Cancel"),
    ("ExitDlg", MODAL, "Finish", "Finish", "Finish"),
    ("UserExitDlg", MODAL, "Finish", "Finish", "Finish"),
    ("FatalErrorDlg", MODAL, "Finish", "Finish", "Finish"),
    ("MaintenanceDlg", MODAL, "Repair", "Cancel", "Cancel"),
]

CONTROLS = (
    heading("WelcomeDlg", "Install the Duskmarrow character editor [ProductVersion]")
    + text("WelcomeDlg", "Where", 50, 40,
           "The editor and its headless tool are installed for you alone, without "
           "administrator rights, into [INSTALLDIR], with an entry in the Start menu.")
    + text("WelcomeDlg", "Licence", 95, 40,
           "The editor is free software under the MIT licence; its text is installed "
           "beside the programs as LICENSE.txt.")
    + line("WelcomeDlg")
    + buttons("WelcomeDlg", ("Install", "&Install"), ("Cancel", "Cancel"))
    + heading("ProgressDlg", "Installing the Duskmarrow character editor")
    + text("ProgressDlg", "ActionText", 55, 15, "")
    + [("ProgressDlg", "ProgressBar", "ProgressBar", 15, 75, WIDTH - 30, 12, PROGRESS_BAR,
        None, "Progress")]
    + line("ProgressDlg")
    + buttons("ProgressDlg", ("Cancel", "Cancel"))
    + heading("ExitDlg", "The Duskmarrow character editor is installed")
    + text("ExitDlg", "Done", 50, 40,
           "It is in [INSTALLDIR] and in the Start menu as \"Duskmarrow character editor\". "
           "Remove it again under the installed apps.")
    + [("ExitDlg", "Launch", "CheckBox", 15, 100, WIDTH - 30, 17, SHOWN, "LAUNCHEDITOR",
        "&Start the editor now")]
    + line("ExitDlg")
    + buttons("ExitDlg", ("Finish", "&Finish"))
    + heading("UserExitDlg", "The installation was cancelled")
    + text("UserExitDlg", "Done", 50, 40, "Nothing was installed or changed.")
    + line("UserExitDlg")
    + buttons("UserExitDlg", ("Finish", "&Finish"))
    + heading("FatalErrorDlg", "The installation failed")
    + text("FatalErrorDlg", "Done", 50, 40,
           "It ended before it was complete, and nothing was changed. Try again, or "
           "unpack the zip of the same version instead: it needs no installing.")
    + line("FatalErrorDlg")
    + buttons("FatalErrorDlg", ("Finish", "&Finish"))
    + heading("MaintenanceDlg", "The Duskmarrow character editor is installed")
    + text("MaintenanceDlg", "Choice", 50, 40,
           "Install its files again (repair), or remove it. Your characters and their "
           "backups stay where they are.")
    + line("MaintenanceDlg")
    + buttons("MaintenanceDlg", ("Repair", "&Repair"), ("Remove", "Re&move"),
              ("Cancel", "Cancel"))
)

# dialog, control, event, argument, condition, ordering
EVENTS = [
    ("WelcomeDlg", "Install", "EndDialog", "Return", "1", 1),
    ("WelcomeDlg", "Cancel", "EndDialog", "Exit", "1", 1),
    ("ProgressDlg", "Cancel", "EndDialog", "Exit", "1", 1),
    ("ExitDlg", "Finish", "DoAction", "LaunchEditor", 'LAUNCHEDITOR = "1" AND NOT Installed', 1),
    ("ExitDlg", "Finish", "EndDialog", "Return", "1", 2),
    ("UserExitDlg", "Finish", "EndDialog", "Exit", "1", 1),
    ("FatalErrorDlg", "Finish", "EndDialog", "Exit", "1", 1),
    ("MaintenanceDlg", "Repair", "Reinstall", "ALL", "1", 1),
    ("MaintenanceDlg", "Repair", "ReinstallMode", "ecmus", "1", 2),
    ("MaintenanceDlg", "Repair", "EndDialog", "Return", "1", 3),
    ("MaintenanceDlg", "Remove", "Remove", "ALL", "1", 1),
    ("MaintenanceDlg", "Remove", "EndDialog", "Return", "1", 2),
    ("MaintenanceDlg", "Cancel", "EndDialog", "Exit", "1", 1),
]

# The starting choice shows only when something was installed.
CONDITIONS = [
    ("ExitDlg", "Launch", "Hide", "Installed OR REMOVE"),
]

UI_SEQUENCE = [
    ("FatalErrorDlg", None, -3),
    ("UserExitDlg", None, -2),
    ("ExitDlg", None, -1),
    ("WelcomeDlg", "NOT Installed", 1297),
    ("MaintenanceDlg", "Installed AND NOT RESUME AND NOT Preselected", 1298),
    ("ProgressDlg", None, 1299),
]

PROPERTIES = [
    ("DefaultUIFont", "DlgFont8"),
    ("LAUNCHEDITOR", "1"),
]


def idt(columns, types, table_and_keys, rows):
    out = ["\t".join(columns), "\t".join(types), "\t".join(table_and_keys)]
    for row in rows:
        out.append("\t".join("" if value is None else str(value) for value in row))
    return "\r\n".join(out) + "\r\n"


def exported(package, table):
    lines = subprocess.run(["msiinfo", "export", str(package), table], check=True,
                           capture_output=True).stdout.decode("cp1252").splitlines()
    return lines[:3], [line.split("\t") for line in lines[3:]]


def with_rows(header, rows):
    return "\r\n".join(header + ["\t".join(row) for row in rows]) + "\r\n"


def main():
    package = Path(sys.argv[1])
    with tempfile.TemporaryDirectory() as scratch:
        folder = Path(scratch)
        tables = {
            "Dialog": idt(
                ["Dialog", "HCentering", "VCentering", "Width", "Height", "Attributes", "Title",
                 "Control_First", "Control_Default", "Control_Cancel"],
                ["s72", "i2", "i2", "i2", "i2", "I4", "L128", "s50", "S50", "S50"],
                ["Dialog", "Dialog"],
                [(name, 50, 50, WIDTH, HEIGHT, attributes, TITLE, first, default, cancel)
                 for name, attributes, first, default, cancel in DIALOGS]),
            "Control": idt(
                ["Dialog_", "Control", "Type", "X", "Y", "Width", "Height", "Attributes",
                 "Property", "Text", "Control_Next", "Help"],
                ["s72", "s50", "s20", "i2", "i2", "i2", "i2", "I4", "S72", "L0", "S50", "L50"],
                ["Control", "Dialog_", "Control"],
                [row + (None, None) for row in CONTROLS]),
            "ControlEvent": idt(
                ["Dialog_", "Control_", "Event", "Argument", "Condition", "Ordering"],
                ["s72", "s50", "s50", "s255", "S255", "I2"],
                ["ControlEvent", "Dialog_", "Control_", "Event", "Argument", "Condition"],
                EVENTS),
            "EventMapping": idt(
                ["Dialog_", "Control_", "Event", "Attribute"],
                ["s72", "s50", "s50", "s50"],
                ["EventMapping", "Dialog_", "Control_", "Event"],
                [("ProgressDlg", "ActionText", "ActionText", "Text"),
                 ("ProgressDlg", "ProgressBar", "SetProgress", "Progress")]),
            "ControlCondition": idt(
                ["Dialog_", "Control_", "Action", "Condition"],
                ["s72", "s50", "s50", "s255"],
                ["ControlCondition", "Dialog_", "Control_", "Action", "Condition"],
                CONDITIONS),
            "CheckBox": idt(["Property", "Value"], ["s72", "S64"], ["CheckBox", "Property"],
                            [("LAUNCHEDITOR", "1")]),
            "TextStyle": idt(
                ["TextStyle", "FaceName", "Size", "Color", "StyleBits"],
                ["s72", "s32", "i2", "I4", "I2"],
                ["TextStyle", "TextStyle"],
                [("DlgFont8", "Tahoma", 8, None, 0), ("DlgTitle", "Tahoma", 9, None, 1)]),
        }

        # Tables wixl made, with rows added or changed.
        header, rows = exported(package, "InstallUISequence")
        rows += [[action, condition or "", str(sequence)]
                 for action, condition, sequence in UI_SEQUENCE]
        tables["InstallUISequence"] = with_rows(header, rows)

        header, rows = exported(package, "Property")
        rows += [list(row) for row in PROPERTIES]
        tables["Property"] = with_rows(header, rows)

        # Starting the installed editor from the last page (an installed file,
        # asynchronous, its result not waited for), and the entry's location
        # set once the folder is known.
        header, rows = exported(package, "CustomAction")
        rows += [["LaunchEditor", str(2 + 16 + 64 + 128), "EditorExe", "", ""],
                 ["SetInstallLocation", "51", "ARPINSTALLLOCATION", "[INSTALLDIR]", ""]]
        tables["CustomAction"] = with_rows(header, rows)

        header, rows = exported(package, "InstallExecuteSequence")
        rows += [["SetInstallLocation", "", "1001"]]
        tables["InstallExecuteSequence"] = with_rows(header, rows)

        # The same version replaces the one installed (its maximum inclusive),
        # so that a rebuild installed over it leaves one entry.
        header, rows = exported(package, "Upgrade")
        for row in rows:
            if row[-1] == "WIX_UPGRADE_DETECTED":
                row[4] = str(int(row[4] or 0) | 512)
        tables["Upgrade"] = with_rows(header, rows)

        command = ["msibuild", str(package)]
        for name, contents in tables.items():
            path = folder / f"{name}.idt"
            path.write_bytes(contents.encode("cp1252"))
            command += ["-i", str(path)]
        subprocess.run(command, check=True)


if __name__ == "__main__":
    main()
