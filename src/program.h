// The program's whole run, from the results file's creation to the exit.
//
// Contract: run_program() creates Zembrovik.out, writes the prompt, reads
// the limit and discards the rest of its line, runs the search with each
// pair written to the file and then to standard output, closes the file and
// writes out standard output, checking the I/O after each step. It ends the
// process through platform::exit_process(): with status 0 after a complete
// run, or through the failure report with status 1 at the first failed
// check. Every system call it makes goes through platform::system_calls(),
// so a test can run it in process.
#pragma once

[[noreturn]] void run_program();
