// The occupancy grid on which new objects are placed.
#pragma once

#include "mapview/model/placement.h"

#include <bitset>
#include <set>
#include <unordered_set>

namespace norvessa::mapview {

struct Cell {
    int row = 0;
    int column = 0;

    bool operator==(const Cell&) const = default;
    /// Row by row from the top left.
    static Cell numbered(int number) { return {number / gridCells, number % gridCells}; }
    static Cell of(const MapObject& object) {
        return {(object.place.y - firstPlace.y) / gridPitch, (object.place.x - firstPlace.x) / gridPitch};
    }
    Point corner() const { return {firstPlace.x + column * gridPitch, firstPlace.y + row * gridPitch}; }
    Cell moved(int rows, int columns) const { return {row + rows, column + columns}; }
    Cell moved(Cell step, int times) const { return moved(step.row * times, step.column * times); }
    bool inside() const { return row >= 0 && row < gridCells && column >= 0 && column < gridCells; }
};

/// Cells outside it are never free and never marked. Beside its marks it knows where the symbols on the top
/// row lie, also beyond the grid, so that nothing is put on them there.
class Grid {
public:
    bool isFree(Cell cell) const { return cell.inside() && !rows_[cell.row][cell.column]; }
    bool isRowEmpty(int row) const { return rows_[row].none(); }
    /// How many objects have been given a place.
    int placements() const { return placements_; }

    void mark(Cell cell) {
        if (cell.inside())
            rows_[cell.row][cell.column] = true;
    }

    /// An object that was dragged off the grid's points covers up to four cells.
    void markCovered(const MapObject& object) {
        noteSymbol(object.place);
        const int below = (object.place.y - firstPlace.y) % gridPitch != 0;
        const int beside = (object.place.x - firstPlace.x) % gridPitch != 0;
        const Cell cell = Cell::of(object);
        for (const Cell covered :
             {cell, cell.moved(below, 0), cell.moved(0, beside), cell.moved(below, beside)})
            mark(covered);
    }

    void put(MapObject& object, Point place) {
        object.place = place;
        noteSymbol(place);
        mark(Cell::of(object));
        ++placements_;
    }

    enum class Search : uint8_t { Beyond, Between, Near, Pair };
    /// Whether that search from `from` toward `to` was made and found no free cell.
    bool foundNothing(Search search, Cell from, Cell to) const {
        return fruitless_.contains(key(search, from, to));
    }
    void noteFoundNothing(Search search, Cell from, Cell to) { fruitless_.insert(key(search, from, to)); }

    /// True when the symbol of an object with a place would share a pixel with one at `x` on the top row.
    bool isSymbolOnTopRow(int x) const {
        const auto near = topRow_.lower_bound(x - symbolSize);
        return near != topRow_.end() && *near <= x + symbolSize;
    }

    /// Puts the object there when the cell is free.
    bool offer(MapObject& object, Cell cell) {
        if (!isFree(cell))
            return false;
        put(object, cell.corner());
        return true;
    }

private:
    /// Symbols are drawn one pixel wider than `symbolSize`.
    void noteSymbol(Point place) {
        if (std::abs(place.y - firstPlace.y) <= symbolSize)
            topRow_.insert(place.x);
    }

    /// The cells of places that a map file can hold lie within 1024 of the grid.
    static uint64_t key(Search search, Cell from, Cell to) {
        uint64_t key = static_cast<uint64_t>(search);
        for (const int part : {from.row, from.column, to.row, to.column})
            key = key << 12 | (static_cast<uint64_t>(part + 1024) & 0xFFF);
        return key;
    }

    std::array<std::bitset<gridCells>, gridCells> rows_;
    std::unordered_set<uint64_t> fruitless_; ///< The searches that found no free cell.
    std::multiset<int> topRow_;              ///< The x of every symbol that reaches into the top row.
    int placements_ = 0;
};

/// Places whichever of a bridge and the segment behind it has no place, around the segment at `from`. False
/// when both had one already.
bool bPlaceNeighbours(Grid& grid, MapObject& bridge, MapObject& segment, Cell from);

}
