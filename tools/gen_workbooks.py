#!/usr/bin/python3
"""Writes the workbooks the series tests read: tables made by a real
spreadsheet program (Debian's LibreOffice Calc, headless, driven through its
Python bridge), each saved as .xlsx, .ods and .xls, and expected.txt, what the
tests must read from them, written from the same description the sheets were
filled from (not read back from the files).

    sample_series.*    docs/sample_series.csv, figure for figure
    sample_outcomes.*  docs/sample_outcomes.csv, figure for figure
    clinic.*           a clinic's export: a title row and a blank row above
                       the header, Ks worked out by formula (=337.5/r and the
                       mean of three readings), cells formatted with units,
                       `-` in an axis, a date in a reading column, formatted
                       empty rows and columns, a boolean and a formula error;
                       and a second sheet with German number and date formats

Each number cell is written with a number format that shows it as the CSV
writes it (two decimals, a plus sign where the CSV has one), so the sheet
shows the CSV's figures and holds their values.

Needs Debian's libreoffice-calc-nogui and python3-uno (the tests do not: the
files are committed). Run from the repository root:

    /usr/bin/python3 tools/gen_workbooks.py [FOLDER]

(FOLDER defaults to tests/series/input/workbooks.) Saved files carry the
time they were made, so a second run gives other bytes and the same cells.

expected.txt: one line per row that holds a value, FILE TAB SHEET TAB ROW,
then one field per cell up to the row's last value: KIND:TEXT with KIND t
(text), n (number, the shortest text that reads back to its value), b
(boolean), d (date, ISO 8601) or e (formula error), f:VALUE for a number a
formula worked out (each format keeps it to its own number of digits), or
an empty field for an empty cell. FILE is the workbook's name without its
extension: a line holds for its .xlsx, .ods and .xls alike. A tab, line end
or backslash in a text is written \\t, \\n, \\\\.
"""
import csv
import datetime
import os
import shutil
import subprocess
import sys
import tempfile
import time

import uno
from com.sun.star.beans import PropertyValue
from com.sun.star.connection import NoConnectException
from com.sun.star.lang import Locale

FILTERS = {"xlsx": "Calc Office Open XML", "ods": "calc8", "xls": "MS Excel 97"}
EN = Locale("en", "US", "")
DE = Locale("de", "DE", "")
YELLOW = 0xFFFF99


# A cell of the description: what is put in the sheet and what a reader
# must give back.
class Text:
    def __init__(self, text):
        self.text = text

    def expected(self):
        return "t:" + self.text if self.text else ""


class Number:
    def __init__(self, value, code="General", locale=EN):
        self.value, self.code, self.locale = value, code, locale

    def expected(self):
        return "n:" + shortest(self.value)


class Formula:
    def __init__(self, formula, value, code="General", locale=EN):
        self.formula, self.value, self.code, self.locale = formula, value, code, locale

    def expected(self):
        return "f:" + repr(self.value)


class Date:
    def __init__(self, day, code="YYYY-MM-DD", locale=EN):
        self.day, self.code, self.locale = day, code, locale

    def expected(self):
        return "d:" + self.day.isoformat()


class Boolean:
    def __init__(self, formula, value):
        self.formula, self.value = formula, value

    def expected(self):
        return "b:" + ("TRUE" if self.value else "FALSE")


class Error:
    def __init__(self, formula, shown):
        self.formula, self.shown = formula, shown

    def expected(self):
        return "e:" + self.shown


def shortest(value):
    """The shortest text that reads back to value, as C++'s to_chars writes it."""
    if value == int(value) and abs(value) < 1e16:
        return str(int(value))
    return repr(value)


def number_code(text):
    """The number format that shows a CSV figure as the CSV writes it."""
    decimals = len(text.split(".")[1]) if "." in text else 0
    body = "0" + ("." + "0" * decimals if decimals else "")
    return "+%s;-%s;+%s" % (body, body, body) if text.startswith("+") else body


def csv_sheet(path):
    """A CSV table as rows of cells: figures as numbers, the rest as texts."""
    rows = []
    with open(path, newline="") as f:
        for record in csv.reader(f):
            cells = []
            for field in record:
                try:
                    cells.append(Number(float(field), number_code(field)) if field else None)
                except ValueError:
                    cells.append(Text(field))
            rows.append(cells)
    return rows


def clinic_series():
    """A clinic's export: title, blank row, header on row 3; Ks from a radius
    (=337.5/r, column J) and from the mean of three readings (K:M); units in
    the formats; '-' for an axis not measured; a date typed into a K column;
    a formatted empty row among the data."""
    rows = [[Text("Cataract series 2025 – Eye Clinic, export of 12.03.2025")], []]
    rows.append([Text(h) for h in ("pre_k1", "pre_axis1", "pre_k2", "post_k1", "post_axis1", "post_k2", "wound",
                                   "incision", "", "pre_r1 (mm)", "pre_k2 a", "pre_k2 b", "pre_k2 c")])
    data = [
        # radius, axis, three K2 readings, post K1, post axis, post K2, wound, incision
        (7.86, 6, (44.33, 44.31, 44.36), 42.79, 7, 44.40, 173, "temporal"),
        (7.53, 38, (45.17, 45.2, 45.15), 44.56, 23, 45.27, 7, "temporal"),
        (7.89, None, (43.65, 43.6, 43.69), 42.64, 147, 43.79, 185, "superior"),
        None,  # a formatted empty row
        (8.02, 75, (42.62, 42.6, 42.61), "date", 56, 42.46, 358, "temporal"),
        (7.71, 90, (44.11, 44.1, 44.14), 43.55, 91, 44.01, 90, "superior"),
    ]
    for i, case in enumerate(data):
        r = len(rows) + 1
        if case is None:
            rows.append([])
            continue
        radius, axis, k2s, post_k1, post_axis, post_k2, wound, incision = case
        cells = [Formula("=337.5/J%d" % r, 337.5 / radius, '0.00" D"'),
                 Text("-") if axis is None else Number(axis, '0"°"'),
                 Formula("=AVERAGE(K%d:M%d)" % (r, r), (k2s[0] + k2s[1] + k2s[2]) / 3, '0.00" D"'),
                 Date(datetime.date(2025, 3, 12)) if post_k1 == "date" else Number(post_k1, '0.00" D"'),
                 Number(post_axis, '0"°"'), Number(post_k2, '0.00" D"'), Number(wound),
                 Text(incision), None, Number(radius, "0.00")]
        cells += [Number(k, "0.00") for k in k2s]
        rows.append(cells)
    # Below the data: a boolean and a formula's error, as a sheet may hold.
    rows.append([])
    rows.append([Text("checked"), Boolean("=TRUE()", True), Text("ratio"), Error("=1/0", "#DIV/0!")])
    return rows


def german_sheet():
    """The same kind of table as a German clinic writes it: German formats
    for Ks (0,00 dpt), axes (0°) and dates (TT.MM.JJJJ), a missing axis as
    '-' and a reading kept as text with a decimal comma."""
    rows = [[Text(h) for h in ("Datum", "K1 präop", "Achse präop", "K2 präop", "Schnitt")]]
    data = [(datetime.date(2025, 1, 14), 42.94, 6, 44.33, 173),
            (datetime.date(2025, 2, 3), 44.8, None, 45.17, 7),
            (datetime.date(2025, 2, 27), "42,79", 141, 43.65, 185)]
    for day, k1, axis, k2, wound in data:
        rows.append([Date(day, "TT.MM.JJJJ", DE),
                     Text(k1) if isinstance(k1, str) else Number(k1, '0,00" dpt"', DE),
                     Text("-") if axis is None else Number(axis, '0"°"', DE),
                     Number(k2, '0,00" dpt"', DE), Number(wound, "0", DE)])
    return rows


WORKBOOKS = [
    ("sample_series", [("Sheet1", lambda: csv_sheet("docs/sample_series.csv"))]),
    ("sample_outcomes", [("Sheet1", lambda: csv_sheet("docs/sample_outcomes.csv"))]),
    ("clinic", [("Series 2025", clinic_series), ("Auswertung März", german_sheet)]),
]
# Formatted but empty: rows and columns of the clinic's first sheet (0-based).
FORMATTED_ROWS = [1, 6, 12, 13, 14]
FORMATTED_COLUMNS = [8]


def prop(name, value):
    return PropertyValue(name, 0, value, 0)


class Office:
    """A headless LibreOffice of its own (its own profile), over a pipe."""

    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix="voran-office-")
        pipe = "voran_gen_workbooks_%d" % os.getpid()
        self.process = subprocess.Popen(
            ["soffice", "--headless", "--invisible", "--nologo", "--norestore", "--nodefault", "--nolockcheck",
             "-env:UserInstallation=file://" + self.profile,
             "--accept=pipe,name=%s;urp;StarOffice.ComponentContext" % pipe],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
        deadline = time.monotonic() + 120
        while True:
            try:
                context = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
                break
            except NoConnectException:
                if time.monotonic() > deadline or self.process.poll() is not None:
                    raise SystemExit("LibreOffice did not start")
                time.sleep(0.2)
        self.desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)
        # No preview picture in the saved files: it would be most of their bytes.
        provider = context.ServiceManager.createInstanceWithContext(
            "com.sun.star.configuration.ConfigurationProvider", context)
        settings = provider.createInstanceWithArguments(
            "com.sun.star.configuration.ConfigurationUpdateAccess",
            (prop("nodepath", "/org.openoffice.Office.Common/Save/Document"),))
        settings.setPropertyValue("GenerateThumbnail", False)
        settings.commitChanges()

    def close(self):
        try:
            self.desktop.terminate()
        except Exception:
            pass
        self.process.wait(timeout=60)
        shutil.rmtree(self.profile, ignore_errors=True)


def format_key(document, code, locale):
    formats = document.NumberFormats
    key = formats.queryKey(code, locale, False)
    return key if key != -1 else formats.addNew(code, locale)


def fill(document, sheet, rows):
    for r, cells in enumerate(rows):
        for c, cell in enumerate(cells):
            if cell is None:
                continue
            target = sheet.getCellByPosition(c, r)
            if isinstance(cell, Text):
                target.setString(cell.text)
            elif isinstance(cell, Number):
                target.setValue(cell.value)
            elif isinstance(cell, Date):
                target.setValue((cell.day - datetime.date(1899, 12, 30)).days)
            else:
                target.setFormula(cell.formula)
            if hasattr(cell, "code"):
                target.NumberFormat = format_key(document, cell.code, cell.locale)


def make_workbook(office, name, sheets, folder):
    document = office.desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (prop("Hidden", True),))
    try:
        if any(sheet_name == "Auswertung März" for sheet_name, _ in sheets):
            document.CharLocale = DE
        lines = []
        for index, (sheet_name, make_rows) in enumerate(sheets):
            if index >= document.Sheets.Count:
                document.Sheets.insertNewByName(sheet_name, index)
            sheet = document.Sheets.getByIndex(index)
            sheet.Name = sheet_name
            rows = make_rows()
            fill(document, sheet, rows)
            if name == "clinic" and index == 0:
                for r in FORMATTED_ROWS:
                    sheet.Rows.getByIndex(r).CellBackColor = YELLOW
                for c in FORMATTED_COLUMNS:
                    sheet.Columns.getByIndex(c).CellBackColor = YELLOW
            for r, cells in enumerate(rows):
                fields = [cell.expected() if cell is not None else "" for cell in cells]
                while fields and not fields[-1]:
                    fields.pop()
                if fields:
                    lines.append("\t".join([name, sheet_name, str(r + 1)] + [escape(f) for f in fields]))
        for extension, filter_name in FILTERS.items():
            path = os.path.abspath(os.path.join(folder, "%s.%s" % (name, extension)))
            document.storeToURL(uno.systemPathToFileUrl(path), (prop("FilterName", filter_name),))
        return lines
    finally:
        document.close(True)


def escape(text):
    return text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "tests/series/input/workbooks"
    os.makedirs(folder, exist_ok=True)
    office = Office()
    try:
        lines = []
        for name, sheets in WORKBOOKS:
            lines += make_workbook(office, name, sheets, folder)
    finally:
        office.close()
    with open(os.path.join(folder, "expected.txt"), "w", encoding="utf-8", newline="\n") as out:
        out.write("# Made by tools/gen_workbooks.py: FILE SHEET ROW KIND:TEXT... (see there)\n")
        out.write("".join(line + "\n" for line in lines))


if __name__ == "__main__":
    main()
