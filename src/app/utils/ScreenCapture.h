#pragma once

#include <QByteArray>
#include <optional>

#include <QCoroTask>

class QQuickItem;

// Renders `boundary` (a view on screen) at three image pixels per logical
// pixel and encodes it as PNG on a worker thread. Nothing when the view
// cannot be rendered (not in a window, no size); throws std::runtime_error
// when the encoding fails.
QCoro::Task<std::optional<QByteArray>> captureBoundaryPng(QQuickItem *boundary);

// The pixel ratio of captures.
inline constexpr double captureBoundaryPixelRatio = 3.0;
