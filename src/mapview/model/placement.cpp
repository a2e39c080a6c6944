// Ordering the segments, and the passes that place them.
#include "mapview/model/grid.h"

#include <unordered_map>

namespace norvessa::mapview {
namespace {

/// Over the bytes that an address compares by.
struct AddressHash {
    size_t operator()(const tagNETADDR& address) const {
        size_t hash = address.family;
        for (const uint8_t byte : address.bytes())
            hash = hash * 131 + byte;
        return hash;
    }
};
using SegmentIndexes = std::unordered_map<tagNETADDR, int, AddressHash>;

/// The index of the first segment with each address, as iFindSegment gives it; a build looks up every bridge
/// entry, tens of thousands on a large map.
SegmentIndexes firstIndexes(const std::vector<tagSEGMENTREC>& segments) {
    SegmentIndexes indexOf;
    for (size_t index = 0; index < segments.size(); ++index)
        indexOf.emplace(segments[index].address, static_cast<int>(index));
    return indexOf;
}

/// What the passes know of a bridge entry.
struct Entry {
    static constexpr uint8_t bothPlaced = 3;
    int target = -1; ///< The index of the entry's segment, or -1.
    /// Which of bridge (1) and segment (2) had a place when the search found no cell; bothPlaced for none.
    uint8_t foundNothing = bothPlaced;
};

class Placer {
public:
    explicit Placer(MapModel& model) : model_(model) {
        const SegmentIndexes indexOf = firstIndexes(model.segments);
        model.forEachObject([this](const MapObject& object) {
            if (object.hasPlace())
                grid_.markCovered(object);
        });
        for (const tagSEGMENTREC& segment : model.segments) {
            std::vector<Entry>& entries = entries_.emplace_back();
            std::vector<uint16_t>& waiting = waiting_.emplace_back();
            for (const tagSEGBRIDGEREC& entry : segment.entries) {
                const auto found = indexOf.find(entry.segment);
                entries.push_back({found == indexOf.end() ? -1 : found->second});
                if (entries.back().target >= 0)
                    waiting.push_back(static_cast<uint16_t>(entries.size() - 1));
            }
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
    /// entries. Only the entries that still wait are tried again: for the others the attempt would place
    /// nothing and come out false.
    std::optional<bool> placeAround(size_t index) {
        const tagSEGMENTREC& segment = model_.segments[index];
        if (segment.entries.empty())
            return std::nullopt;
        bool progress = false;
        std::vector<uint16_t>& waiting = waiting_[index];
        size_t kept = 0;
        for (const uint16_t i : waiting) {
            const bool result = placeEntry(segment, entries_[index][i], segment.entries[i]);
            if (result)
                waiting[kept++] = i;
            if (i + 1u == segment.entries.size())
                progress = result;
        }
        waiting.resize(kept);
        return progress;
    }

    /// False when the bridge and the segment have a place. A search that found no cell is not made again for
    /// the same objects without a place: cells are only ever marked, so it would find none again.
    bool placeEntry(const tagSEGMENTREC& from, Entry& entry, const tagSEGBRIDGEREC& link) {
        tagBRIDGEREC& bridge = model_.bridges[link.bridge];
        tagSEGMENTREC& segment = model_.segments[entry.target];
        const uint8_t search = (bridge.hasPlace() ? 1 : 0) | (segment.hasPlace() ? 2 : 0);
        if (search == Entry::bothPlaced)
            return false;
        if (entry.foundNothing == search)
            return true;
        const int before = grid_.placements();
        bPlaceNeighbours(grid_, bridge, segment, Cell::of(from));
        if (grid_.placements() == before)
            entry.foundNothing = search;
        return true;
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
    /// For each segment, one for each bridge entry.
    std::vector<std::vector<Entry>> entries_;
    /// For each segment, the indices of the entries whose objects may still need a place.
    std::vector<std::vector<uint16_t>> waiting_;
};

}

void vOrderSegments(MapModel& model) {
    auto& segments = model.segments;
    std::ranges::stable_sort(segments, std::greater(),
                             [](const tagSEGMENTREC& segment) { return segment.entries.size(); });
    if (const int placeholder = iFindSegment(model, tagNETADDR::fromIp(0)); placeholder > 0)
        std::rotate(segments.begin(), segments.begin() + placeholder, segments.begin() + placeholder + 1);
    const SegmentIndexes indexOf = firstIndexes(segments);
    // Each entry is looked up once, not at every comparison.
    std::vector<std::pair<int, tagSEGBRIDGEREC>> sorted;
    for (tagSEGMENTREC& segment : segments) {
        sorted.clear();
        for (const tagSEGBRIDGEREC& entry : segment.entries) {
            const auto found = indexOf.find(entry.segment);
            if (found == indexOf.end())
                return;
            sorted.emplace_back(found->second, entry);
        }
        std::ranges::stable_sort(sorted, {}, &std::pair<int, tagSEGBRIDGEREC>::first);
        std::ranges::transform(sorted, segment.entries.begin(), &std::pair<int, tagSEGBRIDGEREC>::second);
    }
}

void vPlaceObjects(MapModel& model) {
    Placer placer(model);
    placer.placeAll();
}

}
