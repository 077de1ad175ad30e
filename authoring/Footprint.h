#pragma once
// The footprint of a decors drawn as text: rows of position steps, '#' for an
// occupied step and '.' for a free one, with the anchor, the step on which an
// object is placed, given as its column and row in the drawing. The library
// stores the same footprint as two arrays over the columns -10..+10 of the
// anchor: the first row each column occupies and how many rows.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

using TColumnStarts = std::array<int8_t, 21>;
using TColumnLengths = std::array<uint8_t, 21>;

struct TFootprintDrawing {
    std::vector<std::string> Rows;
    int AnchorColumn = 0;
    int AnchorRow = 0;
};

// The drawing of a footprint, framed to its occupied steps and the anchor.
// False when the arrays hold what a drawing cannot show: a free column whose
// first row is not 0 (the row bounds of a decors count free columns too).
bool DrawFootprint(const TColumnStarts& Start, const TColumnLengths& Length, TFootprintDrawing& Drawing);

struct TFootprintError {
    std::string Where; // "Rows[2]", "Anchor" or "Rows"
    std::string Message;
};

// Reads a drawing into the two arrays; the errors found, none on success.
// Refused: rows of other characters or of unequal lengths, a column whose
// occupied steps have a gap, an occupied column more than 10 steps from the
// anchor, rows that the arrays' ranges cannot hold.
std::vector<TFootprintError> ReadFootprint(const TFootprintDrawing& Drawing, TColumnStarts& Start, TColumnLengths& Length);
