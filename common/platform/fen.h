#pragma once
#include "platform/export.h"

#include <QString>
#include <QtGlobal>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

struct sqlite3;

// Amounts in fen: a stored amount taken to the fen exactly, or not at all. The program and the database (the
// SQL functions below, on every connection) take an amount to the fen alike, so their sums agree and fail alike.
namespace fen {
// Whether a real amount is below 2^63 yuan: a whole number there still shows from its own digits; past it a
// double holds no amount the program can show.
inline bool belowWholeLimit(double yuan) { return std::fabs(yuan) < 9223372036854775808.0; } // NaN is not
// The same bound as SQL, for the database's side of that rule.
inline constexpr char kWholeLimitSql[] = "9223372036854775808.0";
// The whole yuan a real holds below that bound (past 64 bits of fen such an amount shows from its digits); none
// for a fraction, or past it.
inline std::optional<qint64> wholeYuan(double yuan)
{
    return belowWholeLimit(yuan) && std::trunc(yuan) == yuan ? std::optional<qint64>(qint64(yuan)) : std::nullopt;
}

// An integer amount of yuan: exact while its fen fit 64 bits (92,233,720,368,547,758 yuan).
COMMON_EXPORT std::optional<qint64> ofInteger(qint64 yuan);
// A real amount: its hundredfold rounded half away from zero, as amounts were always taken to the fen, where that
// hundredfold is below 2^53; beyond, where a double's hundredfold has lost fen, the double's own value to the fen,
// computed in integers. None past 64 bits of fen.
COMMON_EXPORT std::optional<qint64> ofReal(double yuan);
// A text that writes a decimal number: an optional sign, digits, optionally a point and more digits (places
// past the second rounded half away from zero, in decimal). No fen for any other text, blanks included.
COMMON_EXPORT std::optional<qint64> ofText(std::string_view utf8);
// Whether a text writes a decimal number as ofText reads one, at any size: an amount fen_compare can compare.
COMMON_EXPORT bool isDecimal(std::string_view utf8);

// A sum of amounts in fen, the same whatever order they are added in: only the sum itself must fit 64 bits, as
// the program and the database add a day's amounts in different orders (the rows', an index's).
class Sum {
public:
    void add(qint64 fen) { m_total += fen; }
    // None past 64 bits.
    std::optional<qint64> total() const
    {
        if (m_total > std::numeric_limits<qint64>::max() || m_total < std::numeric_limits<qint64>::min())
            return std::nullopt;
        return qint64(m_total);
    }

private:
    __int128 m_total = 0; // 2^64 amounts of 2^63 fen at most
};

// Why a sum of amounts has no figure, said alike whoever adds them: a sum past 64 bits of fen (SQLite's own
// sum says "integer overflow"), and an amount that has no fen (a text that is no number, or past that range).
COMMON_EXPORT QString overflowText();
COMMON_EXPORT QString noFenText();

// Registers on a SQLite connection the aggregate fen_sum(x), the Sum of the fen of its values: NULL over no
// value, the error noFenText() for a value with no fen (never counting it as 0 or as the largest integer),
// overflowText() for a sum past 64 bits; fen_or_null(x), a value's fen as an integer, NULL where it has none; and
// fen_compare(x, amount), -1, 0 or 1 as the figure a stored amount x shows (its fen, or past 64 bits of fen a
// whole amount's own value) is below, at or above the amount a text writes (ofText's reading, at any size), NULL
// where x shows the mark or the text is no amount: a search finds amounts by the figures shown.
COMMON_EXPORT bool registerFunction(sqlite3 *handle);
} // namespace fen
