/*
 * Writes doubles in the text form the rest of the system uses and rounds figures by the backend's
 * rule. numToString takes the shortest round-trip digits from std::to_chars, then lays them out as
 * a plain decimal for values from 1e-6 up to 21 integer digits, or as an exponent otherwise.
 * roundHalfAwayFromZero hands rounding to mealfigures::whole.
 */
#include "models/NumberFormat.h"

#include "backend/MealFigures.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace numfmt {

QString intToString(qint64 value) { return QString::number(value); }

QString numToString(double value)
{
    // NaN and the infinities get spelled-out names because to_chars digits cannot express them,
    // and zero keeps its sign ("-0.0") since the digit path below would lose it.
    if (std::isnan(value)) return QStringLiteral("NaN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (value == 0) return std::signbit(value) ? QStringLiteral("-0.0") : QStringLiteral("0.0");

    // Shortest round-trip digits with their decimal exponent.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const std::string sci(buf, res.ptr);
    const auto ePos = sci.find('e');
    std::string mantissa = sci.substr(0, ePos);
    const int exp10 = std::stoi(sci.substr(ePos + 1));
    const bool negative = mantissa.front() == '-';
    if (negative) mantissa.erase(0, 1);
    std::string digits;
    for (char c : mantissa)
        if (c != '.') digits += c;
    const int k = int(digits.size());
    // Example: 320.0 gives "3.2e+02", so the digits are "32", k = 2 and n = 3; 12.5 gives digits
    // "125", k = 3 and n = 2.
    const int n = exp10 + 1; // position of the decimal point relative to the digits

    std::string out;
    if (k <= n && n <= 21) {
        // Whole values pad with zeros and keep ".0": k = 2, n = 3 writes "32" + "0" + ".0" =
        // "320.0".
        out = digits + std::string(size_t(n - k), '0') + ".0";
    } else if (0 < n && n <= 21) {
        out = digits.substr(0, size_t(n)) + "." + digits.substr(size_t(n));
    } else if (-6 < n && n <= 0) {
        // Small values down to 1e-6: 0.5 has n = 0 and becomes "0.5", and 1e-6 has n = -5 and
        // becomes "0.000001".
        out = "0." + std::string(size_t(-n), '0') + digits;
    } else {
        // Everything else takes an exponent: 1.5e-7 has n = -6 and becomes "1.5e-7", and 1e21 has
        // n = 22 and becomes "1e+21".
        out = digits.substr(0, 1);
        if (k > 1) out += "." + digits.substr(1);
        const int e = n - 1;
        out += e < 0 ? "e-" : "e+";
        out += std::to_string(std::abs(e));
    }
    if (negative) out.insert(out.begin(), '-');
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

// By the rule every shown figure follows: a product's or a sum's float noise is settled first.
qint64 roundHalfAwayFromZero(double value) { return mealfigures::whole(value); }

} // namespace numfmt
