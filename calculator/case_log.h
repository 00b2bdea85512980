// case_log: the calculator keeps every case it reports. After the report is
// shown, the case goes to a CSV file as one line (the local time, the seven
// readings as the computation used them, the report's results), written with
// a single append under an exclusive advisory lock and flushed to disk before
// the next case starts; a header line starts a new or empty file. A file
// whose header is not the case log's own is left untouched, and a last line
// without its line end gets one first. A new log and the folders made for it
// are open to their owner only. The log never stops the calculator: the first failure of a run is told once, in a
// message box and on standard error, and later cases are tried again.
//
// Needs: astigmatism, case_fields, platform/message_box, POSIX files.
#pragma once

#include <ctime>
#include <optional>
#include <string>

#include "calculator/astigmatism.h"

namespace voran {

// $XDG_DATA_HOME/voran/cases.csv, or ~/.local/share/voran/cases.csv when
// XDG_DATA_HOME is unset or empty.
std::string default_case_log_path();

// Where the cases of this run go; nullopt turns the log off (the default
// until set).
void set_case_log_path(std::optional<std::string> path);

// Appends the case to the log, if there is one. Never throws.
void log_case(const CaseReadings& readings, const CaseResult& result);

// The header line, with its line end.
std::string case_log_header();

// The case's line, with its line end; the time in local time, ISO 8601 with
// its offset ("2026-03-14T09:26:53+01:00").
std::string case_log_line(std::time_t when, const CaseReadings& readings, const CaseResult& result);

// Appends line to the file at path (folders made as needed, 0700; a new file
// 0600), with the header first when the file is new or empty. Returns an
// empty text on success, otherwise the reason: the system's, or that the
// file's columns differ from the case log's. A failed or refused write leaves
// the file as it was.
std::string append_case_line(const std::string& path, const std::string& line);

}  // namespace voran
