// Every write of a run into the results file or standard output is made to
// fail in turn, once and for good, as a full disk would. After each, the run
// ends with status 1 and the report, the results file holds whole lines, a
// prefix of the full run's, and no byte is skipped or out of order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "in_process_run.h"

namespace in_process {
namespace {

class WriteFaults : public InProcessRun {
 protected:
  static constexpr std::size_t kBlock = 128;
  static constexpr const char* kInput = "50000\n";

  // The number of whole lines of the full run that end within `bytes` bytes
  // of a stream that starts with `skip` bytes before the lines.
  std::size_t lines_within(std::size_t bytes, std::size_t skip = 0) const {
    std::size_t count = 0;
    for (std::size_t end = skip; count < lines_.size() && end + lines_[count].size() <= bytes; ++count) {
      end += lines_[count].size();
    }
    return count;
  }

  std::string first_lines(std::size_t count) const {
    std::string text;
    for (std::size_t index = 0; index < count; ++index) {
      text += lines_[index];
    }
    return text;
  }

  static std::size_t writes_for(std::size_t bytes) { return (bytes + kBlock - 1) / kBlock; }

  std::vector<std::string> lines_;
};

TEST_F(WriteFaults, EveryFailedWriteLeavesWholeLinesInOrder) {
  const Outcome full = run(kInput);
  ASSERT_EQ(full.status, 0);
  const std::string& all = full.results;
  for (std::size_t start = 0; start < all.size();) {
    const std::size_t end = all.find("\r\n", start) + 2;
    lines_.push_back(all.substr(start, end - start));
    start = end;
  }
  const std::string prompt = "Granica:";
  const std::size_t results_writes = writes_for(all.size());
  const std::size_t output_writes = writes_for(prompt.size() + all.size());
  ASSERT_GE(results_writes, 3U) << "the run must span several blocks";

  for (const bool always : {false, true}) {
    for (std::size_t write = 1; write <= results_writes; ++write) {
      SCOPED_TRACE(testing::Message() << "results file, write " << write << (always ? " and later" : " once"));
      fail_writes(WriteTarget::results_file, static_cast<int>(write), always);
      const Outcome outcome = run(kInput);
      const bool at_close = write == results_writes;
      // The pair whose line was refused; standard output has the ones before.
      const std::size_t refused = at_close ? lines_.size() : lines_within(write * kBlock);
      const std::size_t kept = always ? lines_within((write - 1) * kBlock) : refused;
      EXPECT_EQ(outcome.status, 1);
      EXPECT_EQ(outcome.error, report(at_close ? "00401060" : "00401040", "I/O error 112"));
      EXPECT_EQ(outcome.results, first_lines(kept));
      EXPECT_EQ(outcome.output, prompt + first_lines(refused));
    }
    for (std::size_t write = 1; write <= output_writes; ++write) {
      SCOPED_TRACE(testing::Message() << "standard output, write " << write << (always ? " and later" : " once"));
      fail_writes(WriteTarget::standard_output, static_cast<int>(write), always);
      const Outcome outcome = run(kInput);
      const bool at_end = write == output_writes;
      // The results file has every pair up to the one whose line was refused.
      const std::size_t found = at_end ? lines_.size() : lines_within(write * kBlock, prompt.size()) + 1;
      const std::size_t stored = (always ? write - 1 : write) * kBlock;
      EXPECT_EQ(outcome.status, 1);
      EXPECT_EQ(outcome.error, report(at_end ? "00401070" : "00401050", "I/O error 112"));
      EXPECT_EQ(outcome.results, first_lines(found));
      EXPECT_EQ(outcome.output, (prompt + all).substr(0, stored));
    }
  }
}

}  // namespace
}  // namespace in_process
