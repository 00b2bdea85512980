#!/usr/bin/python3
"""The peer of bench/series/workbook.sh: reads every cell of a workbook's
first sheet with python3-openpyxl in its read-only mode (stored values, as
our reader hands them over) and says how many rows and cells it read.

    /usr/bin/python3 bench/series/openpyxl_cells.py FILE.xlsx
"""
import sys
import warnings

import openpyxl


def main():
    warnings.simplefilter("ignore")
    workbook = openpyxl.load_workbook(sys.argv[1], read_only=True, data_only=True)
    rows = cells = 0
    for row in workbook.worksheets[0].iter_rows(values_only=True):
        rows += 1
        cells += len(row)
    workbook.close()
    print("openpyxl: %d rows, %d cells" % (rows, cells))


if __name__ == "__main__":
    main()
