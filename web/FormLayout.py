#!/usr/bin/env python3
"""Reads the window's Designer file (src/app/Form1.ui) for the page: each control's geometry and
its accessible name and description, written as CMake variables that web/FormConstants.cmake
fills into the page's files.

    FormLayout.py Form1.ui OUTPUT.cmake

For every widget with a name, as the form file gives it (pixels, relative to its parent widget):
  NAME.left, NAME.top, NAME.width, NAME.height   the numbers
  NAME.box     "left: Xpx; top: Ypx; width: Wpx; height: Hpx" (a CSS rule's declarations)
and, where the form file has them, NAME.accessibleName and NAME.accessibleDescription, escaped
for HTML (text or an attribute's value in double quotes).
"""
import html
import sys
import xml.etree.ElementTree as ElementTree

GEOMETRY = ("x", "left"), ("y", "top"), ("width", "width"), ("height", "height")
TEXTS = "accessibleName", "accessibleDescription"


def fail(path, message):
    sys.exit(f"{path}: {message}")


def cmake_string(text):
    """A CMake quoted argument that stands for text exactly."""
    for plain, escaped in ("\\", "\\\\"), ('"', '\\"'), ("$", "\\$"), ("\n", "\\n"):
        text = text.replace(plain, escaped)
    return f'"{text}"'


def layout(path):
    """Yields (variable, value) for every named widget of the form file."""
    try:
        root = ElementTree.parse(path).getroot()
    except (OSError, ElementTree.ParseError) as error:
        fail(path, f"cannot read the form: {error}")
    widgets = root.findall(".//widget")
    if not widgets:
        fail(path, "no widget in the form")
    for widget in widgets:
        name = widget.get("name")
        if not name:
            fail(path, f"a {widget.get('class')} widget without a name")
        rect = widget.find("./property[@name='geometry']/rect")
        if rect is None:
            fail(path, f"{name} has no geometry")
        box = []
        for field, css in GEOMETRY:
            value = rect.findtext(field)
            if value is None or not value.strip().lstrip("-").isdigit():
                fail(path, f"{name}'s geometry has no whole number {field}")
            yield f"{name}.{css}", value.strip()
            box.append(f"{css}: {value.strip()}px")
        yield f"{name}.box", "; ".join(box)
        for text in TEXTS:
            value = widget.findtext(f"./property[@name='{text}']/string")
            if value is not None:
                yield f"{name}.{text}", html.escape(value, quote=True)


def main(arguments):
    if len(arguments) != 2:
        sys.exit("usage: FormLayout.py Form1.ui OUTPUT.cmake")
    source, output = arguments
    lines = [f"# Made by web/FormLayout.py from {source}; do not edit.\n"]
    lines += [f"set({variable} {cmake_string(value)})\n" for variable, value in layout(source)]
    with open(output, "w", encoding="utf-8") as out:
        out.writelines(lines)


if __name__ == "__main__":
    main(sys.argv[1:])
