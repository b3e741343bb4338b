#pragma once
// Catches what system libraries print on the process's standard error while it lives (the sound
// library's driver probing prints several lines of its own when there is no sound card), so the
// program can keep the console to its own one line and put the rest in the log file.
#include <string>
#include <vector>

namespace backend::sdl {

class StderrCapture {
 public:
  StderrCapture();
  ~StderrCapture();  // puts standard error back, dropping what was not taken
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  // Puts standard error back and returns what was printed meanwhile, a line each (empty lines
  // dropped). When capturing was not possible nothing was caught and this is empty.
  std::vector<std::string> Finish();

 private:
  int saved_ = -1;  // the real standard error, while capturing
  int file_ = -1;   // where it goes meanwhile: an unnamed temporary file
};

}  // namespace backend::sdl
