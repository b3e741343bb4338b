#pragma once
// Every line the program logs also goes to orbelia.log in the data folder, where a player can
// find it for a bug report. The two runs before are kept as orbelia.1.log and orbelia.2.log.
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace app {

class LogFile {
 public:
  static constexpr int kKeptRuns = 3;  // this run's file and the two before it
  static std::string PathIn(const std::string& dataDir) { return dataDir + "/orbelia.log"; }

  LogFile() = default;
  // Restores where lines went before Open.
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // Moves the older files up one (dropping the oldest), starts a new file with `head` and from
  // then on copies every logged line into it. False, with a reason, when it cannot be written:
  // the program then logs as before. Details (engine::LogDetail) go to the file alone.
  bool Open(const std::string& dataDir, const std::string& head, std::string* error);
  // The rest of the head (the options, known once the settings are read), written to the file
  // only; lines logged between Open and this wait for it, so that the head comes first.
  void FinishHead(std::string_view line);

 private:
  void Write(std::string_view line);
  std::FILE* file_ = nullptr;
  std::function<void(std::string_view)> previous_;
  std::function<void(std::string_view)> previousDetail_;
  bool sinkSet_ = false;
  bool headDone_ = false;
  std::mutex mutex_;                  // lines come from the services' worker too
  std::vector<std::string> waiting_;  // logged before the head was finished
};

}  // namespace app
