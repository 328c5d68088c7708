#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "smtpclient/ReplyLines.h"

namespace {

using Progress = smtpclient::ReplyLines::Progress;

struct ReplyCase {
  std::vector<std::string> pieces;  // as they arrive
  Progress progress;
  int code;  // of a complete reply
};

void PrintTo(const ReplyCase& c, std::ostream* out) {
  *out << testing::PrintToString(c.pieces);
}

class ReplyLinesTest : public testing::TestWithParam<ReplyCase> {};

TEST_P(ReplyLinesTest, EndsWithTheLastLineAndGivesItsCode) {
  smtpclient::ReplyLines reply;
  Progress progress = Progress::Incomplete;
  for (const std::string& piece : GetParam().pieces) {
    progress = reply.Take(piece);
  }
  EXPECT_EQ(progress, GetParam().progress);
  if (progress == Progress::Complete) {
    EXPECT_EQ(reply.Code(), GetParam().code);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyLinesTest,
    testing::Values(
        ReplyCase{{"220 smtp.test ready\r\n"}, Progress::Complete, 220},
        ReplyCase{{"220\r\n"}, Progress::Complete, 220},
        ReplyCase{{"221 bye\n"}, Progress::Complete, 221},
        ReplyCase{{"220\n"}, Progress::Complete, 220},
        ReplyCase{{"220-smtp.test\r\n220-more\r\n220 ready\r\n"}, Progress::Complete, 220},
        ReplyCase{{"2", "20-smtp", ".test\r", "\n22", "0 re", "ady\r\n"}, Progress::Complete, 220},
        // Only the last line counts.
        ReplyCase{{"220-smtp.test\r\n554 no service\r\n"}, Progress::Complete, 554},
        ReplyCase{{"220 ready\r\n250 what follows\r\n"}, Progress::Complete, 220},
        ReplyCase{{"220 ready"}, Progress::Incomplete, 0},
        ReplyCase{{"220-smtp.test\r\n"}, Progress::Incomplete, 0},
        ReplyCase{{"220-smtp.test\r\n22"}, Progress::Incomplete, 0},
        ReplyCase{{""}, Progress::Incomplete, 0}, ReplyCase{{"hello\r\n"}, Progress::Malformed, 0},
        ReplyCase{{"22 ready\r\n"}, Progress::Malformed, 0},
        ReplyCase{{"2200 ready\r\n"}, Progress::Malformed, 0},
        ReplyCase{{"220-smtp.test\r\n\r\n"}, Progress::Malformed, 0},
        ReplyCase{{"\r\n"}, Progress::Malformed, 0},
        ReplyCase{{std::string("22\0 ready\r\n", 11)}, Progress::Malformed, 0}));

}  // namespace
