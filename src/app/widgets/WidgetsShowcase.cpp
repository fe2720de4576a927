/*
 * Opens the showcase route as a sheet and waits until it closes.
 */
#include "widgets/WidgetsShowcase.h"

#include "facility/Navigator.h"

QCoro::Task<void> showWidgetsShowcase()
{
    auto shown = Navigator::instance()->openForResult(Navigator::Sheet, QString::fromLatin1(kWidgetsShowcaseRoute));
    co_await shown;
}
