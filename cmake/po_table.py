#!/usr/bin/env python3
"""Turns gettext catalogues (po/<code>.po) into the C++ table the program is built with.

    po_table.py OUTPUT.inc po/en.po [po/xx.po ...]

Each entry's msgctxt is the text's MessageId (a name the compiler checks), its msgid the default
text it translates (checked against the program's own by the tests), its msgstr the translation.
Entries marked fuzzy and empty translations are left out, so the default text shows there. The
strings keep the catalogue's escapes (\\n, \\", \\\\, \\t), which C++ reads the same way.
"""
import os
import re
import sys

STRING = re.compile(r'^"((?:[^"\\]|\\.)*)"\s*$')
KEYWORD = re.compile(r'^(msgctxt|msgid|msgstr)\s+"((?:[^"\\]|\\.)*)"\s*$')
ESCAPES = set('n"\\t')


def fail(path, number, message):
    sys.exit(f"{path}:{number}: {message}")


def entries(path):
    """Yields (msgctxt, msgid, msgstr, fuzzy, line) per entry, strings as written (escaped)."""
    entry, field, fuzzy, start = {}, None, False, 0
    with open(path, encoding="utf-8") as po:
        lines = list(po)
    for number, raw in enumerate(lines + ["\n"], 1):
        line = raw.strip()
        if not line:
            if entry:
                yield entry.get("msgctxt"), entry.get("msgid", ""), entry.get("msgstr", ""), fuzzy, start
            entry, field, fuzzy = {}, None, False
            continue
        if line.startswith("#"):
            if line.startswith("#,") and "fuzzy" in line:
                fuzzy = True
            continue
        keyword = KEYWORD.match(line)
        more = STRING.match(line)
        if keyword:
            field = keyword.group(1)
            if field in entry:
                fail(path, number, f"a second {field} in one entry")
            if not entry:
                start = number
            entry[field] = keyword.group(2)
        elif more and field:
            entry[field] += more.group(1)
        else:
            fail(path, number, "not a line of a catalogue this program reads")
        text = (keyword or more).group(2 if keyword else 1)
        for escape in re.findall(r"\\(.)", text):
            if escape not in ESCAPES:
                fail(path, number, f"the escape \\{escape} is not one the table takes")


def main():
    output, catalogues = sys.argv[1], sorted(sys.argv[2:], key=os.path.basename)
    out = ["// Made from the gettext catalogues by cmake/po_table.py at build time; do not edit."]
    names = []
    for path in catalogues:
        code = os.path.splitext(os.path.basename(path))[0]
        if not re.fullmatch(r"[a-z]{2,3}(_[A-Z]{2})?", code):
            sys.exit(f"{path}: a catalogue's name is its language's code (en.po, pt_BR.po)")
        name = "kCatalogue_" + code
        rows, seen = [], set()
        for context, source, text, fuzzy, line in entries(path):
            if context is None:
                if source == "":
                    continue  # the header
                fail(path, line, "every entry names its text's MessageId in msgctxt")
            if not re.fullmatch(r"[A-Za-z][A-Za-z0-9]*", context):
                fail(path, line, f"msgctxt {context!r} is not a MessageId")
            if context in seen:
                fail(path, line, f"{context} is translated twice")
            seen.add(context)
            if fuzzy or text == "":
                continue
            rows.append(f'    {{MessageId::{context}, "{source}", "{text}"}},')
        if rows:
            out.append(f"constexpr CatalogueEntry {name}[] = {{")
            out.extend(rows)
            out.append("};")
        else:
            out.append(f"constexpr std::span<const CatalogueEntry> {name}{{}};")
        names.append((code, name))
    if names:
        out.append("constexpr Catalogue kCatalogueList[] = {")
        out.extend(f'    {{"{code}", {name}}},' for code, name in names)
        out.append("};")
        out.append("constexpr std::span<const Catalogue> kCatalogues{kCatalogueList};")
    else:
        out.append("constexpr std::span<const Catalogue> kCatalogues{};")
    text = "\n".join(out) + "\n"
    try:
        with open(output, encoding="utf-8") as old:
            if old.read() == text:
                return
    except OSError:
        pass
    with open(output, "w", encoding="utf-8") as new:
        new.write(text)


if __name__ == "__main__":
    main()
