/*
 * Converts the engine's "."-only number texts into the locale's form by swapping the decimal point
 * character. User text is parsed through QLocale, and non-finite results are refused.
 */
#include "graph/locale_numbers.h"

#include "engine/number_text.h"

#include <cmath>

namespace linoveta {

QString LocaleForm(std::string_view numberText, const QLocale &locale)
{
    QString text =
        QString::fromLatin1(numberText.data(), static_cast<qsizetype>(numberText.size()));
    // Only "." is replaced and no group separators are added, so "1234.5" becomes "1234,5" under a
    // comma locale.
    text.replace(QLatin1Char('.'), locale.decimalPoint());
    return text;
}

QString LocaleNumberText(double value, const QLocale &locale)
{
    return LocaleForm(NumberText(value), locale);
}

std::optional<double> ParseLocaleNumber(const QString &text, const QLocale &locale)
{
    bool ok = false;
    const double value = locale.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool IsLocaleNumeric(const QString &text, const QLocale &locale)
{
    return ParseLocaleNumber(text, locale).has_value();
}

} // namespace linoveta
