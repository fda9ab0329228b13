/*
 * Draws the report's charts as SVG text that can be placed straight into the page. pointsChart and
 * timeChart turn a Progress into columns and leave the layout to columnChart, while doneBar lays
 * out its own row of cells. Coordinates pass through num, and free text through htmlEscape.
 * Colours come from groupColor, so an activity looks the same in each chart.
 */
#include "report/report_charts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "report/page_text.h"

namespace report {

namespace {

std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// "12:05" for the small labels over the time columns.
std::string shortDuration(int64_t seconds) {
    // 725 seconds give "12:05". Callers must pass no negative value, because the remainder would
    // carry a minus sign of its own; timeChart raises negatives to 0 first.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld:%02lld", (long long)(seconds / 60), (long long)(seconds % 60));
    return buf;
}

}  // namespace

const char* groupColor(const Activity& activity) {
    switch (activity.family) {
    case record::Family::Checkpoint: return "#3a86c8";
    case record::Family::Game: return "#e76f2e";
    case record::Family::AugmentedReality: return "#2a9d6f";
    }
    // Reached only by a value outside the listed families; leaving out a default case lets
    // compilers warn when a family is added.
    return "#888888";
}

std::string columnChart(const std::vector<ChartColumn>& columns, const std::string& title) {
    const double step = 26, barWidth = 18, left = 6, top = 16, plot = 100, labels = 40;
    const double width = left * 2 + step * double(columns.size());
    // Both limits start at 0, so the zero line lies within the plot even when all values have the
    // same sign.
    double hi = 0, lo = 0;
    for (const ChartColumn& c : columns) {
        hi = std::max(hi, c.value);
        lo = std::min(lo, c.value);
    }
    // The 1 avoids a division by zero when there are no columns or all are 0. Example with values
    // 30 and -10: the range is 40 and the zero line falls at 16 + 100 * 0.75 = 91. The first
    // column is 75 high and reaches up to 16; the second is 25 high and reaches down to 116.
    const double range = hi - lo > 0 ? hi - lo : 1;
    // Room below the zero line only when some value is negative.
    const double zeroY = top + plot * (hi / range);
    // Labels under negative columns need room above the codes.
    const double codesY = top + plot + (lo < 0 ? 18 : 8);
    const double height = codesY + labels;
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(width) + "\" height=\"" + num(height) +
                      "\" viewBox=\"0 0 " + num(width) + " " + num(height) +
                      "\" role=\"img\" aria-label=\"" + htmlEscape(title) + "\" font-family=\"DejaVu Sans, Arial, sans-serif\">";
    svg += "<line x1=\"" + num(left) + "\" y1=\"" + num(zeroY) + "\" x2=\"" + num(width - left) + "\" y2=\"" + num(zeroY) +
           "\" stroke=\"#9aa8bf\" stroke-width=\"1\"/>";
    for (size_t k = 0; k < columns.size(); ++k) {
        const ChartColumn& c = columns[k];
        // Centres the column in its step: the first starts at 6 + 4 = 10 and has its middle at 19.
        const double x = left + step * double(k) + (step - barWidth) / 2;
        const double h = plot * std::fabs(c.value) / range;
        // SVG's y grows downwards, so a positive column starts h above the zero line and a
        // negative one starts on it.
        const double y = c.value >= 0 ? zeroY - h : zeroY;
        const double cx = x + barWidth / 2;
        // A value of 0 gets neither a column nor a value label, but its code is still drawn below.
        if (h > 0)
            svg += "<rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(barWidth) + "\" height=\"" + num(h) +
                   "\" rx=\"2\" fill=\"" + c.color + "\"><title>" + htmlEscape(c.code + ": " + c.valueText) + "</title></rect>";
        if (c.value != 0) {
            const double ty = c.value >= 0 ? y - 3 : y + h + 9;
            svg += "<text x=\"" + num(cx) + "\" y=\"" + num(ty) + "\" font-size=\"9\" text-anchor=\"middle\" fill=\"#1d2b4f\">" +
                   htmlEscape(c.valueText) + "</text>";
        }
        const double ly = codesY;
        // The text ends at the column's middle and is turned around that point, so long codes run
        // down to the left instead of into their neighbours.
        svg += "<text x=\"" + num(cx) + "\" y=\"" + num(ly) + "\" font-size=\"9.5\" text-anchor=\"end\" fill=\"#5a6b8c\" transform=\"rotate(-55 " +
               num(cx) + " " + num(ly) + ")\">" + htmlEscape(c.code) + "</text>";
    }
    return svg + "</svg>";
}

std::string pointsChart(const Progress& progress) {
    std::vector<ChartColumn> columns;
    // Slots without points are left out rather than drawn as 0; a slot with 0 points keeps its
    // place on the axis.
    for (const SlotResult& r : progress.slots)
        if (r.points) columns.push_back({r.activity->code, double(*r.points), std::to_string(*r.points), groupColor(*r.activity)});
    return columnChart(columns, "Pontos por atividade · Points per activity");
}

std::string timeChart(const Progress& progress) {
    std::vector<ChartColumn> columns;
    for (const SlotResult& r : progress.slots) {
        // A negative time is drawn as 0, in line with the total, which leaves it out.
        const int64_t s = std::max<int64_t>(r.seconds, 0);
        columns.push_back({r.activity->code, double(s), shortDuration(s), groupColor(*r.activity)});
    }
    return columnChart(columns, "Tempo por atividade · Time per activity");
}

std::string doneBar(const Progress& progress) {
    // A wider gap between the menus' groups.
    const double cell = 5, gap = 1, groupGap = 3;
    // Each cell takes 6 units and each change of group adds 3, so two slots of one group need 12
    // and two of different groups 15.
    double width = (cell + gap) * double(progress.slots.size());
    for (size_t k = 1; k < progress.slots.size(); ++k)
        if (progress.slots[k].activity->group != progress.slots[k - 1].activity->group) width += groupGap;
    std::string svg = "<svg class=\"bar\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(width) + "\" height=\"14\" viewBox=\"0 0 " +
                      num(width) + " 14\" aria-hidden=\"true\">";
    double x = 0;
    for (size_t k = 0; k < progress.slots.size(); ++k) {
        const SlotResult& r = progress.slots[k];
        // This must be the same test as in the width loop above, or the last cells would fall
        // outside the viewBox.
        if (k > 0 && r.activity->group != progress.slots[k - 1].activity->group) x += groupGap;
        svg += "<rect x=\"" + num(x) + "\" y=\"1\" width=\"" + num(cell) + "\" height=\"12\" rx=\"1\" fill=\"" +
               (r.done() ? groupColor(*r.activity) : "#e3e9f2") + "\"/>";
        x += cell + gap;
    }
    return svg + "</svg>";
}

}  // namespace report
