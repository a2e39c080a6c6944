// Drawing a map.
#include "mapview/segmap/drawing.h"

#include "mapview/segmap/frame_view.h"
#include "ui/view.h"

namespace norvessa::mapview {
namespace {

// Draws a map in logical units and works out how much room the drawing takes. The model is first
// turned into Link and Symbol values, which settle ends, colours and icons for the painting
// routines. Drawing and measuring share linksOf and linkLabelBox, so both place the link labels
// alike. measureLabels stores the text sizes in the model beforehand; painting does not update
// them.
constexpr int labelPixels = 10;
constexpr int linkLabelPixels = 7;
constexpr int linkWidth = 2;
constexpr QSize hubLabelSize(56, 18);
constexpr QSize ringLabelSize(30, 9);
/// On paper, an unknown object is a small mark where its links meet.
constexpr int printedMarkSize = 16;

/// Unhinted, so that a text is as wide at every zoom as it was measured.
QFont mapFont(int pixels) {
    QFont font("Liberation Sans");
    font.setPixelSize(pixels);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QPoint toQt(Point point) {
    return {point.x, point.y};
}

QRect toQt(Rect rect) {
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

/// How an object looks, apart from its label.
struct Symbol {
    std::optional<MapStatus> colour; ///< An unknown object has no square.
    std::optional<Icon> icon;
    QPoint inset = iconInset;
    int size = iconSize;
};

Symbol symbolOf(const tagBRIDGEREC& bridge, Medium medium) {
    if (bridge.unknown())
        return medium == Medium::Screen ? Symbol{{}, IconUnknownBridge}
                                        : Symbol{{}, IconUnknownBridge, {13, 14}, printedMarkSize};
    switch (bridge.type) {
    case BridgeLocal:
    case BridgeLocalRing: return {bridge.status, IconLocalBridge};
    case BridgeRemote: return {bridge.status, IconRemoteBridge};
    case BridgeEtherSwitch: return {bridge.status, IconEtherSwitch};
    case BridgeRouting: return {bridge.status, IconRoutingBridge};
    case BridgeTranslating: return {bridge.status, IconTranslatingBridge};
    default: return {bridge.status, IconNewBridge};
    }
}

Symbol symbolOf(const tagSEGMENTREC& segment, Medium medium) {
    if (segment.unknown())
        return medium == Medium::Screen ? Symbol{{}, IconUnknownSegment, {3, 2}}
                                        : Symbol{{}, IconUnknownSegment, {13, 12}, printedMarkSize};
    // A change shows only on an active segment; with another status, such as StatusCritical, the
    // segment keeps that status's colour.
    const MapStatus colour =
        segment.status == StatusActive && segment.changed ? StatusChanged : segment.status;
    switch (segment.type) {
    case SegmentEthernet: return {colour, IconEthernet};
    case SegmentRing4: return {colour, IconRing4};
    case SegmentRing16: return {colour, IconRing16};
    case SegmentLoop:
    case SegmentWideLoop: return {colour};
    default: return {colour, IconNewBridge, {4, 4}};
    }
}

Symbol symbolOf(const tagSWITCHREC& object, Medium) {
    return {object.status, IconSwitch};
}

// The line's p1 is the bridge's centre and p2 the segment's, which neighboursOfSelection relies
// on. The port is a reference into the model, so a Link must not outlive a change to the model's
// bridges or ports.
struct Link {
    const tagPORTREC& port;
    QLine line;
};

/// Those whose two ends have a place.
std::vector<Link> linksOf(const MapModel& model) {
    std::vector<Link> links;
    for (const tagBRIDGEREC& bridge : model.bridges)
        for (const tagPORTREC& port : bridge.ports)
            if (const int index = iFindSegment(model, port.link.segment);
                index >= 0 && bridge.hasPlace() && model.segments[index].hasPlace())
                links.push_back({port, {toQt(bridge.centre()), toQt(model.segments[index].centre())}});
    return links;
}

/// On the screen the boxes have fixed sizes; on paper they grow with their texts.
QRect linkLabelBox(const Link& link, const std::vector<std::string>& lines, const QFontMetrics& metrics,
                   Medium medium) {
    QSize size = lines.size() > 1 ? hubLabelSize : ringLabelSize;
    if (medium == Medium::Paper) {
        size.setWidth(0);
        for (const std::string& line : lines)
            size.setWidth(std::max(size.width(), metrics.horizontalAdvance(ui::toQt(line)) + 4));
    }
    // An odd height puts the extra unit above the centre: a ring label 9 high starts 5 above it, a
    // hub label 18 high starts 9 above.
    return {link.line.center() - QPoint(size.width() / 2, (size.height() + 1) / 2), size};
}

void drawLink(QPainter& painter, const Link& link, const DrawingStyle& style) {
    const bool missing = link.port.state == LinkMissing;
    const MapStatus colour = style.monochrome ? StatusBlack : missing ? StatusCritical : StatusActive;
    // Dots mark a missing link even in monochrome, where the colour says nothing. Square caps,
    // Qt's default, would lengthen each dot into the gaps beside it.
    painter.setPen(QPen(colourOf(colour), linkWidth, missing ? Qt::DotLine : Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(link.line);
}

void drawLinkLabel(QPainter& painter, const Link& link, const QFontMetrics& metrics, Medium medium) {
    const auto lines = linkLabelLines(link.port, medium);
    if (lines.empty())
        return;
    QRectF box = linkLabelBox(link, lines, metrics, medium);
    painter.setPen(QPen(Qt::black, 0.5));
    painter.setBrush(medium == Medium::Screen ? QColor(Qt::gray) : QColor(Qt::white));
    painter.drawRect(box);
    // The frame goes around all the lines first; then the box shrinks to one row and moves down
    // line by line. It is a QRectF so that rows may have fractions: four lines in 18 units get 4.5
    // each.
    box.setHeight(box.height() / lines.size());
    for (const std::string& line : lines) {
        painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip,
                         metrics.elidedText(ui::toQt(line), Qt::ElideRight, box.width()));
        box.translate(0, box.height());
    }
}

void drawObject(QPainter& painter, Icons& icons, const auto& object, const DrawingStyle& style) {
    // Only the top left corner is tested, so the range has to reach beyond the visible area if
    // objects that are partly visible are to be drawn.
    if (!object.hasPlace() || !style.range.contains(object.place))
        return;
    const Symbol symbol = symbolOf(object, style.medium);
    const QPoint place = toQt(object.place);
    if (symbol.colour) {
        const MapStatus withoutColour = object.red() ? StatusActive : StatusWhite;
        painter.fillRect(QRect(place, squareSize),
                         colourOf(style.monochrome ? withoutColour : *symbol.colour));
    }
    if (symbol.colour && object.included() && style.medium == Medium::Screen) {
        painter.setPen(QPen(grey, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        // The pen is 2 wide and reaches 1 to each side of its line, so moving the line in by 1
        // keeps the frame inside the coloured square.
        painter.drawRect(QRect(place, squareSize).adjusted(1, 1, -1, -1));
    }
    if (symbol.icon)
        icons.draw(painter, *symbol.icon, place + symbol.inset, symbol.size);
    painter.setPen(Qt::black);
    painter.drawText(toQt(object.labelRect()), Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip,
                     ui::toQt(labelOf(object, style.medium)));
}

/// The centres of the objects that the selected one is linked to.
std::vector<Point> neighboursOfSelection(const tagMAPWINDOW& map) {
    std::vector<Point> centres;
    for (const Link& link : linksOf(map.model)) {
        const QPoint own = toQt(map.selected()->centre());
        // A link keeps no reference to the objects at its ends, so the selection's own links are
        // recognised by their centre.
        if (map.selectedBridge() && link.line.p1() == own)
            centres.push_back({link.line.x2(), link.line.y2()});
        else if (map.selectedSegment() && link.line.p2() == own)
            centres.push_back({link.line.x1(), link.line.y1()});
    }
    return centres;
}

void vDrawRubberBands(QPainter& painter, const tagMAPWINDOW& map) {
    const MapObject& outline = map.drag->outline;
    painter.setPen(QPen(grey, linkWidth));
    for (const Point neighbour : neighboursOfSelection(map))
        painter.drawLine(toQt(outline.centre()), toQt(neighbour));
    const auto [left, top] = outline.place;
    const int right = left + symbolSize;
    const QRect label = toQt(outline.labelRect());
    painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
    painter.drawPolygon(QPolygon({{left, top},
                                  {right, top},
                                  {right, label.top()},
                                  label.topRight(),
                                  label.bottomRight(),
                                  label.bottomLeft(),
                                  label.topLeft(),
                                  {left, label.top()}}));
}

void vHighlightSelection(QPainter& painter, const MapObject& object) {
    // The difference from white inverts what is already painted, so black text turns white; this
    // works only after the label has been drawn. The normal mode must come back, as the rubber
    // bands are painted next with the same painter.
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    painter.fillRect(toQt(object.labelRect()), Qt::white);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

}

void measureLabels(MapModel& model) {
    // Qt needs its application object before a font can be measured.
    ui::startApplication();
    const QFontMetrics metrics(mapFont(labelPixels));
    model.forEachObject([&](auto& object) {
        const QString text = ui::toQt(labelOf(object, Medium::Screen));
        // An empty label gets no size at all; the metrics alone would still give it a line's
        // height.
        object.labelText = text.isEmpty() ? Size{} : Size{metrics.horizontalAdvance(text), metrics.height()};
    });
}

void drawMap(QPainter& painter, Icons& icons, const MapModel& model, const DrawingStyle& style) {
    const std::vector<Link> links = linksOf(model);
    // Links come first, so that the objects cover the line ends, which run to the centres. There
    // is no range test here: a line may cross the visible part with both ends outside it.
    for (const Link& link : links)
        drawLink(painter, link, style);
    if (style.linkLabels) {
        painter.setFont(mapFont(linkLabelPixels));
        const QFontMetrics metrics(painter.font());
        for (const Link& link : links)
            if (style.range.contains({link.line.center().x(), link.line.center().y()}))
                drawLinkLabel(painter, link, metrics, style.medium);
    }
    painter.setFont(mapFont(labelPixels));
    // Link labels leave a grey or white brush behind, with which the frame in drawObject would
    // fill the coloured square.
    painter.setBrush(Qt::NoBrush);
    const auto draw = [&](const auto& object) { drawObject(painter, icons, object, style); };
    std::ranges::for_each(model.bridges, draw);
    std::ranges::for_each(model.segments, draw);
    std::ranges::for_each(model.switches, draw);
}

QRect drawnExtent(const MapModel& model, const DrawingStyle& style) {
    // Starts as a null QRect, which adds nothing to a union, so the extent begins with the first
    // placed object. The style's range plays no part.
    QRect extent;
    model.forEachObject([&](const MapObject& object) {
        if (object.hasPlace())
            extent |= QRect(toQt(object.place), squareSize) | toQt(object.labelRect());
    });
    const QFontMetrics metrics(mapFont(linkLabelPixels));
    for (const Link& link : linksOf(model))
        if (const auto lines = linkLabelLines(link.port, style.medium); style.linkLabels && !lines.empty())
            extent |= linkLabelBox(link, lines, metrics, style.medium);
    return extent;
}

void vPaintMap(QPainter& painter, Icons& icons, const tagMAPWINDOW& map) {
    const Viewport& view = map.view;
    // Converted before dividing, or 1 pixel for 2 units would give 0. The translation comes after
    // the scaling and so counts in logical units: with origin 100 and scale 0.5, logical x 300
    // lands on pixel 100.
    const qreal scale = qreal(view.zoom.pixels) / view.zoom.units;
    painter.scale(scale, scale);
    painter.translate(-toQt(view.origin()));
    drawMap(painter, icons, map.model,
            {.linkLabels = map.linkLabels && !view.zoom.reduces(), .range = view.visibleRange()});
    if (map.selected())
        vHighlightSelection(painter, *map.selected());
    if (map.drag)
        vDrawRubberBands(painter, map);
}

}
