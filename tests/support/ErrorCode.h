#pragma once

#include <QString>

// The error code an operation ends with; "" when it succeeds.
template <class Error, typename Fn> QString codeOf(Fn &&fn)
{
    try {
        fn();
        return {};
    } catch (const Error &e) {
        return e.code();
    }
}
