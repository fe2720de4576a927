#pragma once

#include <QCoroTask>
#include <QVariant>

// The modal "please wait" card. The caller closes it with Navigator::pop()
// when its work is done; the task completes then.
class LoadingOverlay {
public:
    static constexpr const char *source = "qrc:/Nalvo/widgets/LoadingOverlay.qml";
    static QCoro::Task<QVariant> show();
    // Opens it without waiting; returns the route to close.
    static int open();
};
