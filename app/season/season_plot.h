#pragma once
// The season report's picture: win rate per level with its 90 % interval (top) and round length
// per level as median, 25–75 % box and 10–90 % whiskers (bottom), over the goals' bands.
#include "app/season/season_table.h"
#include "engine/platform/screenshot.h"

#include <string>
#include <vector>

namespace season {

engine::PixelImage PlotTable(const std::vector<LevelRow>& i_Table, const CurveGoals& i_Goals, const std::string& i_Title);

}  // namespace season
