// The order in which cells are tried for a bridge and the segment behind it.
#include "mapview/model/grid.h"

namespace norvessa::mapview {
namespace {

/// Rows and columns to go, tried in this order before the search fans out.
constexpr Cell firstSteps[] = {{1, 1}, {0, -1}, {-1, 0}, {0, 1}, {1, 0}};
constexpr int fanSteps = 46;

int direction(int from, int to) {
    return to > from ? 1 : -1;
}

/// Tries steps from a cell until `take` accepts one. `reach` is how many times a step must fit into the grid.
bool searchAround(Cell from, int reach, auto take) {
    if (std::ranges::any_of(firstSteps, take))
        return true;
    for (int i = 0; i < fanSteps; ++i) {
        const bool fitsAcross = from.row + reach < gridCells && from.column + reach * (2 + i) < gridCells;
        if (take(fitsAcross ? Cell{1, 2 + i} : Cell{2 + i, 1}))
            return true;
    }
    return false;
}

bool vPlaceNear(Grid& grid, MapObject& object, Cell near) {
    return searchAround(near, 1,
                        [&](Cell step) { return grid.offer(object, near.moved(step.row, step.column)); });
}

/// The bridge one step away and its segment two, in a straight line.
bool placePair(Grid& grid, MapObject& bridge, MapObject& segment, Cell from) {
    return searchAround(from, 2, [&](Cell step) {
        const Cell far = from.moved(2 * step.row, 2 * step.column);
        return grid.isFree(far) && grid.offer(bridge, from.moved(step.row, step.column)) &&
               grid.offer(segment, far);
    });
}

/// On the way from `from` through the bridge, but never moving into row 0 or column 0.
bool placeBeyond(Grid& grid, MapObject& segment, Cell from, Cell bridge) {
    const int down = bridge.row == from.row ? 0 : direction(from.row, bridge.row);
    const int across = bridge.column == from.column ? 0 : direction(from.column, bridge.column);
    const auto offer = [&](int rows, int columns) {
        const Cell cell = bridge.moved(rows, columns);
        return (rows != 0 || columns != 0) && (rows == 0 || cell.row > 0) &&
               (columns == 0 || cell.column > 0) && grid.offer(segment, cell);
    };
    for (int k = 1; k < gridCells; ++k)
        if (offer(down * k, across * k) || offer(0, across * k) || offer(down * k, 0))
            return true;
    return false;
}

/// Between two cells of one row or column, then to either side of the cells between. The sides reach as far
/// as the line lies from the farther edge of the grid, and never into row 0 or column 0.
bool placeOnLine(Grid& grid, MapObject& bridge, Cell from, Cell to) {
    const bool onRow = from.row == to.row;
    const Cell along =
        onRow ? Cell{0, direction(from.column, to.column)} : Cell{direction(from.row, to.row), 0};
    const Cell aside = onRow ? Cell{1, 0} : Cell{0, 1};
    const int steps = onRow ? std::abs(to.column - from.column) : std::abs(to.row - from.row);
    const int line = onRow ? from.row : from.column;
    for (int k = 1; k < steps; ++k)
        if (grid.offer(bridge, from.moved(along, k)))
            return true;
    for (int k = 1; k < steps; ++k)
        for (int j = 1; j < std::max(line, gridCells - line); ++j)
            if ((line - j > 0 && grid.offer(bridge, from.moved(along, k).moved(aside, -j))) ||
                grid.offer(bridge, from.moved(along, k).moved(aside, j)))
                return true;
    return false;
}

/// On the diagonal when there is one, else anywhere in the rectangle that the two cells span.
bool placeInRectangle(Grid& grid, MapObject& bridge, Cell from, Cell to) {
    const int rows = std::abs(to.row - from.row);
    const int columns = std::abs(to.column - from.column);
    const auto offer = [&](int i, int j) {
        return grid.offer(bridge,
                          from.moved(direction(from.row, to.row) * i, direction(from.column, to.column) * j));
    };
    for (int i = 1; rows == columns && i < rows; ++i)
        if (offer(i, i))
            return true;
    for (int i = 0; i <= rows; ++i)
        for (int j = 0; j <= columns; ++j)
            if (offer(i, j))
                return true;
    return false;
}

bool placeBetween(Grid& grid, MapObject& bridge, Cell from, Cell to) {
    if (from.row != to.row && from.column != to.column)
        return placeInRectangle(grid, bridge, from, to);
    return from != to && placeOnLine(grid, bridge, from, to);
}

/// Runs a search unless the same one found no cell before; cells are only ever marked, so it would find none
/// again. On a star every segment searches around the one bridge for each segment that has no place yet.
bool unlessFoundNothing(Grid& grid, Grid::Search search, Cell from, Cell to, auto find) {
    if (grid.foundNothing(search, from, to))
        return false;
    if (find())
        return true;
    grid.noteFoundNothing(search, from, to);
    return false;
}

}

bool bPlaceNeighbours(Grid& grid, MapObject& bridge, MapObject& segment, Cell from) {
    if (bridge.hasPlace() && segment.hasPlace())
        return false;
    const auto near = [&](MapObject& object, Cell cell) {
        unlessFoundNothing(grid, Grid::Search::Near, cell, cell,
                           [&] { return vPlaceNear(grid, object, cell); });
    };
    if (bridge.hasPlace()) {
        const Cell at = Cell::of(bridge);
        if (!unlessFoundNothing(grid, Grid::Search::Beyond, from, at,
                                [&] { return placeBeyond(grid, segment, from, at); }))
            near(segment, at);
    } else if (segment.hasPlace()) {
        const Cell at = Cell::of(segment);
        if (!unlessFoundNothing(grid, Grid::Search::Between, from, at,
                                [&] { return placeBetween(grid, bridge, from, at); }))
            near(bridge, from);
    } else {
        unlessFoundNothing(grid, Grid::Search::Pair, from, from,
                           [&] { return placePair(grid, bridge, segment, from); });
    }
    return true;
}

}
