/*
 * Holds the root view's state weakly, so appState returns null once that object is deleted.
 */
#include "QmlRegistration.h"

#include <QPointer>

namespace {
QPointer<NelvoAppState> g_appState;
}

void QmlRegistration::setAppState(NelvoAppState *state) { g_appState = state; }
NelvoAppState *QmlRegistration::appState() { return g_appState; }
