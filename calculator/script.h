// script: the calculator's dialogue, the fixed list of statements that the
// program thread runs. It prepares the page and its font once, then repeats
// cases: seven prompted readings at fixed rows with their range rules, the
// computation, the report, the case kept in the case log, and a key that
// ends the program (Esc) or starts the next case. Every statement keeps its step number, which error reports
// quote; the statement check runs after each one while the event flag is set.
//
// Needs: astigmatism, report, case_log, statement; screen, image, font_table,
// text_cursor, print (the page, its font and text); line_input, number_reader, key_buffer
// (the readings and the key that ends a case); shared_words; the frame's
// threads (end of the program), arithmetic_trap, environment and window.
#pragma once

#include "calculator/astigmatism.h"

namespace voran {

// The program thread's entry. Never returns: it ends through end_program or
// stop_script.
void run_calculator_script();

// The readings of the case being entered or last entered, as accepted.
const CaseReadings& calculator_readings();

}  // namespace voran
