// The internet log: the running record of the sharing activity, kept in memory for the whole
// run of the program. It only grows; closing or unloading its window leaves it as it is.
#pragma once

#include <cstddef>
#include <string>

namespace sharing {

class InternetLog {
 public:
  // One entry as it is appended: CR LF, the date, a blank, the time, ": " and the text. Every
  // entry therefore begins a new line and the log's first line stays empty.
  static std::string Entry(const std::string& date, const std::string& time, const std::string& text);

  // Appends one entry and returns it.
  const std::string& AddLog(const std::string& text, const std::string& date, const std::string& time);

  // The whole log (bytes as the callers gave them).
  const std::string& LogText() const { return text_; }
  // The last entry appended ("" before the first).
  const std::string& LastEntry() const { return last_; }
  // Entries appended since the program started.
  std::size_t Entries() const { return entries_; }

 private:
  std::string text_;
  std::string last_;
  std::size_t entries_ = 0;
};

}  // namespace sharing
