/*
 * Maps symbol names to SVG path strings, each split into a filled part and a stroked part, from
 * one table built on first use. fill and stroke look up the same table and return an empty string
 * for names it lacks. known says whether a name exists, because some entries have an empty fill or
 * an empty stroke of their own, and an empty result alone cannot tell those apart from a missing
 * name.
 */
#include "WidgetSymbols.h"

#include <QHash>

namespace {
// An empty string marks an absent part. For example, the arrows have only a stroke, and most
// symbols have only a fill.
struct Drawing {
    const char *fill;
    const char *stroke;
};

const QHash<QString, Drawing> &drawings()
{
    // As a function-local static, the table is built once on first call, and that initialisation
    // is thread-safe.
    static const QHash<QString, Drawing> table{
        {QStringLiteral("flame.fill"),
         {"M12 1.5C13.2 5.5 18.5 8 18.5 14.2A6.5 6.5 0 0 1 5.5 14.2C5.5 10.8 7.4 8.6 8.9 6.8"
          "C9.3 8.9 10.4 10.2 11.7 10.4C11 7.4 11 4.4 12 1.5Z",
          ""}},
        {QStringLiteral("moon.zzz.fill"),
         {"M10 4A8.5 8.5 0 1 0 20 15.5A7 7 0 0 1 10 4Z M14.5 2h5v1.6l-3 3h3V8.2h-5V6.6l3-3h-3Z", ""}},
        {QStringLiteral("calendar.badge.plus"),
         {"M4.5 4.5h13A2.5 2.5 0 0 1 20 7v5h-2.2V9.5H4.7v9.3H12V21H4.5A2.5 2.5 0 0 1 2 18.5V7A2.5 2.5 0 0 1 4.5 4.5Z"
          "M6.5 2h2v4h-2Z M13.5 2h2v4h-2Z M17 14h2v3h3v2h-3v3h-2v-3h-3v-2h3Z",
          ""}},
        {QStringLiteral("figure.run"),
         {"M15.5 1.8a2.2 2.2 0 1 1 0 4.4a2.2 2.2 0 1 1 0-4.4Z",
          "M13.5 8L10.5 14L14.5 16.5L13 21.5 M10.5 14L8 18.5L4 19 M7 10.5L10.5 8.2L13.5 8L16.5 11.5L20 11"}},
        {QStringLiteral("dumbbell.fill"),
         {"M7 10.8h10v2.4H7Z M4 6.5h3.2v11H4Z M16.8 6.5H20v11h-3.2Z M1.5 9h2.5v6H1.5Z M20 9h2.5v6H20Z", ""}},
        {QStringLiteral("arrow.right"), {"", "M4 12h15 M13 6l6 6-6 6"}},
        {QStringLiteral("arrow.left"), {"", "M20 12H5 M11 6l-6 6 6 6"}},
        {QStringLiteral("drop.fill"), {"M12 2C12 2 5 10 5 15A7 7 0 0 0 19 15C19 10 12 2 12 2Z", ""}},
        {QStringLiteral("person.2.fill"),
         {"M9 3.5a3.7 3.7 0 1 1 0 7.4a3.7 3.7 0 1 1 0-7.4Z M1.5 20.5C1.5 16 4.6 13.5 9 13.5S16.5 16 16.5 20.5Z"
          "M17 5a3 3 0 1 1 0 6a3 3 0 1 1 0-6Z M17.5 13C20.6 13 22.5 15.4 22.5 19H18C18 16.8 17.3 14.8 15.6 13.3"
          "C16.2 13.1 16.8 13 17.5 13Z",
          ""}},
        {QStringLiteral("camera.fill"),
         {"M3 7h4l2-3h6l2 3h4a1.5 1.5 0 0 1 1.5 1.5v10A1.5 1.5 0 0 1 21 20H3a1.5 1.5 0 0 1-1.5-1.5v-10A1.5 1.5 0 0 1 3 7Z"
          "M12 9a4.5 4.5 0 1 0 0 9a4.5 4.5 0 1 0 0-9Z",
          ""}},
        {QStringLiteral("pencil.and.scribble"),
         {"M15.5 2.5l3.5 3.5-9.5 9.5-4.5 1 1-4.5Z", "M3 21c2.5-2 4.5 1 7-.8s4-.5 6-1.2s3-1.5 5-1"}},
        {QStringLiteral("barcode.viewfinder"),
         {"M7 8h1.6v8H7Z M10 8h1v8h-1Z M12.4 8h2.2v8h-2.2Z M16 8h1v8h-1Z",
          "M3 8V4h4 M17 4h4v4 M21 16v4h-4 M7 20H3v-4"}},
    };
    return table;
}
} // namespace

QString WidgetSymbols::fill(const QString &name)
{
    const auto it = drawings().constFind(name);
    // An unknown name and a known name with no fill both give an empty string. The path data is
    // plain ASCII, so Latin-1 conversion is exact.
    return it == drawings().cend() ? QString() : QString::fromLatin1(it->fill);
}

QString WidgetSymbols::stroke(const QString &name)
{
    const auto it = drawings().constFind(name);
    // The same lookup as fill, but returning the stroked part.
    return it == drawings().cend() ? QString() : QString::fromLatin1(it->stroke);
}

// known is the only way to tell a missing name from an entry whose requested part is empty.
bool WidgetSymbols::known(const QString &name) { return drawings().contains(name); }
