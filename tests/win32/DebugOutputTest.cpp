#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win32/DebugOutput.h"
#include "win32/Machine.h"

namespace {

// Every text that reached a sink, tagged with the sink that got it.
class DebugOutputTest : public testing::Test {
 protected:
  void SetUp() override { win32::ResetMachine(); }
  void TearDown() override {
    for (const win32::DebugOutputSinkId id : installed_) {
      win32::RemoveDebugOutputSink(id);
    }
  }

  win32::DebugOutputSinkId Install(std::u16string tag) {
    const win32::DebugOutputSinkId id =
        win32::AddDebugOutputSink([this, tag](std::u16string_view text) {
          received_.push_back(tag + u":" + std::u16string(text));
        });
    installed_.push_back(id);
    return id;
  }

  std::vector<std::u16string> received_;

 private:
  std::vector<win32::DebugOutputSinkId> installed_;
};

TEST_F(DebugOutputTest, EachTextGoesWholeToEverySinkInTheOrderTheyWereInstalled) {
  Install(u"first");
  Install(u"second");
  OutputDebugStringW(u"\nline one\n");
  OutputDebugStringW(u"two");
  EXPECT_EQ(received_, (std::vector<std::u16string>{u"first:\nline one\n", u"second:\nline one\n",
                                                    u"first:two", u"second:two"}));
}

TEST_F(DebugOutputTest, WithoutASinkTheTextIsDropped) {
  OutputDebugStringW(u"nobody listens");
  EXPECT_EQ(win32::OutputDebugStringCallCount(), 1u);
  Install(u"late");
  EXPECT_TRUE(received_.empty()) << "nothing is kept for a sink installed later";
}

TEST_F(DebugOutputTest, NullPointerWritesNothingButCounts) {
  Install(u"sink");
  OutputDebugStringW(nullptr);
  EXPECT_TRUE(received_.empty());
  EXPECT_EQ(win32::OutputDebugStringCallCount(), 1u);
}

TEST_F(DebugOutputTest, TextEndsAtItsFirstNul) {
  Install(u"sink");
  OutputDebugStringW(u"before\0after");
  OutputDebugStringW(u"");
  EXPECT_EQ(received_, (std::vector<std::u16string>{u"sink:before", u"sink:"}));
}

TEST_F(DebugOutputTest, RemovedSinkGetsNothingMore) {
  const win32::DebugOutputSinkId first = Install(u"first");
  Install(u"second");
  OutputDebugStringW(u"a");
  win32::RemoveDebugOutputSink(first);
  win32::RemoveDebugOutputSink(first);        // a second removal is harmless
  win32::RemoveDebugOutputSink(first + 100);  // so is an unknown id
  OutputDebugStringW(u"b");
  EXPECT_EQ(received_, (std::vector<std::u16string>{u"first:a", u"second:a", u"second:b"}));
}

TEST_F(DebugOutputTest, ResetMachineClearsTheCountButKeepsTheSinks) {
  Install(u"sink");
  OutputDebugStringW(u"a");
  OutputDebugStringW(u"b");
  EXPECT_EQ(win32::OutputDebugStringCallCount(), 2u);
  win32::ResetMachine();
  EXPECT_EQ(win32::OutputDebugStringCallCount(), 0u);
  OutputDebugStringW(u"c");
  EXPECT_EQ(received_.back(), u"sink:c");
}

}  // namespace
