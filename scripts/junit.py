#!/usr/bin/env python3
"""Reads a ctest JUnit file (ctest --output-junit, or a test preset's outputJUnitFile) and fails
unless every test in it ran and passed: none failed, none skipped or not run, and each name given
with --require is there.

    python3 scripts/junit.py build/junit-x11.xml --require x11_repaints x11_held_key
"""
import argparse
import sys
import xml.etree.ElementTree as ET

parser = argparse.ArgumentParser()
parser.add_argument("file")
parser.add_argument("--require", nargs="*", default=[])
args = parser.parse_args()
try:
    cases = ET.parse(args.file).getroot().iter("testcase")
except (OSError, ET.ParseError) as error:
    sys.exit(f"{args.file}: {error}")
seen, bad = set(), []
for case in cases:
    name = case.get("name")
    seen.add(name)
    status = case.get("status", "run")
    if case.find("failure") is not None or case.find("error") is not None or status == "fail":
        bad.append(f"{name}: failed")
    elif case.find("skipped") is not None or status in ("notrun", "disabled"):
        bad.append(f"{name}: did not run ({status})")
bad += [f"{name}: not registered" for name in args.require if name not in seen]
for line in bad:
    print(f"{args.file}: {line}", file=sys.stderr)
print(f"{args.file}: {len(seen)} tests, {len(bad)} problems")
sys.exit(1 if bad else 0)
