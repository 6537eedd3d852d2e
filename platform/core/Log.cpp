#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <string_view>

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace eng {

namespace {
struct LogState {
  std::vector<std::string> lines;
  bool capture = false;
  bool echo = true;
};
LogState& state() {
  static LogState s;
  return s;
}
}  // namespace

void Log::line(const std::string& text) {
  auto& s = state();
  if (s.capture) s.lines.push_back(text);
#ifdef __ANDROID__
  // An app's stdout goes nowhere on Android: the lines go to logcat instead (adb logcat -s Quillamere).
  if (s.echo) __android_log_write(ANDROID_LOG_INFO, "Quillamere", text.c_str());
#else
  if (s.echo) std::cout << text << '\n' << std::flush;
#endif
}
const std::vector<std::string>& Log::lines() { return state().lines; }
void Log::clear() { state().lines.clear(); }
void Log::setCapture(bool on) { state().capture = on; }
void Log::setEcho(bool toStdout) { state().echo = toStdout; }
bool Log::contains(const std::string& text) {
  auto& l = state().lines;
  return std::find(l.begin(), l.end(), text) != l.end();
}
int Log::count(const std::string& text) {
  auto& l = state().lines;
  return static_cast<int>(std::count(l.begin(), l.end(), text));
}

std::string formatNumber(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.7g", v);
  // %g may pick an exponent for large or tiny values; keep it but drop zeros in the mantissa. Cut as views
  // of the buffer and joined once: GCC 12 takes a string assigned from a piece of text for an overlapping
  // copy (-Wrestrict) where none can be.
  const std::string_view text(buf);
  const size_t e = text.find_first_of("eE");
  std::string_view mant = text.substr(0, e), exp = e == std::string_view::npos ? "" : text.substr(e);
  if (mant.find('.') != std::string_view::npos) {
    while (mant.ends_with('0')) mant.remove_suffix(1);
    if (mant.ends_with('.')) mant.remove_suffix(1);
  }
  if (mant == "-0") mant = "0";
  std::string out(mant);
  // "1e+07" reads as "1E+07" in the game's logs.
  if (!exp.empty()) out.append("E").append(exp.substr(1));
  return out;
}

}  // namespace eng
