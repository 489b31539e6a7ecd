/*
 * Appends entries to the log: AddLog builds one with Entry, keeps it as the last and adds the same
 * bytes to the text.
 */
#include "sharing/internet_log.h"

namespace sharing {

std::string InternetLog::Entry(const std::string& date, const std::string& time, const std::string& text) {
  return "\r\n" + date + " " + time + ": " + text;
}

const std::string& InternetLog::AddLog(const std::string& text, const std::string& date,
                                       const std::string& time) {
  last_ = Entry(date, time, text);
  text_ += last_;
  ++entries_;
  return last_;
}

}  // namespace sharing
