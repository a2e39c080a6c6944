// Ordering the segments, and the passes that place them.
#include "mapview/model/grid.h"

#include <map>

namespace norvessa::mapview {
namespace {

class Placer {
public:
    explicit Placer(MapModel& model) : model_(model) {
        model.forEachObject([this](const MapObject& object) {
            if (object.placed())
                grid_.markCovered(object);
        });
        for (const tagSEGMENTREC& segment : model.segments) {
            std::vector<int>& targets = targets_.emplace_back();
            for (const tagSEGBRIDGEREC& entry : segment.entries)
                targets.push_back(iFindSegment(model, entry.segment));
        }
    }

    /// Placement ends when no segment or bridge waits. A pass that places none of them gives the next one
    /// that waits the first free cell, from which the next pass goes on.
    void placeSegmentsAndBridges() {
        // When the corner is taken, the first pass finds the segment a place on the top row.
        if (!model_.segments.empty() && !model_.segments.front().placed())
            grid_.offer(model_.segments.front(), Cell{0, 0});
        while (MapObject* const waiting = nextWaiting()) {
            const int before = grid_.placements();
            runPass();
            if (grid_.placements() == before)
                placeOnFirstFreeCell(*waiting);
        }
    }

    /// Row by row in the empty rows below everything else. A switch for which they have no room left, or
    /// which finds the last row taken, gets the first free cell.
    void placeSwitches() {
        int row = gridCells;
        while (row > 0 && grid_.isRowEmpty(row - 1))
            --row;
        int next = row * gridCells; // Every cell from here on is free, until a switch takes it.
        for (tagSWITCHREC& object : model_.switches) {
            if (object.place.x != unplaced.x && object.place.y != unplaced.y)
                continue;
            if (next < gridCells * gridCells)
                grid_.offer(object, Cell::numbered(next++));
            else
                placeOnFirstFreeCell(object);
        }
    }

private:
    /// Segments before bridges; null when everything has a place.
    MapObject* nextWaiting() {
        const auto waits = [](const MapObject& object) { return !object.placed(); };
        if (const auto segment = std::ranges::find_if(model_.segments, waits);
            segment != model_.segments.end())
            return &*segment;
        const auto bridge = std::ranges::find_if(model_.bridges, waits);
        return bridge != model_.bridges.end() ? &*bridge : nullptr;
    }

    /// Walks the segments, placing around each placed one what it links to. An unplaced segment starts the
    /// top row and ends the pass, unless the last attempt to place something made progress.
    void runPass() {
        bool progress = false;
        for (size_t index = 0; index < model_.segments.size(); ++index) {
            tagSEGMENTREC& segment = model_.segments[index];
            if (segment.placed()) {
                progress = placeAround(index).value_or(progress);
            } else if (!progress) {
                vPlaceOnTopRow(segment);
                return;
            }
        }
    }

    /// The result of the last attempt to place a bridge entry's objects; none when the segment has no
    /// entries.
    std::optional<bool> placeAround(size_t index) {
        const tagSEGMENTREC& segment = model_.segments[index];
        std::optional<bool> progress;
        for (size_t i = 0; i < segment.entries.size(); ++i) {
            const int target = targets_[index][i];
            progress = target >= 0 && bPlaceNeighbours(grid_, model_.bridges[segment.entries[i].bridge],
                                                       model_.segments[target], Cell::of(segment));
        }
        return progress;
    }

    /// Row by row from the top; on a full grid, the top row beyond the rightmost segment.
    void placeOnFirstFreeCell(MapObject& object) {
        for (int cell = 0; cell < gridCells * gridCells; ++cell)
            if (grid_.offer(object, Cell::numbered(cell)))
                return;
        vPlaceOnTopRow(object);
    }

    void vPlaceOnTopRow(MapObject& segment) {
        int rightmost = firstPlace.x - gridPitch;
        for (const tagSEGMENTREC& other : model_.segments)
            rightmost = std::max(rightmost, other.place.x);
        grid_.put(segment, {std::min(rightmost + gridPitch, farthestPlace), firstPlace.y});
        if (const Cell cell = Cell::of(segment); cell.column != 0)
            grid_.mark(cell.moved(0, 1));
    }

    MapModel& model_;
    Grid grid_;
    std::vector<std::vector<int>> targets_; ///< For each bridge entry, the index of its segment or -1.
};

}

void vOrderSegments(MapModel& model) {
    auto& segments = model.segments;
    std::ranges::stable_sort(segments, std::greater(),
                             [](const tagSEGMENTREC& segment) { return segment.entries.size(); });
    if (const int placeholder = iFindSegment(model, tagNETADDR::fromIp(0)); placeholder > 0)
        std::rotate(segments.begin(), segments.begin() + placeholder, segments.begin() + placeholder + 1);
    std::map<tagNETADDR, size_t> indexOf;
    for (size_t index = 0; index < segments.size(); ++index)
        indexOf.emplace(segments[index].address, index);
    for (tagSEGMENTREC& segment : segments) {
        if (!std::ranges::all_of(segment.entries,
                                 [&](const auto& entry) { return indexOf.contains(entry.segment); }))
            return;
        std::ranges::stable_sort(segment.entries, {},
                                 [&](const auto& entry) { return indexOf.at(entry.segment); });
    }
}

void vPlaceObjects(MapModel& model) {
    Placer placer(model);
    placer.placeSegmentsAndBridges();
    placer.placeSwitches();
}

}
