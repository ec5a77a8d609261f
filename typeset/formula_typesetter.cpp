/*
 * Typesets one line of formula mark-up onto a Surface: "#...#" is a fraction split at a top-level
 * "/", "^...^" an exponent, "~...~" a root, and "[" and "]" switch colour. One Typesetter walks
 * the text and draws through the Surface's print position. A Profile holds the distances, colours,
 * wrapping and paging that tell the three PrintFormula entry points apart. Errors in the mark-up
 * are thrown as TypesetError and caught in typeset(), which hands the message to the
 * FormulaMessageSink.
 */
#include "typeset/formula_typesetter.h"

#include "engine/shown_text.h"
#include "typeset/colour_text.h"

#include <QtGlobal>

#include <cmath>
#include <optional>
#include <stdexcept>

namespace linoveta {

namespace {

// "[" always switches to kRed; the closing colours come from the Profile.
constexpr RgbValue kRed = 0x0000FF;
constexpr RgbValue kBlue = 0xFF0000;
constexpr RgbValue kBlack = 0;

// The old character tables held this many positions; longer text is refused up front.
constexpr qsizetype kLineLimit = linoveta::kTypesetLineChars;
constexpr qsizetype kGroupLimit = linoveta::kTypesetGroupChars;

// Raised anywhere inside a line; PrintFormula turns it into the message.
struct TypesetError : std::runtime_error {
    TypesetError() : std::runtime_error("typeset") {}
};

// A distance of fixed + perFont * FontSize units.
struct Offset {
    double fixed = 0;
    double perFont = 0;
    // For example, exponentRaise {0, 0.2} at the exponent's font size 8 gives 1.6 units, while the
    // printer's {1, 0} gives 1 at any size.
    double at(double fontSize) const { return fixed + perFont * fontSize; }
};

// What tells the three back ends apart; the algorithm below is shared.
struct Profile {
    bool leadingSpaces = true;             // two spaces before the line
    double startRight = 0;                 // CurrentX moved right at the start
    double startDown = 11;                 // CurrentY moved down at the start
    bool startDownByFontWithSlash = false; // one font size instead, when the text has "/"
    std::optional<RgbValue> startColour;   // set once the text is prepared
    RgbValue lineClose = kBlack;           // "]" in the line
    RgbValue groupClose = kBlack;          // "]" inside a root or fraction
    // Wrap: past wrapAt after a plain character, "...", x to wrapX, baseline wrapDown lower.
    std::optional<double> wrapAt;
    double wrapX = 29;
    double wrapDown = 14;
    // Paging: before a plain character, a baseline past pageBottom starts a new page.
    std::optional<double> pageBottom;
    double pageTopY = 24;
    double pageLeftX = 12;
    Offset exponentRaise{0, 0.2};
    Offset rootBarRaise{0, 1.5};
    Offset rootBarIndent{0, 0.5};
    double rootBarFractionRaise = 7;
    bool rootRestoresAfterFraction = true;
    double radicalDy = -2;
    QString radicalFont;     // switched to for the plain radical sign, when set
    QString radicalFontBack; // and back
    double tallDx = 2, tallDy = -9, tallTildeDown = 16;
    Offset numeratorUp{0, 0.6};
    Offset denominatorDown{0, 1.7};
    qsizetype fractionPartLimit = kGroupLimit;
};

class Typesetter
{
public:
    Typesetter(Surface &target, const Profile &profile) : s(target), p(profile) {}

    void line(QString text)
    {
        if (p.leadingSpaces)
            s.print(QStringLiteral("  "));
        s.setCurrentX(s.currentX() + p.startRight);
        const bool slash = text.contains(QLatin1Char('/'));
        s.setCurrentY(s.currentY() +
                      (p.startDownByFontWithSlash && slash ? s.fontSize() : p.startDown));
        // Every pass of the loop puts y back on this baseline, so a group that leaves y raised
        // does not shift the next character.
        double baseline = s.currentY();

        // Expanded before the length check, so each S, C or T counts as three characters toward
        // kLineLimit.
        text.replace(QLatin1Char('S'), QLatin1String("sin"));
        text.replace(QLatin1Char('C'), QLatin1String("cos"));
        text.replace(QLatin1Char('T'), QLatin1String("tan"));
        if (text.size() > kLineLimit)
            throw TypesetError();
        if (p.startColour)
            s.setForeColor(*p.startColour);

        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c == QLatin1Char('#') || c == QLatin1Char('^') || c == QLatin1Char('~')) {
                // A group closes at the next instance of its own mark, so a group cannot contain
                // another group of the same kind; i jumps to the closing mark.
                const qsizetype close = closing(text, i, c);
                const QString inner = text.mid(i + 1, close - i - 1);
                if (c == QLatin1Char('#'))
                    fraction(inner);
                else if (c == QLatin1Char('^'))
                    exponent(inner);
                else
                    root(inner);
                i = close;
            } else if (c == QLatin1Char('[')) {
                s.setForeColor(kRed);
            } else if (c == QLatin1Char(']')) {
                s.setForeColor(p.lineClose);
            } else {
                // Checked before each plain character: a baseline below pageBottom starts a new
                // page at pageTopY and pageLeftX.
                if (p.pageBottom && baseline > *p.pageBottom) {
                    s.newPage();
                    baseline = p.pageTopY;
                    s.setCurrentX(p.pageLeftX);
                }
                s.setCurrentY(baseline);
                s.print(QString(c));
                // Checked after the character is printed. With the printer profile, a character
                // ending past x 765 is followed by "...", x goes to 15 and the baseline moves 12
                // lower.
                if (p.wrapAt && s.currentX() > *p.wrapAt) {
                    s.print(QStringLiteral("..."));
                    s.setCurrentX(p.wrapX);
                    baseline += p.wrapDown;
                }
            }
            s.setCurrentY(baseline);
        }
        s.printLine(QStringLiteral(" "));
    }

private:
    // The position of the mark that closes the group opened at `open`.
    static qsizetype closing(const QString &text, qsizetype open, QChar mark)
    {
        // A group with no closing mark throws, and the whole line is abandoned.
        const qsizetype close = text.indexOf(mark, open + 1);
        if (close < 0)
            throw TypesetError();
        return close;
    }

    static void checkLength(const QString &text, qsizetype limit)
    {
        if (text.size() > limit)
            throw TypesetError();
    }

    // Repeats "_" up to `end`; stops should a character fail to move the cursor on.
    void bar(double end)
    {
        // The last underscore can run past end by up to one character width.
        while (s.currentX() < end) {
            const double before = s.currentX();
            s.print(QStringLiteral("_"));
            if (!(s.currentX() > before))
                break;
        }
    }

    void exponent(const QString &text)
    {
        checkLength(text, kGroupLimit);
        const double size = s.fontSize();
        const double y = s.currentY();
        // The raise is measured at the new size 8, not the line's size. Size and y are restored at
        // the end so the line continues at its own size.
        s.setFontSize(8);
        s.setCurrentY(s.currentY() - p.exponentRaise.at(s.fontSize()));
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c == QLatin1Char('~')) {
                const qsizetype close = closing(text, i, c);
                root(text.mid(i + 1, close - i - 1));
                i = close;
            } else {
                s.print(QString(c));
            }
        }
        s.setFontSize(size);
        s.setCurrentY(y);
    }

    // Leaves two spaces for the radical sign and prints the radicand. It then goes back to draw
    // the bar over the radicand and then the sign: a plain "~", or "&" with a "~" below when a
    // fraction makes the radicand tall. The cursor ends at the bar's end on the starting baseline.
    void root(const QString &text)
    {
        checkLength(text, kGroupLimit);
        const double x0 = s.currentX();
        const double y0 = s.currentY();
        s.print(QStringLiteral("  "));
        s.setCurrentY(y0);
        bool fractionInside = false;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c == QLatin1Char('#')) {
                const qsizetype close = closing(text, i, c);
                const double y = s.currentY();
                fraction(text.mid(i + 1, close - i - 1));
                // A fraction leaves y at its numerator's height; without this restore the rest of
                // the radicand stays raised.
                if (p.rootRestoresAfterFraction)
                    s.setCurrentY(y);
                fractionInside = true;
                i = close;
            } else if (c == QLatin1Char('^')) {
                const qsizetype close = closing(text, i, c);
                exponent(text.mid(i + 1, close - i - 1));
                i = close;
            } else {
                groupCharacter(c);
            }
        }
        const double radicandEnd = s.currentX();
        // With the screen profile at font size 12, the bar is 18 units up and starts 6 units right
        // of the root's start.
        s.setCurrentY(s.currentY() - p.rootBarRaise.at(s.fontSize()));
        s.setCurrentX(x0 + p.rootBarIndent.at(s.fontSize()));
        if (fractionInside)
            s.setCurrentY(s.currentY() - p.rootBarFractionRaise);
        bar(radicandEnd);
        s.setCurrentY(y0);
        const double barEnd = s.currentX();
        s.setCurrentX(x0);
        if (!fractionInside) {
            if (!p.radicalFont.isEmpty())
                s.setFontName(p.radicalFont);
            s.setCurrentX(x0 - 2);
            s.setCurrentY(y0 + p.radicalDy);
            s.printLine(QStringLiteral("~"));
            if (!p.radicalFontBack.isEmpty())
                s.setFontName(p.radicalFontBack);
        } else {
            s.setCurrentX(x0 + p.tallDx);
            s.setCurrentY(y0 + p.tallDy);
            s.print(QStringLiteral("&"));
            // Moves back 14 units after the "&", so the "~" sits under it.
            s.setCurrentX(s.currentX() - 14);
            s.setCurrentY(s.currentY() + p.tallTildeDown);
            s.printLine(QStringLiteral("~"));
        }
        s.setCurrentX(barEnd);
        s.setCurrentY(y0);
    }

    // Width estimate of a fraction part: a tenth of each character, a twelfth in an exponent.
    float estimate(const QString &text) const
    {
        float sum = 0;
        bool inExponent = false;
        for (const QChar c : text) {
            if (c == QLatin1Char('^')) {
                inExponent = !inExponent;
                continue;
            }
            if (c == QLatin1Char('~') || c == QLatin1Char('[') || c == QLatin1Char(']'))
                continue;
            sum = float(double(sum) + s.textWidth(QString(c)) / (inExponent ? 12.0 : 10.0));
        }
        return sum;
    }

    void fractionPart(const QString &text, int spaces)
    {
        if (spaces > 0)
            s.print(QString(spaces, QLatin1Char(' ')));
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c == QLatin1Char('^') || c == QLatin1Char('~')) {
                const qsizetype close = closing(text, i, c);
                const QString inner = text.mid(i + 1, close - i - 1);
                if (c == QLatin1Char('^'))
                    exponent(inner);
                else
                    root(inner);
                i = close;
            } else {
                groupCharacter(c);
            }
        }
    }

    void groupCharacter(QChar c)
    {
        if (c == QLatin1Char('['))
            s.setForeColor(kRed);
        else if (c == QLatin1Char(']'))
            s.setForeColor(p.groupClose);
        else
            s.print(QString(c));
    }

    void fraction(const QString &text)
    {
        const double x0 = s.currentX();
        QString numerator, denominator;
        int parens = 0, bars = 0, roots = 0;
        // Parentheses count depth, while "|" and "~" toggle between 0 and 1. Each top-level "/"
        // overwrites the split, so the last one wins. With no top-level "/", both parts stay empty
        // and nothing is drawn.
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c == QLatin1Char('('))
                ++parens;
            else if (c == QLatin1Char(')'))
                --parens;
            else if (c == QLatin1Char('|'))
                bars = bars > 0 ? bars - 1 : bars + 1;
            else if (c == QLatin1Char('~'))
                roots = roots > 0 ? roots - 1 : roots + 1;
            else if (c == QLatin1Char('/') && parens == 0 && bars == 0 && roots == 0) {
                numerator = text.left(i);
                denominator = text.mid(i + 1);
            }
        }
        checkLength(numerator, p.fractionPartLimit);
        checkLength(denominator, p.fractionPartLimit);

        const float top = estimate(numerator);
        const float bottom = estimate(denominator);
        int topSpaces = 0, bottomSpaces = 0;
        QString wider = numerator;
        // The estimates become a count of spaces: 3.4 against 1.2 pads the denominator with
        // nearbyint(2.2) = 2 spaces.
        if (top > bottom) {
            bottomSpaces = int(std::nearbyint(top - bottom));
        } else if (top < bottom) {
            wider = denominator;
            topSpaces = int(std::nearbyint(bottom - top));
        }

        double barEnd = x0;
        // The numerator is raised by numeratorUp and the denominator sits denominatorDown below
        // it. The cursor then goes back up, so the underscore bar is printed on the numerator's
        // line and y is left raised.
        s.setCurrentY(s.currentY() - p.numeratorUp.at(s.fontSize()));
        fractionPart(numerator, topSpaces);
        // Compares text, not width: on equal estimates wider is the numerator, so the bar ends
        // where the numerator ends.
        if (numerator == wider)
            barEnd = s.currentX();
        s.setCurrentY(s.currentY() + p.denominatorDown.at(s.fontSize()));
        s.setCurrentX(x0);
        fractionPart(denominator, bottomSpaces);
        if (denominator == wider)
            barEnd = s.currentX();
        s.setCurrentY(s.currentY() - p.denominatorDown.at(s.fontSize()));
        s.setCurrentX(x0);
        bar(barEnd);
    }

    Surface &s;
    const Profile &p;
};

void typeset(const QString &text, Surface &target, const Profile &profile,
             const FormulaMessageSink &messages)
{
    try {
        // A temporary Typesetter per call; it holds references to target and profile only for this
        // line.
        Typesetter(target, profile).line(text);
    } catch (const TypesetError &) {
        messages.show(QString::fromLatin1(kFormulaErrorMessage));
        // An exponent that throws partway leaves the font at size 8, so the size is put back to
        // 12.
        target.setFontSize(12);
    }
}

} // namespace

void FormulaMessageSink::show(const QString &message) const
{
    // Routed messages go only to the route; otherwise they go to the Qt warning log.
    if (m_route) {
        m_route(message);
        return;
    }
    qWarning("%s", qPrintable(message));
}

namespace basFprint {
void PrintFormula(const QString &text, Surface &target, const FormulaMessageSink &messages,
                  bool wrap)
{
    Profile profile;
    if (wrap)
        profile.wrapAt = target.widthTwips() / kTwipsPerPixel - 20;
    typeset(text, target, profile, messages);
}
} // namespace basFprint

namespace basFPrint3 {
void PrintFormula(const QString &text, Surface &target, const FormulaMessageSink &messages,
                  bool colourOn, const QString &colour)
{
    Profile profile;
    profile.leadingSpaces = false;
    profile.startRight = 12;
    profile.startDown = 12;
    // Black is set first, so text before any "[" is black when colourOn is false.
    target.setForeColor(kBlack);
    if (colourOn)
        profile.startColour = ColourFromText(colour.trimmed().toStdString()).value_or(kBlack);
    // With colour on, "]" in the line goes to blue, not back to the line's own colour.
    profile.lineClose = colourOn ? kBlue : kBlack;
    profile.groupClose = kBlue;
    profile.wrapAt = 765;
    profile.wrapX = 15;
    profile.wrapDown = 12;
    profile.pageBottom = 560;
    profile.exponentRaise = {1, 0};
    profile.rootBarRaise = {12, 0};
    profile.rootBarIndent = {6, 0};
    profile.rootBarFractionRaise = 0;
    profile.rootRestoresAfterFraction = false;
    profile.tallDx = 1;
    profile.tallDy = -7;
    profile.tallTildeDown = 10;
    profile.numeratorUp = {5, 0};
    profile.denominatorDown = {14, 0};
    // Fraction parts use kTypesetFractionPartChars rather than the group limit.
    profile.fractionPartLimit = linoveta::kTypesetFractionPartChars;
    typeset(text, target, profile, messages);
}
} // namespace basFPrint3

namespace basFPrint2 {
void PrintFormula(const QString &text, Surface &target, const FormulaMessageSink &messages)
{
    Profile profile;
    profile.leadingSpaces = false;
    profile.startDown = 3;
    // Lines with "/" move down one font size instead of 3, giving the raised numerator room.
    profile.startDownByFontWithSlash = true;
    profile.startColour = kBlue;
    profile.lineClose = kBlue;
    profile.groupClose = kBlue;
    profile.rootBarFractionRaise = 0;
    profile.rootRestoresAfterFraction = false;
    profile.radicalDy = 0;
    // The plain radical sign is drawn in TalvoranFont, then the font goes back to "Book Antiqua",
    // the window's font.
    profile.radicalFont = QStringLiteral("TalvoranFont");
    profile.radicalFontBack = QStringLiteral("Book Antiqua");
    profile.fractionPartLimit = linoveta::kTypesetFractionPartChars;
    typeset(text, target, profile, messages);
}
} // namespace basFPrint2

} // namespace linoveta
