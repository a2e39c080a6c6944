// The largest maps of 255 segments: a binary tree of 254 bridges, and a star, one bridge with a port on each
// segment. Building them from a reply, and painting them, the star also with every link missing (dotted).
#include "mapview/replies.h"
#include "mapview/segmap/drawing.h"
#include "mapview/segmap/frame_view.h"
#include "services/layoutq/reply_block.h"

#include <benchmark/benchmark.h>
#include <numeric>

namespace norvessa::test {
namespace {

using namespace mapview;

constexpr int segments = 255;
constexpr Size window{1920, 1080};
constexpr int64_t oneToOne = 2; ///< The index of 1:1 in zoomScales.

/// 0 the binary tree, 1 the star.
tagTOPOREPLY largestMap(int64_t star) {
    if (star == 0)
        return treeOf(segments);
    std::vector<int> all(segments);
    std::iota(all.begin(), all.end(), 1);
    return {.bridges = {bridge(1, all)}};
}

void buildAndPlace(benchmark::State& state) {
    const Bytes block = encodeTopologyReply(largestMap(state.range()));
    for (auto _ : state) {
        MapModel model;
        benchmark::DoNotOptimize(mergeTopology(model, *parseTopologyReply(block), {}));
    }
}
BENCHMARK(buildAndPlace)->ArgName("star")->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

/// The arguments: the shape of largestMap, an index into zoomScales, and 1 to draw every link as missing, as
/// after a validation that no longer finds the star's bridge.
void repaint(benchmark::State& state) {
    tagMAPWINDOW map;
    std::ignore = mergeTopology(map.model, largestMap(state.range(0)), {});
    if (state.range(2) == 1)
        for (tagBRIDGEREC& bridge : map.model.bridges)
            for (tagPORTREC& port : bridge.ports)
                port.state = LinkMissing;
    measureLabels(map.model);
    map.model.forEachObject([](MapObject& object) { object.include = Included; });
    map.linkLabels = true;
    map.view = {.zoom = zoomScales[state.range(1)], .client = window};
    Icons icons;
    QImage screen(window.width, window.height, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&screen);
        painter.fillRect(screen.rect(), lightGrey);
        vPaintMap(painter, icons, map);
    }
}
BENCHMARK(repaint)
    ->ArgNames({"star", "zoom", "missing"})
    ->ArgsProduct({{0}, benchmark::CreateDenseRange(0, std::size(zoomScales) - 1, 1), {0}})
    ->ArgsProduct({{1}, {oneToOne}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}
}
