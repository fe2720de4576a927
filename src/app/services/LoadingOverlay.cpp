/*
 * Opens the loading card as a Navigator dialog route, either awaiting its result or returning the
 * route number at once.
 */
#include "services/LoadingOverlay.h"

#include "facility/Navigator.h"

QCoro::Task<QVariant> LoadingOverlay::show()
{
    return Navigator::instance()->openForResult(Navigator::Dialog, QString::fromLatin1(source), {}, false);
}

int LoadingOverlay::open()
{
    return Navigator::instance()->open(Navigator::Dialog, QString::fromLatin1(source), {}, false, {});
}
