#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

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
  std::string s = buf;
  // %g may pick an exponent for large or tiny values; keep it but drop zeros in the mantissa.
  auto e = s.find_first_of("eE");
  std::string mant = s.substr(0, e), exp = e == std::string::npos ? "" : s.substr(e);
  if (mant.find('.') != std::string::npos) {
    while (!mant.empty() && mant.back() == '0') mant.pop_back();
    if (!mant.empty() && mant.back() == '.') mant.pop_back();
  }
  if (mant == "-0") mant = "0";
  // "1e+07" reads as "1E+07" in the game's logs.
  if (!exp.empty()) exp[0] = 'E';
  return mant + exp;
}

}  // namespace eng
