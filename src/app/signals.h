#pragma once
// The hang-up signal ends the program the way SIGINT and SIGTERM do (SDL turns those into a quit
// event): the frame loop stops and the exit saves run.
namespace app {

void CatchHangUp();
bool HangUpReceived();
// A write past the file-size limit (ulimit -f) fails with an error the save layer reports, instead
// of the signal ending the game unsaid.
void IgnoreFileSizeLimitSignal();

}  // namespace app
