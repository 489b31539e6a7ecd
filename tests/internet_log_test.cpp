/*
 * Pins the exact text of the sharing log: the line break stands before an entry and not after it,
 * which is why the first line stays empty.
 */
#include "sharing/internet_log.h"

#include <gtest/gtest.h>

namespace {

TEST(InternetLog, EveryEntryBeginsANewLineAfterAnEmptyFirstLine) {
  sharing::InternetLog log;
  EXPECT_EQ(log.LogText(), "");
  // With a single entry, the returned text equals the whole log.
  EXPECT_EQ(log.AddLog("Server unreachable.  Teleporting intrasim.", "15/11/2007", "00:10:05"),
            "\r\n15/11/2007 00:10:05: Server unreachable.  Teleporting intrasim.");
  log.AddLog("", "15/11/2007", "00:10:06");
  EXPECT_EQ(log.LogText(),
            "\r\n15/11/2007 00:10:05: Server unreachable.  Teleporting intrasim."
            "\r\n15/11/2007 00:10:06: ");
  EXPECT_EQ(log.LastEntry(), "\r\n15/11/2007 00:10:06: ") << "an empty text is still a full line";
  EXPECT_EQ(log.Entries(), 2u);
}

}  // namespace
