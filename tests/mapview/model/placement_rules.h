// The placement rules written out a second time, straight from their description, to check the map's places
// against: where the passes put each new segment and bridge, and where the switches go after them.
#pragma once

#include "mapview/model/model.h"

#include <array>

namespace norvessa::test::rules {

using namespace mapview;

constexpr int cells = 50;
constexpr int pitch = 76;
constexpr int origin = 18;

struct At {
    int row = 0;
    int column = 0;
};

inline bool hasPlace(const MapObject& object) {
    return object.place.x >= 0 && object.place.y >= 0;
}

/// True when the two symbols, 37 pixels square, share a pixel.
inline bool overlap(Point a, Point b) {
    return std::abs(a.x - b.x) < 37 && std::abs(a.y - b.y) < 37;
}

/// Runs the passes on a model whose segments are in their placement order, until they end by the rules,
/// then places the switches. What the rules leave without a place keeps none.
class Placement {
public:
    // Places already in the model are marked first, so the passes work around them. The model is
    // changed in place and must outlive this object.
    explicit Placement(MapModel& model) : model_(model) {
        model.forEachObject([&](MapObject& object) {
            if (hasPlace(object))
                markObject(object);
        });
    }

    void run() {
        // A pass that returns true has placed at least one object, so the loop ends.
        while (pass()) {
        }
        placeSwitches();
    }

private:
    // Equal values give -1, which has no effect: the callers use a direction only where the two
    // differ.
    static int direction(int from, int to) { return to > from ? 1 : -1; }
    static At cellOf(const MapObject& object) {
        return {(object.place.y - origin) / pitch, (object.place.x - origin) / pitch};
    }
    bool isFree(int row, int column) const {
        return row >= 0 && row < cells && column >= 0 && column < cells && !taken_[row][column];
    }
    // Segments on the top row can stand beyond column 49, so cells outside the grid are passed
    // over.
    void mark(int row, int column) {
        if (row >= 0 && row < cells && column >= 0 && column < cells)
            taken_[row][column] = true;
    }
    // A symbol off the grid points covers up to four cells. At (560, 398) the column leaves a
    // remainder and the row does not, so (5, 7) and (5, 8) are taken.
    void markObject(const MapObject& object) {
        const At at = cellOf(object);
        const bool below = (object.place.y - origin) % pitch != 0;
        const bool right = (object.place.x - origin) % pitch != 0;
        mark(at.row, at.column);
        if (below)
            mark(at.row + 1, at.column);
        if (right)
            mark(at.row, at.column + 1);
        if (below && right)
            mark(at.row + 1, at.column + 1);
    }
    void put(MapObject& object, int row, int column) {
        object.place = {origin + pitch * column, origin + pitch * row};
        mark(row, column);
        ++placed_;
    }
    bool take(MapObject& object, int row, int column) {
        if (!isFree(row, column))
            return false;
        put(object, row, column);
        return true;
    }

    /// False when the rules end the placement.
    bool pass() {
        const int before = placed_;
        // Set by the last entry looked at, not added up, and carried on to the segments that
        // follow. While it is 0, a segment without a place goes to the top row and a new pass
        // starts; otherwise it is left for a later pass.
        int progress = 0;
        bool skipped = false;
        for (size_t index = 0; index < model_.segments.size(); ++index) {
            tagSEGMENTREC& segment = model_.segments[index];
            if (index == 0 && !hasPlace(segment))
                take(segment, 0, 0);
            if (hasPlace(segment)) {
                const At at = cellOf(segment);
                for (const tagSEGBRIDGEREC& entry : segment.entries)
                    progress =
                        neighbours(model_.bridges[entry.bridge], iFindSegment(model_, entry.segment), at);
            } else if (progress == 0) {
                onTopRow(segment);
                return true;
            } else {
                skipped = true;
            }
        }
        // neighbours() answers 1 even when no cell was found, so a pass that placed nothing has to
        // end the loop, or it would repeat forever.
        return skipped && placed_ != before;
    }

    /// Right of the rightmost segment, or further right while a symbol lies there.
    void onTopRow(MapObject& object) {
        // One pitch left of the origin, so that a map without placed segments starts at column 0.
        // Only segments count here; bridges and switches in the way are met by the loop below.
        int x = origin - pitch;
        for (const tagSEGMENTREC& segment : model_.segments)
            if (hasPlace(segment))
                x = std::max(x, segment.place.x);
        Point place{std::min(x + pitch, int{INT16_MAX}), origin};
        const auto lies = [&](const MapObject& other) {
            return hasPlace(other) && overlap(other.place, place);
        };
        const auto anything = [&] {
            bool found = false;
            model_.forEachObject([&](const MapObject& other) { found = found || lies(other); });
            return found;
        };
        while (anything())
            place.x += pitch;
        object.place = place;
        markObject(object);
        const At at = cellOf(object);
        if (at.column != 0)
            mark(at.row, at.column + 1);
        ++placed_;
    }

    // Returns 0 when there was nothing to do and 1 when a placement was tried, found or not. A
    // negative target means the entry's segment is not in the model. When the direct search fails,
    // near() is the fallback; a pair has none and may stay unplaced.
    int neighbours(tagBRIDGEREC& bridge, int target, At from) {
        if (target < 0)
            return 0;
        tagSEGMENTREC& segment = model_.segments[target];
        if (hasPlace(bridge)) {
            if (hasPlace(segment))
                return 0;
            if (!beyond(segment, from, cellOf(bridge)))
                near(segment, cellOf(bridge));
        } else if (hasPlace(segment)) {
            if (!between(bridge, from, cellOf(segment)))
                near(bridge, from);
        } else {
            pair(bridge, segment, from);
        }
        return 1;
    }

    // Continues the line from s through b but keeps out of row 0 and column 0: from (5, 5) over
    // (1, 5) nothing is left, and near() takes over. Off the straight lines, s (5, 5) and b (3, 4)
    // try (2, 3), (3, 3) and (2, 4), then one step further out.
    bool beyond(MapObject& segment, At s, At b) {
        const int dr = direction(s.row, b.row);
        const int dc = direction(s.column, b.column);
        if (b.row != s.row && b.column == s.column) {
            for (int k = 1; 0 < b.row + dr * k && b.row + dr * k < cells; ++k)
                if (take(segment, b.row + dr * k, b.column))
                    return true;
        } else if (b.row == s.row && b.column != s.column) {
            for (int k = 1; 0 < b.column + dc * k && b.column + dc * k < cells; ++k)
                if (take(segment, b.row, b.column + dc * k))
                    return true;
        } else if (b.row != s.row) {
            const auto within = [](int n) { return n >= 1 && n <= 49; };
            for (int k = 1; k <= 49; ++k) {
                const int row = b.row + dr * k;
                const int column = b.column + dc * k;
                if ((within(row) && within(column) && take(segment, row, column)) ||
                    (within(column) && take(segment, b.row, column)) ||
                    (within(row) && take(segment, row, b.column)))
                    return true;
            }
        }
        return false;
    }

    // On a shared row or column the cells between come first, then those beside them at growing
    // distance j. Otherwise an exact diagonal is tried, then the whole rectangle from s: for (5,
    // 5) and (7, 9), the first cell is s itself and taken, so (5, 6) is next.
    bool between(MapObject& bridge, At s, At t) {
        const int n = t.row - s.row;
        const int m = t.column - s.column;
        if (n == 0 && m != 0) {
            const int dc = direction(s.column, t.column);
            const int J = std::max(s.row, cells - s.row);
            for (int k = 1; k < std::abs(m); ++k)
                if (take(bridge, s.row, s.column + dc * k))
                    return true;
            for (int k = 1; k < std::abs(m); ++k)
                for (int j = 1; j <= J - 1; ++j)
                    if ((s.row - j > 0 && take(bridge, s.row - j, s.column + dc * k)) ||
                        (s.row + j < cells && take(bridge, s.row + j, s.column + dc * k)))
                        return true;
        } else if (m == 0 && n != 0) {
            const int dr = direction(s.row, t.row);
            const int J = std::max(s.column, cells - s.column);
            for (int k = 1; k < std::abs(n); ++k)
                if (take(bridge, s.row + dr * k, s.column))
                    return true;
            for (int k = 1; k < std::abs(n); ++k)
                for (int j = 1; j <= J - 1; ++j)
                    if ((s.column - j >= 1 && take(bridge, s.row + dr * k, s.column - j)) ||
                        (s.column + j <= 49 && take(bridge, s.row + dr * k, s.column + j)))
                        return true;
        } else if (n != 0) {
            const int dr = direction(s.row, t.row);
            const int dc = direction(s.column, t.column);
            if (std::abs(n) == std::abs(m))
                for (int i = 1; i < std::abs(n); ++i)
                    if (take(bridge, s.row + dr * i, s.column + dc * i))
                        return true;
            for (int i = 0; i <= std::abs(n); ++i)
                for (int j = 0; j <= std::abs(m); ++j)
                    if (take(bridge, s.row + dr * i, s.column + dc * j))
                        return true;
        }
        return false;
    }

    void pair(MapObject& bridge, MapObject& segment, At s) {
        const int r = s.row;
        const int c = s.column;
        // Both cells must be free before either is put, so a bridge does not get a place here
        // without its segment.
        const auto both = [&](bool fits, int br, int bc, int tr, int tc) {
            if (!fits || !isFree(br, bc) || !isFree(tr, tc))
                return false;
            put(bridge, br, bc);
            put(segment, tr, tc);
            return true;
        };
        if (both(r + 2 < cells && c + 2 < cells, r + 1, c + 1, r + 2, c + 2) ||
            both(c >= 2, r, c - 1, r, c - 2) || both(r >= 2, r - 1, c, r - 2, c) ||
            both(c + 2 < cells, r, c + 1, r, c + 2) || both(r + 2 < cells, r + 1, c, r + 2, c))
            return;
        // The segment moves out two cells per step and the bridge one, which keeps it halfway.
        // When the columns run out, the same i goes on downwards: from (0, 40), i = 2 tries
        // segment column 48, and i = 3 tries bridge (5, 41) and segment (10, 42).
        for (int i = 0; i < 46; ++i) {
            if (r + 2 < cells && c + 4 + 2 * i <= 49) {
                if (both(true, r + 1, c + 2 + i, r + 2, c + 4 + 2 * i))
                    return;
            } else if (both(r + 4 + 2 * i <= 49 && c + 2 < cells, r + 2 + i, c + 1, r + 4 + 2 * i, c + 2)) {
                return;
            }
        }
    }

    void near(MapObject& object, At at) {
        const int r = at.row;
        const int c = at.column;
        if ((r + 1 < cells && c + 1 < cells && take(object, r + 1, c + 1)) ||
            (c > 0 && take(object, r, c - 1)) || (r > 0 && take(object, r - 1, c)) ||
            (c + 1 < cells && take(object, r, c + 1)) || (r + 1 < cells && take(object, r + 1, c)))
            return;
        // Goes along the row below and, once past the last column, down the column to the right
        // with the same i. If this fails too, the object has no place until another pass finds
        // one.
        for (int i = 0; i < 46; ++i) {
            if (r + 1 < cells && c + 2 + i < cells) {
                if (take(object, r + 1, c + 2 + i))
                    return;
            } else if (r + 2 + i <= 49 && c + 1 < cells && take(object, r + 2 + i, c + 1)) {
                return;
            }
        }
    }

    /// In the top row of the empty rows that end at the last one, from the left; none when it holds anything.
    void placeSwitches() {
        // Ends at the first of the empty rows, such as 3 when rows 0 to 2 are in use. With the
        // last row taken it stays 50, and no switch gets a place. One row is filled, so at most 50
        // switches are placed.
        int row = cells;
        while (row > 0 && std::ranges::none_of(taken_[row - 1], std::identity()))
            --row;
        int column = 0;
        for (tagSWITCHREC& object : model_.switches)
            if (!hasPlace(object) && row < cells && column < cells)
                put(object, row, column++);
    }

    MapModel& model_;
    std::array<std::array<bool, cells>, cells> taken_{};
    int placed_ = 0;
};

}
