#!/usr/bin/env python3
"""Plants plausible slips in a scratch copy of src/runtime and shows that the recorded x87 vectors
catch each one. Run from the source tree: python3 tests/runtime/mutations.py"""
import os, re, shutil, subprocess, sys, tempfile

MUTATIONS = [
    ("ties round away from zero (operations)", "Extended.cpp",
     "low > kIntegerBit || (low == kIntegerBit && (high & 1) != 0)", "low >= kIntegerBit"),
    ("results truncated, never rounded up", "Extended.cpp",
     "const bool roundUp = low > kIntegerBit || (low == kIntegerBit && (high & 1) != 0);",
     "const bool roundUp = false;"),
    ("sticky bit lost when aligning", "Wide.h",
     "return FromNative((v_ >> n) | (lost != 0 ? 1 : 0));", "return FromNative(v_ >> n);"),
    ("sticky bit lost in division", "Extended.cpp",
     "| (remainder != 0 ? 1 : 0));", ");"),
    ("division: guard bit of a 65-bit quotient dropped", "Extended.cpp",
     "((quotient.Low() & 1) << 63) | (remainder", "(remainder"),
    ("division: 64-bit quotient's remainder read as below half", "Extended.cpp",
     "if (remainder >= kIntegerBit || 2 * remainder > y.significand)", "if (false)"),
    ("subnormal results flushed to zero", "Extended.cpp",
     "sig = sig.ShiftRightJam(1 - exponent);", "return Zero(negative);"),
    ("subnormal results denormalised one place off", "Extended.cpp",
     "sig = sig.ShiftRightJam(1 - exponent);", "sig = sig.ShiftRightJam(-exponent);"),
    ("x - x gives -0 for a negative x", "Extended.cpp",
     "a.significand == b.significand) return Zero(false);",
     "a.significand == b.significand) return Zero(negative);"),
    ("to double: rounded to 53 bits, then again as a subnormal", "Extended.cpp",
     "const int shift = 11 + (1 - field);",
     "sig = ((sig >> 11) + ((sig >> 10) & 1)) << 11; if (sig == 0) sig = 1ull << 63;\n"
     "    const int shift = 11 + (1 - field);"),
    ("to double: bits below the guard ignored", "Extended.cpp",
     "rest = sig << 53;", "rest = (sig << 53) & (1ull << 63);"),
    ("Trunc of negatives goes down (floor)", "Extended.h",
     "return negative ? -magnitude : magnitude;",
     "return negative ? -magnitude - ((v.Significand() << (power + 1)) != 0 ? 1 : 0) : magnitude;"),
    ("Trunc saturates 2^31 - 1 at 2^30", "Extended.h", "if (power >= 31)", "if (power >= 30)"),
    ("decimal text: remainder ignored (sticky lost)", "Decimal.cpp",
     "if (!remainder.IsZero()) sig", "if (false) sig"),
    ("decimal text: digits beyond 19 dropped", "Decimal.cpp",
     "constexpr std::size_t kMaxDigits = 20000;", "constexpr std::size_t kMaxDigits = 19;"),
    ("15 digits: ties away from zero", "Decimal.cpp",
     "if (c > 0 || (c == 0 && (q & 1) != 0)) ++q;", "if (c >= 0) ++q;"),
]

def main():
    root = os.getcwd()
    gtest = ["-lgtest", "-lgtest_main", "-pthread"]
    results = []
    for name, file, old, new in MUTATIONS:
        with tempfile.TemporaryDirectory() as tmp:
            shutil.copytree(os.path.join(root, "src/runtime"), os.path.join(tmp, "runtime"))
            path = os.path.join(tmp, "runtime", file)
            text = open(path).read()
            if old not in text:
                results.append((name, "NOT PLANTED (text not found)"))
                continue
            open(path, "w").write(text.replace(old, new, 1))
            exe = os.path.join(tmp, "t")
            subprocess.run(["g++", "-std=c++20", "-O1", "-I" + tmp, "-I" + os.path.join(root, "tests"),
                            os.path.join(root, "tests/runtime/extended_test.cpp"),
                            os.path.join(tmp, "runtime/Extended.cpp"), os.path.join(tmp, "runtime/Decimal.cpp"),
                            "-o", exe] + gtest, check=True)
            run = subprocess.run([exe, "--gtest_filter=ExtendedVectors.*", "--gtest_brief=1"],
                                 capture_output=True, text=True)
            failed = sorted({re.search(r"ExtendedVectors\.(\w+)", l).group(1)
                             for l in run.stdout.splitlines()
                             if l.startswith("[  FAILED  ] ExtendedVectors.")})
            results.append((name, "caught by " + ", ".join(failed)
                            if run.returncode != 0 else "NOT CAUGHT"))
        print(f"| {results[-1][0]} | {results[-1][1]} |", flush=True)
    return 0 if all(r[1].startswith("caught") for r in results) else 1

if __name__ == "__main__":
    sys.exit(main())
