/*
 * Reads typed numbers and writes numbers as shown text. Reading marks off the leading number by
 * hand and gives just that piece to std::from_chars, which ignores the locale. Reals are written
 * by one path: std::to_chars makes scientific text, whose digits and exponent are then rearranged;
 * doubles and floats differ only in how many digits they ask for. Infinities and NaN leave that
 * path first, since the rearranging expects digits.
 */
#include "model/numeric.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace model {

double ReadLenientNumber(std::string_view text) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
  size_t start = i;
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digitsStart = i;
  while (i < n && text[i] >= '0' && text[i] <= '9') ++i;
  size_t intDigits = i - digitsStart;
  size_t fracDigits = 0;
  if (i < n && text[i] == '.') {
    size_t j = i + 1;
    while (j < n && text[j] >= '0' && text[j] <= '9') ++j;
    fracDigits = j - i - 1;
    // A point needs a digit on either side, so "5." and ".5" count but a lone "." reads as 0.
    if (intDigits > 0 || fracDigits > 0) i = j;
  }
  if (intDigits == 0 && fracDigits == 0) return 0.0;
  size_t end = i;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
    size_t expStart = j;
    while (j < n && text[j] >= '0' && text[j] <= '9') ++j;
    // An exponent counts only with digits of its own: "12e+" reads as 12.
    if (j > expStart) end = j;
  }
  std::string s(text.substr(start, end - start));
  // from_chars takes a leading minus but rejects a plus.
  if (!s.empty() && s[0] == '+') s.erase(0, 1);
  double v = 0.0;
  auto res = std::from_chars(s.data(), s.data() + s.size(), v);
  if (res.ec == std::errc::result_out_of_range) {
    // from_chars leaves v unchanged on overflow; strtod gives +-inf or 0 as appropriate,
    // but its locale is the "C" locale only while the program does not change it, so build it.
    bool neg = !s.empty() && s[0] == '-';
    bool huge = false;
    size_t epos = s.find_first_of("eE");
    // The scan kept an "e" only with digits after it, so s[epos + 1] exists.
    if (epos != std::string::npos) huge = s[epos + 1] != '-';
    else huge = true;
    if (huge) return neg ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return neg ? -0.0 : 0.0;
  }
  if (res.ec != std::errc()) return 0.0;
  return v;
}

std::string NumberForm(int64_t v) {
  std::string s = std::to_string(v);
  if (v >= 0) s.insert(s.begin(), ' ');
  return s;
}

namespace {

// Number form of the scientific text that std::to_chars wrote ("-1.2345e-05"): its digits and
// decimal exponent rearranged as the shown form wants them.
std::string NumberFormOfScientific(std::string_view sci, bool negative) {
  std::string digits;
  size_t i = 0;
  if (i < sci.size() && sci[i] == '-') ++i;
  for (; i < sci.size() && sci[i] != 'e'; ++i) {
    if (sci[i] != '.') digits += sci[i];
  }
  int exp10 = 0;
  // The plus is skipped because from_chars rejects it: "e+05" gives 5.
  if (i < sci.size()) std::from_chars(sci.data() + i + 1 + (sci[i + 1] == '+' ? 1 : 0), sci.data() + sci.size(), exp10);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out = negative ? "-" : " ";
  if (digits == "0") return " 0";
  if (exp10 >= -6 && exp10 < 15) {
    if (exp10 < 0) {
      out += '.';
      // Digits 123 with exponent -3 get two zeros: ".00123".
      out.append(static_cast<size_t>(-exp10 - 1), '0');
      out += digits;
    } else {
      const size_t whole = static_cast<size_t>(exp10) + 1;
      // Digits 12 with exponent 3 are padded to "1200"; 125 with exponent 1 splits into "12.5".
      if (digits.size() <= whole) {
        out += digits;
        out.append(whole - digits.size(), '0');
      } else {
        out += digits.substr(0, whole);
        out += '.';
        out += digits.substr(whole);
      }
    }
    return out;
  }
  out += digits.substr(0, 1);
  if (digits.size() > 1) out += "." + digits.substr(1);
  const int e = exp10 < 0 ? -exp10 : exp10;
  out += exp10 < 0 ? "E-" : "E+";
  if (e < 10) out += '0';
  out += std::to_string(e);
  return out;
}

std::string NumberFormOfSpecial(double v) {
  if (std::isnan(v)) return " NaN";
  return v < 0 ? "-Inf" : " Inf";
}

}  // namespace

std::string NumberFormReal(double v) {
  if (!std::isfinite(v)) return NumberFormOfSpecial(v);
  char buf[64];
  // One digit before the point and 14 after make 15, so 0.1 + 0.2 shows as " .3". Rounding comes
  // before the exponent is read, so a value that rounds up to 1e15 takes the scientific form.
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
  return NumberFormOfScientific(std::string_view(buf, static_cast<size_t>(res.ptr - buf)), v < 0);
}

std::string NumberFormSingle(float v) {
  if (!std::isfinite(v)) return NumberFormOfSpecial(v);
  char buf[64];
  // v must stay a float here: 0.1f shows as " .1", but widened to double it would show as "
  // .100000001490116".
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  return NumberFormOfScientific(std::string_view(buf, static_cast<size_t>(res.ptr - buf)), v < 0);
}

}  // namespace model
