#pragma once
// What every target checks besides "no crash": a copy the loader accepts is written, read back and
// written again to the same text. A breach aborts, which libFuzzer reports as a finding.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

inline void Require(bool ok, const char* what, const std::string& detail = "") {
  if (ok) return;
  std::fprintf(stderr, "fuzz: %s\n%s\n", what, detail.c_str());
  std::abort();
}

}  // namespace fuzz
