#include "Footprint.h"

#include <algorithm>

bool DrawFootprint(const TColumnStarts& Start, const TColumnLengths& Length, TFootprintDrawing& Drawing)
{
    int minColumn = 0, maxColumn = 0, minRow = 0, maxRow = 0;
    for (int i = 0; i < 21; ++i) {
        if (Length[size_t(i)] == 0) {
            if (Start[size_t(i)] != 0)
                return false;
            continue;
        }
        minColumn = std::min(minColumn, i - 10);
        maxColumn = std::max(maxColumn, i - 10);
        minRow = std::min(minRow, int(Start[size_t(i)]));
        maxRow = std::max(maxRow, Start[size_t(i)] + Length[size_t(i)] - 1);
    }
    Drawing.Rows.assign(size_t(maxRow - minRow + 1), std::string(size_t(maxColumn - minColumn + 1), '.'));
    for (int i = 0; i < 21; ++i)
        for (int k = 0; k < Length[size_t(i)]; ++k)
            Drawing.Rows[size_t(Start[size_t(i)] + k - minRow)][size_t(i - 10 - minColumn)] = '#';
    Drawing.AnchorColumn = -minColumn;
    Drawing.AnchorRow = -minRow;
    return true;
}

std::vector<TFootprintError> ReadFootprint(const TFootprintDrawing& Drawing, TColumnStarts& Start, TColumnLengths& Length)
{
    std::vector<TFootprintError> errors;
    const auto& rows = Drawing.Rows;
    for (size_t r = 0; r < rows.size(); ++r) {
        const std::string where = "Rows[" + std::to_string(r) + "]";
        const size_t bad = rows[r].find_first_not_of("#.");
        if (bad != std::string::npos)
            errors.push_back({where, "only '#' (occupied) and '.' (free) may be used, not '" + rows[r].substr(bad, 1) + "'"});
        else if (rows[r].size() != rows[0].size())
            errors.push_back({where, "is " + std::to_string(rows[r].size()) + " steps long, the first row " +
                                         std::to_string(rows[0].size())});
    }
    if (!errors.empty())
        return errors;

    Start.fill(0);
    Length.fill(0);
    const int width = rows.empty() ? 0 : int(rows[0].size());
    for (int x = 0; x < width; ++x) {
        int first = -1, last = -1;
        bool gap = false;
        for (int y = 0; y < int(rows.size()); ++y) {
            if (rows[size_t(y)][size_t(x)] != '#')
                continue;
            if (first < 0)
                first = y;
            else if (last != y - 1)
                gap = true;
            last = y;
        }
        if (first < 0)
            continue;
        const std::string column = "column " + std::to_string(x);
        const int offset = x - Drawing.AnchorColumn;
        const int start = first - Drawing.AnchorRow;
        if (gap)
            errors.push_back({"Rows", column + " has a gap: a column occupies one run of rows"});
        else if (offset < -10 || offset > 10)
            errors.push_back({"Rows", column + " is " + std::to_string(offset < 0 ? -offset : offset) + " steps " +
                                          (offset < 0 ? "left" : "right") +
                                          " of the anchor; a footprint reaches 10 steps either side"});
        else if (start < -128 || start > 127)
            errors.push_back({"Rows", column + " starts " + std::to_string(start) +
                                          " rows from the anchor; a footprint starts within -128..127"});
        else if (last - first + 1 > 255)
            errors.push_back({"Rows", column + " occupies more than 255 rows"});
        else {
            Start[size_t(offset + 10)] = int8_t(start);
            Length[size_t(offset + 10)] = uint8_t(last - first + 1);
        }
    }
    return errors;
}
