// The largest map, of 255 segments and 254 bridges: building it from a reply, and painting it.
#include "mapview/replies.h"
#include "mapview/segmap/drawing.h"
#include "mapview/segmap/frame_view.h"
#include "services/layoutq/reply_block.h"

#include <benchmark/benchmark.h>

namespace norvessa::test {
namespace {

using namespace mapview;

constexpr int segments = 255;
constexpr Size window{1920, 1080};

void buildAndPlace(benchmark::State& state) {
    const Bytes block = encodeTopologyReply(treeOf(segments));
    for (auto _ : state) {
        MapModel model;
        benchmark::DoNotOptimize(mergeTopology(model, *parseTopologyReply(block), {}));
    }
}
BENCHMARK(buildAndPlace)->Unit(benchmark::kMillisecond);

/// The argument is an index into zoomScales.
void repaint(benchmark::State& state) {
    tagMAPWINDOW map;
    std::ignore = mergeTopology(map.model, treeOf(segments), {});
    measureLabels(map.model);
    map.model.forEachObject([](MapObject& object) { object.include = Included; });
    map.linkLabels = true;
    map.view = {.zoom = zoomScales[state.range()], .client = window};
    Icons icons;
    QImage screen(window.width, window.height, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&screen);
        painter.fillRect(screen.rect(), lightGrey);
        vPaintMap(painter, icons, map);
    }
}
BENCHMARK(repaint)->DenseRange(0, std::size(zoomScales) - 1)->Unit(benchmark::kMillisecond);

}
}
