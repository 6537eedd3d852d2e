// The debug log: plain lines, no levels. The game prints them; tests capture them.
#pragma once
#include <string>
#include <vector>

namespace eng {

class Log {
 public:
  static void line(const std::string& text);
  /// Lines since the last clear (kept only while capturing).
  static const std::vector<std::string>& lines();
  static void clear();
  static void setCapture(bool on);
  static void setEcho(bool toStdout);
  static bool contains(const std::string& text);
  static int count(const std::string& text);
};

/// A number as the game's log lines write it: at most 7 significant digits, no trailing zeros, a dot.
std::string formatNumber(double v);

}  // namespace eng
