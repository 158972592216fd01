#include "platform/fen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <sqlite3.h>
#include <type_traits>

namespace fen {

namespace {
constexpr qint64 kMost = std::numeric_limits<qint64>::max();
// Kept as UTF-8 for SQLite, which hands the text back as the engine's own.
constexpr char kNoFen[] =
    "金额合计无法计算：其中有金额不是数字或超出了能计算的范围（amount not a number or out of range）";

constexpr char kOverflow[] = "金额合计超出了能计算的范围（integer overflow）";

// The fen of a text that writes a decimal number (ofText's reading), 128 bits wide. Yuan past any amount a
// register shows (2^63) are held at a bound beyond it, so such a text still compares above every amount.
std::optional<__int128> decimalFen(std::string_view text)
{
    constexpr __int128 kBeyond = __int128(kMost) * 100; // above 2^63 yuan
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        ++i;
    const auto digit = [&text](size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
    __int128 yuan = 0;
    int digits = 0;
    for (; digit(i); ++i, ++digits)
        yuan = std::min(yuan * 10 + (text[i] - '0'), kBeyond);
    __int128 cents = 0;
    int places = 0;
    bool up = false;
    if (i < text.size() && text[i] == '.') {
        for (++i; digit(i); ++i, ++places, ++digits) {
            if (places < 2)
                cents = cents * 10 + (text[i] - '0');
            else if (places == 2)
                up = text[i] >= '5'; // half away from zero: the third place alone decides
        }
    }
    if (digits == 0 || i != text.size())
        return std::nullopt;
    for (; places < 2; ++places)
        cents *= 10;
    const __int128 fen = yuan * 100 + cents + (up ? 1 : 0);
    return negative ? -fen : fen;
}

// The fen of a value that is not NULL.
std::optional<qint64> fenOfValue(sqlite3_value *v)
{
    std::optional<qint64> fen;
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        fen = ofInteger(sqlite3_value_int64(v));
        break;
    case SQLITE_FLOAT:
        fen = ofReal(sqlite3_value_double(v));
        break;
    default: {
        // A text, or bytes read as the text they spell, as the views read an amount column's bytes: the sum
        // then adds the figure shown.
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
        fen = ofText(std::string_view(text ? text : "", size_t(sqlite3_value_bytes(v))));
        break;
    }
    }
    return fen;
}

// fen_or_null(x): the fen, or NULL where there is none; for asking which values show a figure.
void fenOrNull(sqlite3_context *context, int, sqlite3_value **arguments)
{
    const std::optional<qint64> fen =
        sqlite3_value_type(arguments[0]) == SQLITE_NULL ? std::nullopt : fenOfValue(arguments[0]);
    if (fen)
        sqlite3_result_int64(context, *fen);
    else
        sqlite3_result_null(context);
}

// The figure a stored amount shows, in fen, as the views show it: its fen, or past 64 bits of fen a whole amount
// (an integer, a real below 2^63) by its own value; none for one shown as the mark.
std::optional<__int128> shownFen(sqlite3_value *v)
{
    if (const std::optional<qint64> fen = fenOfValue(v))
        return *fen;
    if (sqlite3_value_type(v) == SQLITE_INTEGER)
        return __int128(sqlite3_value_int64(v)) * 100;
    if (sqlite3_value_type(v) == SQLITE_FLOAT)
        if (const std::optional<qint64> yuan = wholeYuan(sqlite3_value_double(v)))
            return __int128(*yuan) * 100;
    return std::nullopt;
}

// fen_compare(x, amount): -1, 0 or 1 as the figure the stored amount x shows is below, at or above the amount the
// text writes (decimalFen); NULL where x shows the mark or the text writes no amount. The text is the same on
// every row of a statement, so it is read once.
void fenCompare(sqlite3_context *context, int, sqlite3_value **arguments)
{
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL || sqlite3_value_type(arguments[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    using Amount = std::optional<__int128>;
    Amount amount;
    if (const auto *kept = static_cast<const Amount *>(sqlite3_get_auxdata(context, 1))) {
        amount = *kept;
    } else {
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(arguments[1]));
        amount = decimalFen(std::string_view(text ? text : "", size_t(sqlite3_value_bytes(arguments[1]))));
        sqlite3_set_auxdata(context, 1, new Amount(amount), [](void *p) { delete static_cast<Amount *>(p); });
    }
    const Amount stored = shownFen(arguments[0]);
    if (stored && amount)
        sqlite3_result_int(context, *stored < *amount ? -1 : *stored > *amount ? 1 : 0);
    else
        sqlite3_result_null(context);
}

// fen_sum(x): its state lives in SQLite's aggregate context, zeroed at the first row and aligned to 8 bytes only,
// so the 16-byte sum is copied in and out.
struct SumState {
    unsigned char sum[sizeof(Sum)];
    bool any;
};
static_assert(std::is_trivially_copyable_v<Sum>);

void sumStep(sqlite3_context *context, int, sqlite3_value **arguments)
{
    auto *state = static_cast<SumState *>(sqlite3_aggregate_context(context, int(sizeof(SumState))));
    if (!state) {
        sqlite3_result_error_nomem(context);
        return;
    }
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL)
        return;
    const std::optional<qint64> fen = fenOfValue(arguments[0]);
    if (!fen) {
        sqlite3_result_error(context, kNoFen, -1);
        return;
    }
    Sum sum;
    std::memcpy(&sum, state->sum, sizeof sum);
    sum.add(*fen);
    std::memcpy(state->sum, &sum, sizeof sum);
    state->any = true;
}

void sumFinal(sqlite3_context *context)
{
    const auto *state = static_cast<SumState *>(sqlite3_aggregate_context(context, 0));
    if (!state || !state->any) {
        sqlite3_result_null(context);
        return;
    }
    Sum sum;
    std::memcpy(&sum, state->sum, sizeof sum);
    if (const std::optional<qint64> total = sum.total())
        sqlite3_result_int64(context, *total);
    else
        sqlite3_result_error(context, kOverflow, -1);
}
} // namespace

std::optional<qint64> ofInteger(qint64 yuan)
{
    qint64 fen = 0;
    if (__builtin_mul_overflow(yuan, qint64(100), &fen))
        return std::nullopt;
    return fen;
}

std::optional<qint64> ofReal(double yuan)
{
    constexpr double kExact = 9007199254740992.0; // 2^53
    if (!std::isfinite(yuan))
        return std::nullopt;
    const double hundred = yuan * 100;
    if (std::fabs(hundred) < kExact)
        return qint64(std::round(hundred)); // half away from zero
    // Beyond, the double's own value to the fen, in integers: it is m * 2^e with m of 53 bits, and m * 100 fits.
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(yuan), &exponent);
    quint64 magnitude = quint64(std::ldexp(fraction, 53)) * 100;
    const int shift = exponent - 53;
    if (shift < 0) {
        magnitude = (magnitude + (quint64(1) << (-shift - 1))) >> -shift; // half away from zero
    } else {
        if (shift >= 63 || magnitude > (quint64(kMost) >> shift))
            return std::nullopt;
        magnitude <<= shift;
    }
    if (magnitude > quint64(kMost))
        return std::nullopt;
    return yuan < 0 ? -qint64(magnitude) : qint64(magnitude);
}

std::optional<qint64> ofText(std::string_view text)
{
    const std::optional<__int128> fen = decimalFen(text);
    if (!fen || *fen > kMost || *fen < -kMost)
        return std::nullopt;
    return qint64(*fen);
}

bool isDecimal(std::string_view utf8) { return decimalFen(utf8).has_value(); }

QString overflowText() { return QString::fromUtf8(kOverflow); }

QString noFenText() { return QString::fromUtf8(kNoFen); }

bool registerFunction(sqlite3 *handle)
{
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    return handle
        && sqlite3_create_function_v2(handle, "fen_or_null", 1, flags, nullptr, fenOrNull, nullptr, nullptr, nullptr)
               == SQLITE_OK
        && sqlite3_create_function_v2(handle, "fen_compare", 2, flags, nullptr, fenCompare, nullptr, nullptr, nullptr)
               == SQLITE_OK
        && sqlite3_create_function_v2(handle, "fen_sum", 1, flags, nullptr, nullptr, sumStep, sumFinal, nullptr)
               == SQLITE_OK;
}
} // namespace fen
