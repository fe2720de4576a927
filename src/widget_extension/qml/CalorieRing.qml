import NalvoWidgets

// The calories ring: track, gradient arc from the top with its glow, and the
// thin line along its inner edge.
RingArc {
    property bool over: false
    startColor: over ? WidgetPalette.calorieRedStart : WidgetPalette.calorieGreenStart
    endColor: over ? WidgetPalette.calorieRedEnd : WidgetPalette.calorieGreenEnd
    trackColor: WidgetPalette.track
    glowColor: WidgetPalette.withOpacity(endColor, 0.55)
    glowRadius: 7
    innerEdge: true
}
