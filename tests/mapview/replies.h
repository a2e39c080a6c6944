// Topology replies in a few words, for the map's tests and its benchmark.
#pragma once

#include "mapview/model/build.h"

namespace norvessa::test {

inline tagNETADDR segmentNo(int number) {
    return tagNETADDR::fromIp(0x0A010000 + number);
}
inline tagNETADDR bridgeNo(int number) {
    return tagNETADDR::fromIp(0x0A020000 + number);
}

/// A bridge between segments, all by number.
inline TopoBridge bridge(int number, const std::vector<int>& segments) {
    TopoBridge made{.address = bridgeNo(number)};
    for (const int segment : segments)
        made.ports.push_back(
            {.type = SegmentEthernet, .segment = segmentNo(segment), .attached = segmentNo(segment)});
    return made;
}

/// Segments 1 to `count`, each joined by a bridge of its own number to the segment that `parentOf` names,
/// which comes before it.
inline tagTOPOREPLY treeOf(int count, auto parentOf) {
    tagTOPOREPLY reply;
    for (int segment = 2; segment <= count; ++segment)
        reply.bridges.push_back(bridge(segment, {parentOf(segment), segment}));
    for (int segment = 1; segment <= count; ++segment)
        reply.segments.push_back({segmentNo(segment), {segmentNo(segment)}});
    return reply;
}

/// Segments 1 to `count` in a binary tree.
inline tagTOPOREPLY treeOf(int count) {
    return treeOf(count, [](int segment) { return segment / 2; });
}

}
