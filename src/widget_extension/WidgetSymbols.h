#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Our own drawings of the symbols the widgets name, as SVG path data on a
// 24 x 24 grid: a filled part (even-odd) and a stroked part (2 wide, round).
class WidgetSymbols : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE static QString fill(const QString &name);
    Q_INVOKABLE static QString stroke(const QString &name);
    static bool known(const QString &name);
};
