// Ordering the segments, and the passes that place them.
#include "mapview/model/grid.h"

#include <map>

namespace norvessa::mapview {
namespace {

class Placer {
public:
    explicit Placer(MapModel& model) : model_(model) {
        model.forEachObject([this](const MapObject& object) {
            if (object.hasPlace())
                grid_.markCovered(object);
        });
        for (const tagSEGMENTREC& segment : model.segments) {
            std::vector<int>& targets = targets_.emplace_back();
            for (const tagSEGBRIDGEREC& entry : segment.entries)
                targets.push_back(iFindSegment(model, entry.segment));
        }
    }

    /// The passes run until nothing waits. Where they would end, the switches take the cells that they are
    /// given then. A pass that places none of the segments and bridges gives the next one that waits the
    /// first free cell, from which the next pass goes on.
    void placeAll() {
        // When the corner is taken, the first pass finds the segment a place on the top row.
        if (!model_.segments.empty() && !model_.segments.front().hasPlace())
            grid_.offer(model_.segments.front(), Cell{0, 0});
        bool switchesPlaced = false;
        for (;;) {
            const int before = grid_.placements();
            const bool done = runPass() == PassEnd::Done;
            const bool stalled = grid_.placements() == before;
            MapObject* const waiting = nextWaiting();
            // With nothing left waiting, a further pass would place nothing and be done.
            if (!switchesPlaced && (done || stalled || !waiting)) {
                placeSwitches();
                switchesPlaced = true;
            }
            if (!waiting)
                break;
            if (stalled)
                placeOnFirstFreeCell(*waiting);
        }
        for (tagSWITCHREC& object : model_.switches)
            if (!object.hasPlace())
                placeOnFirstFreeCell(object);
    }

private:
    /// Segments before bridges; null when everything has a place.
    MapObject* nextWaiting() {
        const auto waits = [](const MapObject& object) { return !object.hasPlace(); };
        if (const auto segment = std::ranges::find_if(model_.segments, waits);
            segment != model_.segments.end())
            return &*segment;
        const auto bridge = std::ranges::find_if(model_.bridges, waits);
        return bridge != model_.bridges.end() ? &*bridge : nullptr;
    }

    enum class PassEnd { TopRow, Skipped, Done };

    /// Walks the segments, placing around each placed one what it links to. An unplaced segment starts the
    /// top row and ends the pass, unless the last attempt to place something made progress: then it is
    /// skipped.
    PassEnd runPass() {
        bool progress = false;
        bool skipped = false;
        for (size_t index = 0; index < model_.segments.size(); ++index) {
            tagSEGMENTREC& segment = model_.segments[index];
            if (segment.hasPlace()) {
                progress = placeAround(index).value_or(progress);
            } else if (!progress) {
                vPlaceOnTopRow(segment);
                return PassEnd::TopRow;
            } else {
                skipped = true;
            }
        }
        return skipped ? PassEnd::Skipped : PassEnd::Done;
    }

    /// Row by row in the empty rows below what the passes placed. A switch for which they have no room left,
    /// or which finds the last row taken, waits for the first free cell until everything else has a place.
    void placeSwitches() {
        int row = gridCells;
        while (row > 0 && grid_.isRowEmpty(row - 1))
            --row;
        int next = row * gridCells; // Every cell from here on is free, until a switch takes it.
        for (tagSWITCHREC& object : model_.switches)
            if (!object.hasPlace() && next < gridCells * gridCells)
                grid_.offer(object, Cell::numbered(next++));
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

    /// A segment right of the rightmost segment, and so a bridge or switch for which the grid has no cell;
    /// further right while a symbol lies there. A row that has no room left to the right is searched from
    /// its start, and when it is full, the rows below it.
    void vPlaceOnTopRow(MapObject& object) {
        int rightmost = firstPlace.x - gridPitch;
        for (const tagSEGMENTREC& other : model_.segments)
            if (other.hasPlace())
                rightmost = std::max(rightmost, other.place.x);
        int x = std::min(rightmost + gridPitch, farthestPlace);
        while (x <= farthestPlace && grid_.isSymbolOnTopRow(x))
            x += gridPitch;
        if (x <= farthestPlace)
            grid_.put(object, {x, firstPlace.y});
        else
            placeOnFreePoint(object);
        grid_.markCovered(object);
        if (const Cell cell = Cell::of(object); cell.column != 0 && cell.row == 0)
            grid_.mark(cell.moved(0, 1));
    }

    /// The first of the grid's points, row by row, continued as far as a map file can hold places, on which
    /// no symbol lies. A symbol keeps at most one point
    /// from the others, and there are far more points than objects.
    void placeOnFreePoint(MapObject& object) {
        for (Point place = firstPlace; place.y <= farthestPlace; place = {firstPlace.x, place.y + gridPitch})
            for (; place.x <= farthestPlace; place.x += gridPitch)
                if (!model_.isSymbolOn(place)) {
                    grid_.put(object, place);
                    return;
                }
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
    placer.placeAll();
}

}
