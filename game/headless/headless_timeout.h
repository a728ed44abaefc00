#pragma once
// The line a headless run prints for a level that reached its time limit, and the log line that
// says why: a run never stops silently.
#include "game/headless/headless_runner.h"

#include <ostream>

// Writes {"level":L,"result":"timeout","kills":K,"game_seconds":S,"riders":N,"reason":"..."} for
// the level in play (i_Since: when its clock started) and logs the reason as an error.
void ReportTimeout(const HeadlessRunOptions& i_Run, double i_Since, std::ostream& o_Lines);
