// Runs a piece of a test in a child process that file permissions bind: as root they do not, so the
// child becomes nobody first. For read-only stores and folders.
#pragma once
#include <functional>
#include <string>

namespace test {

/// Runs `body` in a forked child (as nobody when the test runs as root) and returns what it returned,
/// or "child failed" / "pipe failed".
std::string asUnprivileged(const std::function<std::string()>& body);

}  // namespace test
