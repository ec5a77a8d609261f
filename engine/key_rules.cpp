// The context rules: the grammar of the formula editor, judged against the end of the line.
#include <string>

#include "engine/key_handler.h"

namespace linoveta {

namespace {

bool OneOf(const std::string &s, std::initializer_list<const char *> set)
{
    for (const char *c : set)
        if (s == c)
            return true;
    return false;
}

// The end of the line a key is judged against.
struct LineEnd {
    LineEnd(const CellLine &sym, int len, const LineEditState &e)
        : sym(sym), len(len), last(len > 0 ? sym[len - 1] : std::string()),
          second(len >= 2 ? sym[len - 2] : last), openingBar(last == "|" && e.AbsTyped),
          closingBar(last == "|" && !e.AbsTyped), lastDigit(IsDigit(last)),
          lastLetter(IsLetter(last)), lastOperator(IsOperator(last))
    {
    }

    const CellLine &sym;
    const int len;
    const std::string last;
    const std::string second;
    const bool openingBar;
    const bool closingBar;
    const bool lastDigit;
    const bool lastLetter;
    const bool lastOperator;
};

// 3. Letters: each letter at most once per term.
bool LetterAllowed(const LineEnd &end, const std::string &key)
{
    const std::string &last = end.last;
    if (last == "." || last == ")" || last == key || ((key == "x" || key == "P") && end.lastLetter))
        return key == "x" && last == "P";
    for (int i = end.len - 1; i >= 0; --i) {
        const std::string &s = end.sym[i];
        if (IsOperator(s) || OneOf(s, {"(", "~", "^", "|", "="}))
            break;
        if (s == key)
            return false;
    }
    return true;
}

// 4. Division needs an operand in front.
bool DivisionAllowed(const LineEnd &end)
{
    return !(end.len == 0 || OneOf(end.last, {"~", ".", "^", "("}) || end.lastOperator ||
             end.openingBar);
}

// 5. Roots never nest and never follow ")" or ".".
bool RootAllowed(LineEditState &e, const LineEnd &end)
{
    if (!e.RootTyped &&
        (end.len == 0 || end.lastDigit || end.lastLetter || end.lastOperator ||
         OneOf(end.last, {"(", "|", "^"}))) {
        e.RootTyped = true;
        return true;
    }
    return false;
}

// 6. Plus, minus, times (not after a decimal point, which the caller has seen to).
bool SignOrTimesAllowed(const LineEnd &end, const std::string &key)
{
    const std::string &last = end.last;
    const bool plusOrTimes = key == "+" || key == "*";
    if (plusOrTimes && (last == "~" || last == "^"))
        return false;
    if (key == "-" && last == "(")
        return true;
    if (plusOrTimes && end.len == 0)
        return false;
    if (key == "*" && end.openingBar)
        return false;
    if (end.lastOperator || last == "(")
        return false;
    return true;
}

// 7. Equals (only with a mask that admits it).
bool EqualsAllowed(FormulaTables &t, const LineEditState &e, const LineEnd &end)
{
    if (end.len > 0 && !end.lastOperator && e.ParenDepth == 0 && !t.HasEquals) {
        t.HasEquals = true;
        return true;
    }
    return false;
}

// 8. Closing parenthesis. Not after "~" either: an empty root can never be evaluated.
bool CloseParenthesisAllowed(LineEditState &e, const LineEnd &end)
{
    if (OneOf(end.last, {"(", ".", "^", "~"}) || end.lastOperator || e.ParenDepth == 0 ||
        (e.AbsTyped && e.ParenDepth <= e.AbsStartDepth))
        return false;
    --e.ParenDepth;
    return true;
}

// 9. Exponents never nest.
bool ExponentAllowed(const FormulaTables &t, const LineEditState &e, const LineEnd &end)
{
    return !e.ExpTyped &&
        (end.lastDigit || end.lastLetter || end.last == ")" ||
         (end.last == "|" && t.BarJustClosed && !e.AbsTyped && !e.AbsInExp));
}

// 10. Opening parenthesis: at most three levels (not after a decimal point, which the caller
// has seen to).
bool OpenParenthesisAllowed(LineEditState &e, const LineEnd &end)
{
    const std::string &last = end.last;
    if (end.len > 1) {
        if (last == ")" || (end.second == "(" && last == "(") || (last == "(" && e.ExpTyped) ||
            e.ParenDepth > 2 || (e.AbsInExp && e.ParenDepth > e.AbsStartDepth))
            return false;
    }
    ++e.ParenDepth;
    return true;
}

// 12. ":" after a digit, once per line (only with a mask that admits it).
bool ColonAllowed(const LineEnd &end)
{
    if (!end.lastDigit)
        return false;
    bool hasColon = false;
    for (int i = 0; i < end.len; ++i)
        hasColon = hasColon || end.sym[i] == ":";
    return !hasColon;
}

// 13 and 14: a bar closes the open group at its own depth, or opens a group.
bool BarAllowed(FormulaTables &t, LineEditState &e, const LineEnd &end)
{
    const std::string &last = end.last;
    // 13. A bar that closes the open group at its own depth. Not right after "~": the root
    // would be empty.
    if (e.AbsTyped && e.ParenDepth == e.AbsStartDepth &&
        !(end.lastOperator || OneOf(last, {"|", "^", ".", "~"}))) {
        e.AbsTyped = false;
        t.BarJustClosed = true;
        --e.OpenBarCount;
        return true;
    }
    // 14. A bar that opens a group; groups never nest.
    if (!e.AbsTyped &&
        (end.len == 0 || end.lastDigit || end.lastLetter || end.lastOperator ||
         OneOf(last, {"(", "^", "~"}))) {
        e.AbsTyped = true;
        t.BarJustClosed = false;
        e.AbsStartDepth = e.ParenDepth;
        ++e.OpenBarCount;
        return true;
    }
    return false;
}

// 16. A number that starts with its decimal point.
bool LeadingPointAllowed(const FormulaTables &t, const LineEditState &e, const LineEnd &end)
{
    const std::string &last = end.last;
    if (t.DecimalInNumber || !(last == "~" || last == "(" || end.openingBar || e.ExpTyped))
        return false;
    return !(last == "." || end.lastLetter || last == ")" || end.closingBar);
}

} // namespace

bool IsKeyAllowed(FormulaTables &t, const std::string &key)
{
    const int line = t.CurrentFunction;
    if (line < 0 || line >= kFormulaLines)
        return false;
    const CellLine &sym = t.FormulaSym[line];
    const int len = t.FormulaLen[line];
    if (len < 0 || len > kMaxSymbols)
        return false;
    LineEditState &e = t.Edit[line];
    const LineEnd end(sym, len, e);
    const std::string &last = end.last;

    // 1. Pi never follows a letter.
    if (key == "P" && end.lastLetter)
        return false;
    // 2. Digits.
    if (IsDigit(key) && last != "%")
        return !(end.lastLetter || last == ")" || end.closingBar);
    if (IsLetter(key))
        return LetterAllowed(end, key);
    if (key == "/")
        return DivisionAllowed(end);
    if (key == "~")
        return RootAllowed(e, end);
    if ((key == "+" || key == "-" || key == "*") && last != ".")
        return SignOrTimesAllowed(end, key);
    if (key == "=")
        return EqualsAllowed(t, e, end);
    if (key == ")")
        return CloseParenthesisAllowed(e, end);
    if (key == "^")
        return ExponentAllowed(t, e, end);
    if (key == "(" && last != ".")
        return OpenParenthesisAllowed(e, end);
    // 11. Decimal point after a digit or an operator.
    if (key == "." && !t.DecimalInNumber && (end.lastDigit || end.lastOperator || len == 0))
        return true;
    if (key == ":")
        return ColonAllowed(end);
    // 12. "," after a digit (only with a mask that admits it).
    if (key == ",")
        return end.lastDigit;
    if (key == "|")
        return BarAllowed(t, e, end);
    // 15. Percent (only with a mask that admits it).
    if (key == "%")
        return end.lastDigit;
    if (key == ".")
        return LeadingPointAllowed(t, e, end);
    return false;
}

} // namespace linoveta
