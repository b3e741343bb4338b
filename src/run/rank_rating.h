#pragma once
// The rating update at the end of a ranked run: the run's score against the rank's score to beat.
namespace run {

// Moves `WinRate` by the result, promotes or demotes one rank at most, writes "RankUp"
// (0 same, 1 up, 2 down) and saves the synced variables. The caller schedules the second save.
void UpdateRating(int score);

}  // namespace run
