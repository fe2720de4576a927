#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A text that must keep to a few lines shrinks before it is cut: the size at
// which it fits, for a view to draw it at (Qt Quick's own fitting ignores a
// line limit when a layout sets the text's height).
class WidgetTextFit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    // The largest whole pixel size from `size` down to `minimum` at which
    // `text`, wrapped as Text.Wrap wraps, takes at most `maxLines` lines of
    // `width` and, when `height` is above 0, no more height than that;
    // `minimum` when none does (the view then cuts it), `size` while the
    // width is not known. A view that asks for its text's height and is given
    // less settles on the size that fits what it was given.
    Q_INVOKABLE static int pixelSize(const QString &text, const QString &family, int weight, int size, int minimum,
                                     double width, int maxLines, double height = 0);
};
