// The map of one flat network.
#include "mapview/model/model.h"

namespace norvessa::mapview {

Rect MapObject::labelRect() const {
    const int below = place.y + symbolSize;
    if (labelText.height == 0)
        return {place.x, below + 1, place.x + symbolSize + 1, below + 1};
    const int left = centre().x - 1 - labelText.width / 2;
    return {left, below, left + labelText.width + 1, below + 2 + labelText.height};
}

bool MapModel::isSymbolOn(Point place) const {
    bool found = false;
    // Symbols are drawn one pixel wider than symbolSize.
    forEachObject([&](const MapObject& object) {
        found = found || (object.hasPlace() && std::abs(object.place.x - place.x) <= symbolSize &&
                          std::abs(object.place.y - place.y) <= symbolSize);
    });
    return found;
}

int iFindSegment(const MapModel& model, const tagNETADDR& address) {
    // Comparing the four bytes first settles nearly every case, and a build asks thousands of times.
    const auto found = std::ranges::find_if(model.segments, [&](const tagSEGMENTREC& segment) {
        return segment.address.network == address.network && segment.address == address;
    });
    return found == model.segments.end() ? -1 : static_cast<int>(found - model.segments.begin());
}

}
