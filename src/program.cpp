// The program's whole run.
#include "program.h"

#include <cstdint>

#include "failure_report.h"
#include "io_error.h"
#include "process.h"
#include "search.h"
#include "text_channel.h"

namespace {

// Where each I/O check sits, as named by a failure report.
enum CheckLocation : std::uint32_t {
  // Each check has its own value, so a report can tell a failed write to the results file from one
  // to standard output.
  kCheckCreateResults = 0x00401010,
  kCheckPrompt = 0x00401020,
  kCheckReadLimit = 0x00401030,
  kCheckPairToResults = 0x00401040,
  kCheckPairToOutput = 0x00401050,
  kCheckCloseResults = 0x00401060,
  kCheckFinalOutput = 0x00401070,
};

// The pair 4 and 13 becomes the line "(4,13)", without spaces.
void write_pair_line(TextChannel& output, std::int64_t smaller, std::int64_t larger) {
  write_text(output, "(");
  write_number(output, smaller);
  write_text(output, ",");
  write_number(output, larger);
  write_text(output, ")");
  write_line_end(output);
  end_output_statement(output);
}

// The file comes first and is checked before standard output is touched, so a pair that fails
// there is not shown.
void write_pair(void* /*context*/, std::int64_t smaller, std::int64_t larger) {
  write_pair_line(output_file(), smaller, larger);
  check_io(kCheckPairToResults);
  write_pair_line(standard_output(), smaller, larger);
  check_io(kCheckPairToOutput);
}

void run() {
  create_file(output_file(), "Zembrovik.out");
  check_io(kCheckCreateResults);

  write_text(standard_output(), "Granica:");
  end_output_statement(standard_output());
  check_io(kCheckPrompt);

  const std::int32_t limit = read_integer(standard_input());
  // One check covers both the number and the discarded rest of its line.
  skip_line(standard_input());
  check_io(kCheckReadLimit);

  // A limit of 3 or less examines no sum; limit 10 examines only 11, from the non-prime candidate
  // 9.
  run_search(limit, {write_pair, nullptr});

  close_file(output_file());
  check_io(kCheckCloseResults);

  flush_channel(standard_output());
  check_io(kCheckFinalOutput);
}

}  // namespace

void run_program() {
  // Must precede any output, so that a broken pipe reaches the checks as an error.
  platform::prepare_process();
  try {
    run();
  } catch (const EInOutError& error) {
    end_with_failure_report(error);
  }
  platform::exit_process(0);
}
