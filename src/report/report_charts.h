#pragma once
#include <string>
#include <vector>

#include "report/progress.h"

namespace report {

// One column of a chart: its mark under the axis, its value and the text above it.
struct ChartColumn {
    std::string code;
    double value;
    std::string valueText;
    const char* color;
};

// A column chart as inline SVG that scales to its box; negative values hang below the
// zero line. `title` names the chart for screen readers.
std::string columnChart(const std::vector<ChartColumn>& columns, const std::string& title);

// The learner's points per activity (checkpoints and games) and seconds per activity.
std::string pointsChart(const Progress& progress);
std::string timeChart(const Progress& progress);

// 30 small cells, one per activity in menu order, filled when the activity is done.
std::string doneBar(const Progress& progress);

// The colour of an activity's group in the charts.
const char* groupColor(const Activity& activity);

}  // namespace report
