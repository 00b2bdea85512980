#!/usr/bin/env python3
"""Writes console/input/key_translation_table.cpp: for every key code that can
produce a keystroke, its scan code and the keystroke value in each modifier
column (plain, Shift, Ctrl, Alt, keypad character, keypad character + Shift).

Source: PC/AT keyboard BIOS scan codes (set 1), US layout, with the BIOS
keystroke values for Shift, Ctrl and Alt combinations.

A value v with bits 8 to 15 nonzero is the keystroke (0, v / 256); any other
nonzero value is (v, the row's scan code); 0 is no keystroke.
Rows 0 to 255 are characters, 256 + s extended keys by scan code s, 512 to 527
the keypad keys 0 to 9, ".", "/", "*", "-", "+" and Enter.

Run: python3 tools/gen_key_translation_table.py > console/input/key_translation_table.cpp
"""

# Scan code of the key that types each printable character on a US keyboard.
KEYS = [
    ("1!", 2), ("2@", 3), ("3#", 4), ("4$", 5), ("5%", 6), ("6^", 7), ("7&", 8), ("8*", 9),
    ("9(", 10), ("0)", 11), ("-_", 12), ("=+", 13),
    ("qQ", 16), ("wW", 17), ("eE", 18), ("rR", 19), ("tT", 20), ("yY", 21), ("uU", 22),
    ("iI", 23), ("oO", 24), ("pP", 25), ("[{", 26), ("]}", 27),
    ("aA", 30), ("sS", 31), ("dD", 32), ("fF", 33), ("gG", 34), ("hH", 35), ("jJ", 36),
    ("kK", 37), ("lL", 38), (";:", 39), ("'\"", 40), ("`~", 41),
    ("\\|", 43), ("zZ", 44), ("xX", 45), ("cC", 46), ("vV", 47), ("bB", 48), ("nN", 49),
    ("mM", 50), (",<", 51), (".>", 52), ("/?", 53),
    (" ", 57),
]

# Ctrl with a punctuation key: the ASCII control character of the key, or the
# extended keystroke of Ctrl+2.
CTRL_PUNCTUATION = {"[": 27, "{": 27, "\\": 28, "|": 28, "]": 29, "}": 29,
                    "6": 30, "^": 30, "-": 31, "_": 31, "2": 0x0300, "@": 0x0300, " ": 32}

NAMES = {8: "Backspace", 9: "Tab", 13: "Enter", 27: "Esc", 32: "space", 39: "apostrophe", 92: "backslash"}

# Navigation keys: scan code, name, Ctrl value.
NAVIGATION = [
    (0x47, "Home", 0x7700), (0x48, "Up", 0x8D00), (0x49, "PgUp", 0x8400),
    (0x4B, "Left", 0x7300), (0x4D, "Right", 0x7400), (0x4F, "End", 0x7500),
    (0x50, "Down", 0x9100), (0x51, "PgDn", 0x7600), (0x52, "Ins", 0x9200),
    (0x53, "Del", 0x9300),
]

# Keypad rows 512 to 527: key, scan, plain, shift, ctrl, alt, keypad char, keypad char + shift.
D = ord
KEYPAD = [
    ("0 / Ins", 82, 0x5200, D("0"), 0x9200, 0, D("0"), 0x5200),
    ("1 / End", 79, 0x4F00, D("1"), 0x7500, 0, D("1"), 0x4F00),
    ("2 / Down", 80, 0x5000, D("2"), 0x9100, 0, D("2"), 0x5000),
    ("3 / PgDn", 81, 0x5100, D("3"), 0x7600, 0, D("3"), 0x5100),
    ("4 / Left", 75, 0x4B00, D("4"), 0x7300, 0, D("4"), 0x4B00),
    ("5 / centre", 76, 0x4C00, D("5"), 0x8F00, 0, D("5"), 0x4C00),
    ("6 / Right", 77, 0x4D00, D("6"), 0x7400, 0, D("6"), 0x4D00),
    ("7 / Home", 71, 0x4700, D("7"), 0x7700, 0, D("7"), 0x4700),
    ("8 / Up", 72, 0x4800, D("8"), 0x8D00, 0, D("8"), 0x4800),
    ("9 / PgUp", 73, 0x4900, D("9"), 0x8400, 0, D("9"), 0x4900),
    (". / Del", 83, 0x5300, D("."), 0x9300, 0, D("."), 0x5300),
    ("/", 53, D("/"), D("/"), 0x9500, 0xA400, D("/"), D("/")),
    ("*", 55, D("*"), D("*"), 0x9600, 0x3700, D("*"), D("*")),
    ("-", 74, D("-"), D("-"), 0x8E00, 0x4A00, D("-"), D("-")),
    ("+", 78, D("+"), D("+"), 0x9000, 0x4E00, D("+"), D("+")),
    ("Enter", 28, 13, 13, 10, 0xA600, 13, 13),
]


def character_rows():
    rows = [
        (8, 14, 8, 8, 127, 0x0E00),
        (9, 15, 9, 0x0F00, 0x9400, 0),
        (13, 28, 13, 13, 10, 0),
        (27, 1, 27, 27, 27, 0),
    ]
    for chars, scan in KEYS:
        for ch in chars:
            if ch.isalpha():
                ctrl = ord(ch.lower()) - ord("a") + 1
            else:
                ctrl = CTRL_PUNCTUATION.get(ch, 0)
            if ch == " ":
                alt = 0
            elif 2 <= scan <= 13:
                alt = (scan + 0x76) * 256
            else:
                alt = scan * 256
            rows.append((ord(ch), scan, ord(ch), ord(ch), ctrl, alt))
    rows.sort()
    assert [r[0] for r in rows] == [8, 9, 13, 27] + list(range(32, 127))
    return [(index, scan, plain, shift, ctrl, alt, 0, 0, character_name(index))
            for index, scan, plain, shift, ctrl, alt in rows]


def character_name(index):
    if index in NAMES:
        return NAMES[index]
    return f"'{chr(index)}'"


def extended_rows():
    rows = []
    for n, s in enumerate(range(0x3B, 0x45)):
        rows.append((256 + s, s, s * 256, (s + 25) * 256, (s + 35) * 256, (s + 45) * 256, 0, 0,
                     f"F{n + 1}"))
    for n, s in enumerate((0x85, 0x86)):
        rows.append((256 + s, s, s * 256, s * 256, (s + 4) * 256, (s + 6) * 256, 0, 0, f"F{n + 11}"))
    for s, name, ctrl in NAVIGATION:
        rows.append((256 + s, s, s * 256, s * 256, ctrl, (s + 0x50) * 256, 0, 0, name))
    rows.sort()
    return rows


def keypad_rows():
    return [(512 + n, scan, plain, shift, ctrl, alt, kp, kp_shift, f"keypad {name}")
            for n, (name, scan, plain, shift, ctrl, alt, kp, kp_shift) in enumerate(KEYPAD)]


def value(v):
    return f"0x{v:04X}"


def emit(rows):
    for index, scan, plain, shift, ctrl, alt, kp, kp_shift, name in rows:
        cells = ", ".join(value(v) for v in (plain, shift, ctrl, alt, kp, kp_shift))
        print(f"    {{{index:3d}, {scan:3d}, {cells}}},  // {name}")


def main():
    print("// Generated by tools/gen_key_translation_table.py; do not edit.")
    print("// Source: PC/AT keyboard BIOS scan codes (set 1), US layout.")
    print("#include \"console/input/key_translation_table.h\"")
    print()
    print("namespace voran {")
    print()
    print("namespace {")
    print()
    print("constexpr KeyTableEntry entries[] = {")
    print("    // row scan  plain   shift   ctrl    alt     kp char kp+shift")
    print("    // Characters (rows without an entry have scan code 0: the character passes through).")
    emit(character_rows())
    print("    // Extended keys, row 256 + scan code (rows without an entry have a plain value of 0).")
    emit(extended_rows())
    print("    // Keypad keys 0 to 9, \".\", \"/\", \"*\", \"-\", \"+\" and Enter.")
    emit(keypad_rows())
    print("};")
    print()
    print("}  // namespace")
    print()
    print("constinit const KeyTable key_translation_table = build_key_table(entries);")
    print()
    print("}  // namespace voran")


if __name__ == "__main__":
    main()
