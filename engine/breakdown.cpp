/*
 * Turns a formula held as cells of text into a table of terms for each equation side.
 * BreakdownFunction first joins single-character cells into number tokens. BreakdownEquationSide
 * then clears the tables, inserts and tidies signs, and finds the token range of the chosen side;
 * SideBreakdown walks that range once. Each token moves a shared cursor (BrkDepth, BrkGroup, the
 * current term count), so that terms, groups and the links between groups land in BreakdownTables,
 * indexed by side, depth, group and term. Every bad subscript, bad number or overflow throws
 * BreakdownError. char2str_graph renders the top-level terms as text.
 */
#include "engine/breakdown.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/number_text.h"

namespace linoveta {
namespace {

// Each helper throws a BreakdownError whose kind lets callers tell bad subscripts, arithmetic
// faults and non-numbers apart.
[[noreturn]] void OutOfRange()
{
    throw BreakdownError(BreakdownError::Kind::OutOfRange, "Subscript out of range");
}
[[noreturn]] void DivisionByZero()
{
    throw BreakdownError(BreakdownError::Kind::Arithmetic, "Division by zero");
}
[[noreturn]] void TypeMismatch()
{
    throw BreakdownError(BreakdownError::Kind::TypeMismatch, "Type mismatch");
}

// Every token access outside the kFormulaCells range throws instead of reading past the table.
std::string &Cell(FormulaTables &t, int i)
{
    if (i < 0 || i >= kFormulaCells)
        OutOfRange();
    return t.Tokens[static_cast<std::size_t>(i)];
}
const std::string &Cell(const FormulaTables &t, int i)
{
    if (i < 0 || i >= kFormulaCells)
        OutOfRange();
    return t.Tokens[static_cast<std::size_t>(i)];
}

// Only one-character cells count. Digits, '.', '~', 'E' and '/' always do. A sign counts only
// right after an "E" cell, so "2","E","-","5" can join into one exponent number.
bool IsNumberChar(std::string_view c, std::string_view before)
{
    if (c.size() != 1)
        return false;
    const char ch = c[0];
    if ((ch >= '0' && ch <= '9') || ch == '.' || ch == '~' || ch == 'E' || ch == '/')
        return true;
    return (ch == '+' || ch == '-') && before == "E";
}

// A whole text read as a Double; anything that is not a number is a type mismatch.
double ReadDouble(std::string_view s)
{
    // Spaces at both ends are dropped first, so " -2.5 " reads as -2.5.
    std::size_t b = 0, e = s.size();
    while (b < e && s[b] == ' ')
        ++b;
    while (e > b && s[e - 1] == ' ')
        --e;
    s = s.substr(b, e - b);
    bool negative = false;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    // A second sign is rejected here, because from_chars would itself accept the '-' in "--5".
    if (s.empty() || s[0] == '+' || s[0] == '-')
        TypeMismatch();
    double v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be consumed, so "3x" is a mismatch rather than 3. An empty remainder was
    // already rejected, so a failed parse always lands here.
    if (r.ptr != s.data() + s.size())
        TypeMismatch();
    if (r.ec == std::errc::result_out_of_range)
        throw BreakdownError(BreakdownError::Kind::Arithmetic, "Overflow");
    return negative ? -v : v;
}

// A Single holds what a double of at most its largest magnitude rounds to; anything more is
// the overflow error, never an infinity.
float Single(double v)
{
    // The negated <= also sends NaN to the overflow error, since every comparison with NaN is
    // false.
    if (!(std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max())))
        throw BreakdownError(BreakdownError::Kind::Arithmetic, "Overflow");
    return static_cast<float>(v);
}

// The number found by ParseLeadingNumber is narrowed through Single, so an out-of-range value
// throws instead of becoming an infinity.
float Val(std::string_view s) { return Single(ParseLeadingNumber(s)); }

} // namespace

// There are 51x51 term counts, 21 levels and 101x101 product flags. These match the bounds checked
// in TermCount, Level and GroupHasProduct.
BreakdownTables::BreakdownTables()
    : m_termCount(std::size_t{51} * 51, 0), m_levels(21), m_hasProduct(101)
{
    for (auto &row : m_hasProduct)
        row.fill(false);
}

BrkTermRec &BreakdownTables::Term(int side, int depth, int group, int term)
{
    if (side < 0 || side > 1 || depth < 0 || depth > 20 || group < 0 || group > 50 || term < 0 ||
        term > 100)
        OutOfRange();
    // Mixed-radix key over side (2), depth (21), group (51) and term (101). For example, side 1,
    // depth 0, group 0, term 5 gives ((21*51)*101)+5 = 108176.
    const auto key = static_cast<std::uint32_t>(((side * 21 + depth) * 51 + group) * 101 + term);
    return m_terms[key];
}

std::int16_t &BreakdownTables::TermCount(int depth, int group)
{
    // Depth here may go to 50, wider than Level's 20, but each row still holds 51 groups.
    if (depth < 0 || depth > 50 || group < 0 || group > 50)
        OutOfRange();
    return m_termCount[static_cast<std::size_t>(depth) * 51 + static_cast<std::size_t>(group)];
}

BrkLevelRec &BreakdownTables::Level(int depth)
{
    if (depth < 0 || depth > 20)
        OutOfRange();
    return m_levels[static_cast<std::size_t>(depth)];
}

BrkGroupRec &BreakdownTables::Group(int depth, int group)
{
    // The depth is checked by Level (0..20) before the group index is checked.
    BrkLevelRec &level = Level(depth);
    if (group < 0 || group > 100)
        OutOfRange();
    return level.Groups[static_cast<std::size_t>(group)];
}

bool &BreakdownTables::GroupHasProduct(int depth, int group)
{
    if (depth < 0 || depth > 100 || group < 0 || group > 100)
        OutOfRange();
    return m_hasProduct[static_cast<std::size_t>(depth)][static_cast<std::size_t>(group)];
}

// Writes a float with at most seven significant digits and no trailing zeros. Plain decimals are
// used for exponents -4..6, and E notation with at least two exponent digits otherwise. Both 0 and
// -0 give "0".
std::string SingleText(float v)
{
    if (v == 0)
        return "0";
    char buf[48];
    // Precision 6 in scientific form is one leading digit plus six decimals. So 0.1f, which widens
    // to 0.10000000149, prints as "1.000000e-01" and trims to "0.1".
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(v),
                           std::chars_format::scientific, 6);
    const std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));
    const std::size_t epos = s.find('e');
    std::string digits;
    for (char c : s.substr(0, epos))
        if (c >= '0' && c <= '9')
            digits += c;
    // to_chars writes the exponent as "e+05" or "e-07"; from_chars takes no "+".
    const std::string_view expText = s.substr(epos + (s[epos + 1] == '+' ? 2 : 1));
    int exp10 = 0;
    std::from_chars(expText.data(), expText.data() + expText.size(), exp10);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int len = static_cast<int>(digits.size());
    std::string out = v < 0 ? "-" : "";
    // For example, 1.5e8 has digits "15" and exp10 8, giving "1.5E+08".
    if (exp10 >= 7 || exp10 <= -5) {
        out += digits[0];
        if (len > 1)
            out += "." + digits.substr(1);
        out += exp10 < 0 ? "E-" : "E+";
        const int e = std::abs(exp10);
        if (e < 10)
            out += '0';
        out += WholeNumberText(e);
    } else if (exp10 >= 0) {
        // The number is whole when there are no more digits than places before the point. Digits
        // "15" with exp10 3 pad to "1500"; digits "12345" with exp10 2 give "123.45".
        if (len <= exp10 + 1) {
            out += digits + std::string(static_cast<std::size_t>(exp10 + 1 - len), '0');
        } else {
            const std::size_t whole = static_cast<std::size_t>(exp10) + 1;
            out += digits.substr(0, whole) + "." + digits.substr(whole);
        }
    } else {
        // Digits "125" with exp10 -3 get two zeros after the point: "0.00125".
        out += "0." + std::string(static_cast<std::size_t>(-exp10 - 1), '0') + digits;
    }
    return out;
}

void MakeGraphable() {}

// Text without an 'E' comes back unchanged. Otherwise the mantissa and a signed integer exponent
// must each be whole numbers, so "1.5E3" gives NumberText(1500), while "1.5E" and "1.5Ex" are type
// mismatches.
std::string ExpandENotation(std::string_view S)
{
    const std::size_t e = S.find('E');
    if (e == std::string_view::npos)
        return std::string(S);
    const double mantissa = ReadDouble(S.substr(0, e));
    std::string_view rest = S.substr(e + 1);
    int sign = 1;
    if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
        sign = rest[0] == '-' ? -1 : 1;
        rest.remove_prefix(1);
    }
    if (rest.empty())
        TypeMismatch();
    int exponent = 0;
    auto r = std::from_chars(rest.data(), rest.data() + rest.size(), exponent);
    if (r.ec != std::errc() || r.ptr != rest.data() + rest.size())
        TypeMismatch();
    // A result too large to be finite is reported as overflow, while one too small simply becomes
    // zero.
    const double v = mantissa * std::pow(10.0, sign * exponent);
    if (!std::isfinite(v))
        throw BreakdownError(BreakdownError::Kind::Arithmetic, "Overflow");
    return NumberText(v);
}

// Each '/' splits the text into two whole numbers. With two slashes, one side still holds a '/'
// and ReadDouble throws. "3/4" gives NumberText(0.75), a zero divisor gives an empty string, and
// text with no '/' comes back unchanged.
std::string FractionToDecimalStr(std::string_view S, bool /*RoundIt*/)
{
    std::optional<std::string> result;
    for (std::size_t i = 0; i < S.size(); ++i) {
        if (S[i] != '/')
            continue;
        const double a = ReadDouble(S.substr(0, i));
        const double b = ReadDouble(S.substr(i + 1));
        if (b == 0)
            result = std::string();
        else
            result = NumberText(a / b);
    }
    return result ? *result : std::string(S);
}

// TokenCount becomes the index of the first empty cell in 1..TokenCount, not the cell before it.
// Cell 0 is not examined, and a list with no gap keeps its count.
void TrimTokenCount(FormulaTables &t)
{
    for (int i = 1; i <= t.TokenCount; ++i) {
        if (Cell(t, i).empty()) {
            t.TokenCount = static_cast<std::int16_t>(i);
            return;
        }
    }
}

// For a two-cell relation such as "<","=", the index of the "=" is returned. With no relation, the
// result is TokenCount, so side 0 then spans every token.
int FindRelation(const FormulaTables &t)
{
    for (int i = 0; i <= t.TokenCount; ++i) {
        const std::string &c = Cell(t, i);
        if (c == "<" || c == "=" || c == ">")
            return Cell(t, i + 1) == "=" ? i + 1 : i;
    }
    return t.TokenCount;
}

// Joins runs of number cells into one token and keeps every other non-empty cell as it is. For
// example, "3","/","4","+" gives "3/4","+", but "3","/","4","x" stays "3","/","4","x" because "x"
// may not follow a fraction.
void BreakIntoTokens(FormulaTables &t)
{
    std::vector<std::string> out;
    bool inNumber = false;
    // Unlike Cell, this lookup returns an empty string outside the table, so looking one back at
    // cell 0 or two ahead at the end never throws.
    auto input = [&t](int j) -> std::string {
        if (j < 0 || j >= kFormulaCells)
            return std::string();
        return t.Tokens[static_cast<std::size_t>(j)];
    };
    for (int j = 0; j < t.TokenCount; ++j) {
        const std::string c = Cell(t, j);
        if (!IsNumberChar(c, input(j - 1))) {
            if (!c.empty()) {
                out.push_back(c);
                inNumber = false;
            }
            continue;
        }
        if (!inNumber) {
            out.push_back(c);
            // A token that starts with 'E', '/' or a sign stays alone; only a digit, '.' or '~'
            // lets later cells join it.
            inNumber = c == "." || c == "~" || (c[0] >= '0' && c[0] <= '9');
            continue;
        }
        std::string &number = out.back();
        const std::size_t k = out.size() - 1;
        const std::string before1 = k >= 1 ? out[k - 1] : std::string();
        const std::string before2 = k >= 2 ? out[k - 2] : std::string();
        // A slash after "^" or "^-", or in a number that is already a fraction, is kept as an
        // operator, so an exponent never absorbs a division.
        if (c == "/" &&
            (before1 == "^" || (before2 == "^" && before1 == "-") || IsNumFraction(number))) {
            out.push_back(c);
            inNumber = false;
        } else if (c != "/") {
            number += c;
        } else {
            // Otherwise the slash joins only when a numeric cell follows and the cell after that
            // could end a fraction.
            const std::string next = input(j + 1);
            const std::string after = input(j + 2);
            const bool afterOk = after == "." || IsOperator(after) || after == "(" ||
                after == "|" || after == ")" || after.empty() || IsNumericText(after);
            if (IsNumericText(next) && input(j - 1) != ")" && afterOk) {
                number += c;
            } else {
                out.push_back(c);
                inNumber = false;
            }
        }
    }
    if (out.size() > static_cast<std::size_t>(kFormulaCells))
        OutOfRange();
    for (int i = 0; i < kFormulaCells; ++i)
        t.Tokens[static_cast<std::size_t>(i)] = static_cast<std::size_t>(i) < out.size()
            ? out[static_cast<std::size_t>(i)]
            : std::string();
    // The count is the last token's index plus four. So five tokens give TokenCount 8, leaving
    // four empty cells inside the counted range.
    t.TokenCount = static_cast<std::int16_t>(static_cast<int>(out.size()) - 1 + 4);
}

void NormalizeSigns(FormulaTables &t)
{
    // 1. A leading sign.
    if (!IsSign(Cell(t, 0))) {
        // Every cell moves up one to make room for the "+", and the last cell's content is lost.
        for (int i = kFormulaCells - 1; i >= 1; --i)
            t.Tokens[static_cast<std::size_t>(i)] = t.Tokens[static_cast<std::size_t>(i - 1)];
        t.Tokens[0] = "+";
        ++t.TokenCount;
    }
    // 2. A sign after every "=", refilled from the list as it stood before this step.
    {
        const CellLine copy = t.Tokens;
        // This bound is fixed before the loop, so signs inserted in this step do not widen the
        // scan.
        const int last = t.TokenCount + 1;
        for (int i = 0; i <= last; ++i) {
            if (Cell(t, i) == "=" && !IsSign(Cell(t, i + 1))) {
                Cell(t, i + 1) = "+";
                for (int j = i + 2; j < kFormulaCells; ++j)
                    t.Tokens[static_cast<std::size_t>(j)] = copy[static_cast<std::size_t>(j - 1)];
                ++t.TokenCount;
            }
        }
    }
    // 3. Signs after "(", "|" and "="; "*" before "(" dropped but where it is needed.
    std::vector<std::string> b(1);
    // Lookbehind clamps at cell 0 and reads the token list before this step, not the list being
    // built in b.
    auto back = [&t](int i, int k) -> const std::string & {
        return Cell(t, i - k < 0 ? 0 : i - k);
    };
    // b already holds one empty entry, so after the rewrite every token sits one cell higher than
    // before and cell 0 is empty.
    const int last = t.TokenCount + 1;
    for (int i = 0; i <= last; ++i) {
        const std::string &c = Cell(t, i);
        if (c == "(" || c == "|" || c == "=") {
            b.push_back(c);
            const std::string &next = Cell(t, i + 1);
            // The inserted sign is "-" when the next token reads as a negative number, so "("
            // followed by "3" becomes "(","+","3".
            if (!IsSign(next) && !next.empty())
                b.push_back(ParseLeadingNumber(next) < 0 ? "-" : "+");
        } else if (c == "*" && Cell(t, i + 1) == "(") {
            // A "*" before "(" survives only after an exponent ("^" two back), after a numeric
            // fraction, or after a "/" that follows letters rather than a ")". In "2","*","(" the
            // "*" is dropped.
            const bool keep = back(i, 2) == "^" || IsNumFraction(back(i, 1)) ||
                (back(i, 2) == "/" && back(i, 3) != ")" &&
                 (IsLetter(back(i, 3)) || IsLetter(back(i, 4)) || IsLetter(back(i, 5))));
            if (keep)
                b.push_back(c);
        } else {
            b.push_back(c);
        }
    }
    const int m = static_cast<int>(b.size());
    // One spare cell must remain for the empty end marker pushed next.
    if (m > kFormulaCells - 1)
        OutOfRange();
    b.push_back(std::string());
    // 4. Two operators in a row: the second is not written.
    for (int i = 0; i <= m; ++i) {
        const std::string &v = b[static_cast<std::size_t>(i)];
        if (i > 0 && IsOperator(v) && IsOperator(b[static_cast<std::size_t>(i - 1)]))
            continue;
        t.Tokens[static_cast<std::size_t>(i)] = v;
    }
    t.TokenCount = static_cast<std::int16_t>(m);
    // The new count points at the empty end marker, and every cell from there on is cleared.
    for (int i = m; i < kFormulaCells; ++i)
        t.Tokens[static_cast<std::size_t>(i)].clear();
}

// Resets only the area a previous pass could have used, plus a margin: depths 0..5, groups up to
// GroupCount+5 and terms up to TermCount+4, with ten more of each when Extended. Only the terms of
// the current EquationSide are cleared.
void ClearBreakdownTables(const FormulaTables &t, BreakdownTables &b, bool Extended)
{
    b.BrkMaxDepth = b.BrkDepth = b.BrkGroup = 0;
    const int e = Extended ? 10 : 0;
    const int side = t.EquationSide;
    const int relation = FindRelation(t);
    for (int d = 0; d <= 5 + e; ++d) {
        BrkLevelRec &level = b.Level(d);
        for (int g = 0; g <= level.GroupCount + 5 + e; ++g) {
            b.GroupHasProduct(d, g) = false;
            BrkGroupRec &gr = b.Group(d, g);
            // Each group starts out spanning its whole side: tokens 0..relation for side 0, and
            // relation..TokenCount otherwise.
            gr.StartToken = static_cast<std::int16_t>(side == 0 ? 0 : relation);
            gr.EndToken = static_cast<std::int16_t>(side == 0 ? relation : t.TokenCount);
            gr.MultStart = 1;
            gr.ExpToken = t.TokenCount;
            gr.IsAbs = gr.DividedByNext = gr.IsDividend = false;
            gr.NextGroup = -1;
            gr.Multiplier = gr.GroupExp = gr.PendingExp = 1;
            gr.SavedNum = gr.SavedDen = 1;
            gr.GroupText.clear();
            // The old term count is read before it is reset to 0 below, so the terms the last pass
            // wrote are covered.
            const int terms = b.TermCount(d, g) + 4 + e;
            for (int k = 1; k <= terms; ++k) {
                if (k < 10)
                    gr.MultFactor[static_cast<std::size_t>(k)].clear();
                BrkTermRec &term = b.Term(side, d, g, k);
                term.VarText.clear();
                term.DispText.clear();
                term.AltText.clear();
                term.FractionText.clear();
                term.DenFlag = term.HasDivision = false;
                term.Quotient = 1;
                term.Num = term.Den = 1;
                term.FactorCount = 1;
                for (int f = 0; f <= 2; ++f) {
                    term.FactorExp[static_cast<std::size_t>(f)] = 1;
                    term.FactorName[static_cast<std::size_t>(f)].clear();
                }
            }
            b.TermCount(d, g) = 0;
        }
        level.GroupCount = 0;
    }
}

namespace {

// One pass of BreakdownEquationSide over a side's tokens: the running sign, coefficient and
// letters of the term being read, and the group a bar or parenthesis opened.
class SideBreakdown
{
public:
    // The side is fixed once, so every term this pass writes goes to that side's part of the term
    // table.
    SideBreakdown(FormulaTables &t, BreakdownTables &b) : m_t(t), m_b(b), m_side(t.EquationSide) {}

    // Reads the tokens BrkFirstToken..BrkLastToken into the breakdown's tables.
    void Run()
    {
        const int last = m_b.BrkLastToken;
        // Empty cells, such as the cell 0 that NormalizeSigns leaves, are skipped.
        for (int i = m_b.BrkFirstToken; i <= last; ++i) {
            const std::string tok = Cell(m_t, i);
            if (tok.empty())
                continue;
            if (IsLetter(tok)) {
                Letter(tok, i);
            } else if (tok == "+" || tok == "-") {
                SignedTerm(tok);
            } else if (tok == "=") {
                Relation(i);
            } else if (tok == "*") {
                Product();
            } else if (tok == "/") {
                Division(i);
            } else if (tok == "|") {
                Bar(i);
            } else if (tok == "(") {
                OpenParenthesis(i);
            } else if (tok == ")") {
                CloseGroup(i);
            } else if (tok == "^") {
                // Exponent takes i by reference and may advance it past the exponent's tokens, so
                // they are not read again as numbers.
                Exponent(i);
            } else if (tok == "[" || tok == "]") {
                // drawing marks only
            } else if (tok.find('~') != std::string::npos) {
                Root(tok);
            } else {
                Number(tok, i);
            }
        }
    }

private:
    BrkTermRec &Term()
    {
        // The current term is the last one counted in the current group. Term 0 is written only by
        // tokens that come before any sign.
        return m_b.Term(m_side, m_b.BrkDepth, m_b.BrkGroup,
                        m_b.TermCount(m_b.BrkDepth, m_b.BrkGroup));
    }
    BrkGroupRec &Group() { return m_b.Group(m_b.BrkDepth, m_b.BrkGroup); }
    static std::size_t Factor(int i)
    {
        if (i < 0 || i >= kBrkFactorCells)
            OutOfRange();
        return static_cast<std::size_t>(i);
    }

    // A sign starts the next term afresh.
    void ResetTerm()
    {
        m_coef = 1;
        m_pendingExp = 1;
        m_factorIndex = 1;
        m_termLetters.clear();
        m_groupLetters.clear();
        m_multText.clear();
    }

    // A new group at the next depth, as a bar or a parenthesis opens it.
    void OpenGroup()
    {
        // Only one parent index is kept, so after nested groups it names the most recently entered
        // one.
        m_parentGroup = m_b.BrkGroup;
        ++m_b.BrkDepth;
        BrkLevelRec &level = m_b.Level(m_b.BrkDepth);
        // An empty last group at this depth is reused; one that already holds terms is followed by
        // a fresh group.
        if (m_b.TermCount(m_b.BrkDepth, level.GroupCount) > 0)
            ++level.GroupCount;
        if (m_b.BrkDepth > m_b.BrkMaxDepth)
            m_b.BrkMaxDepth = m_b.BrkDepth;
        m_b.BrkGroup = level.GroupCount;
    }

    // A letter becomes the term's next factor, in its numerator or, after a division, below it.
    void Letter(const std::string &tok, int i)
    {
        BrkTermRec &tr = Term();
        // A letter with no coefficient takes only the sign, so "-x" gives Num -1.
        if (tr.Num == 1)
            tr.Num = tr.Num * m_sign;
        tr.FactorExp[Factor(m_factorIndex)] = 1;
        // Trace for "x^2y": x takes slot 1 and m_factorIndex becomes 2. "^2" writes 2 into slot 2.
        // y then resets slot 2 to 1, writes the pending 2 into slot 1 and takes slot 2, so
        // FactorCount ends at 3.
        if (m_factorIndex > 1)
            tr.FactorExp[Factor(m_factorIndex - 1)] = m_pendingExp;
        tr.FactorName[Factor(m_factorIndex)] = tok;
        ++tr.FactorCount;
        tr.VarText += tok;
        m_termLetters += tok;
        m_groupLetters += tok;
        // After a numeric fraction or a division, the letters go to AltText (the denominator side)
        // instead of DispText.
        if (IsNumFraction(Cell(m_t, i - 1)) || tr.DenFlag) {
            tr.AltText = m_termLetters;
            tr.DenFlag = true;
        } else {
            tr.DispText = m_termLetters;
        }
        m_factorIndex = tr.FactorCount;
    }

    // "+" or "-" opens the next term of the group with that sign.
    void SignedTerm(const std::string &tok)
    {
        // The sign opens a new term, so the first term of a group is term 1, after the leading
        // "+".
        ++m_b.TermCount(m_b.BrkDepth, m_b.BrkGroup);
        Term().Op = tok;
        m_sign = tok == "+" ? 1.0f : -1.0f;
        ResetTerm();
    }

    // "=" ends the group; the other side is read by its own pass.
    void Relation(int i)
    {
        Group().EndToken = static_cast<std::int16_t>(i);
        BrkTermRec &tr = Term();
        if (tr.DenFlag)
            tr.AltText = m_termLetters;
        m_sign = 1;
        // A zero coefficient makes a parenthesis opened right after the relation fall back to a
        // multiplier of 1.
        m_coef = 0;
        m_multText.clear();
        m_pendingExp = 1;
    }

    // "*" opens the next term as a factor of a product.
    void Product()
    {
        ++m_b.TermCount(m_b.BrkDepth, m_b.BrkGroup);
        Term().Op = "*";
        m_sign = 1;
        m_coef = 1;
        m_pendingExp = 1;
        m_factorIndex = 1;
        m_termLetters.clear();
        m_groupLetters.clear();
        // Unlike a sign, the product keeps m_multText and marks its group for later stages.
        m_b.GroupHasProduct(m_b.BrkDepth, m_b.BrkGroup) = true;
    }

    // "/" divides the term, or the group before it, by what follows.
    void Division(int i)
    {
        BrkTermRec &tr = Term();
        tr.VarText += "/";
        m_groupLetters = m_termLetters + "/";
        // A division after ")" or after a raised group marks the group of the same index one depth
        // down as the dividend, instead of dividing the term.
        if (Cell(m_t, i - 1) == ")" || Group().GroupExp > 1) {
            m_b.Group(m_b.BrkDepth + 1, m_b.BrkGroup).IsDividend = true;
        } else {
            tr.DispText = m_termLetters;
            tr.HasDivision = true;
        }
        // "/(" links the group to the one that follows; otherwise DenFlag makes the next number
        // the term's denominator.
        if (Cell(m_t, i + 1) == "(")
            Group().DividedByNext = true;
        else
            tr.DenFlag = true;
        m_sign = 1;
        m_termLetters.clear();
        m_multText.clear();
        m_factorIndex = 1;
    }

    // "|" closes the open absolute-value group, or opens one with the pending multiplier.
    void Bar(int i)
    {
        // A single flag pairs the bars, so a bar while one is open always closes the current
        // group.
        if (m_absOpen) {
            CloseGroup(i);
            m_absOpen = false;
            return;
        }
        OpenGroup();
        BrkGroupRec &g = Group();
        g.IsAbs = true;
        g.StartToken = static_cast<std::int16_t>(i);
        g.Multiplier = m_coef;
        g.MultFactor[Factor(m_factorIndex)] = m_multText;
        g.GroupExp = m_pendingExp;
        m_multText.clear();
        m_coef = m_pendingExp = 1;
        // When the bar follows a coefficient, as in "2|x|", the parent group's term count drops by
        // one, because the group takes the coefficient as its multiplier.
        if (!IsOperator(Cell(m_t, i - 1)))
            --m_b.TermCount(m_b.BrkDepth - 1, m_parentGroup);
        m_absOpen = true;
    }

    // "(" opens a group that keeps the term it multiplies aside.
    void OpenParenthesis(int i)
    {
        // ")(" keeps the term saved by the earlier parenthesis, so both groups carry the same
        // saved term.
        const bool afterClose = Cell(m_t, i - 1) == ")";
        if (!afterClose) {
            const BrkTermRec &tr = Term();
            m_asideNum = tr.Num;
            m_asideDen = tr.Den;
            m_asideDisp = tr.DispText;
            m_asideAlt = tr.AltText;
        }
        OpenGroup();
        BrkGroupRec &g = Group();
        g.StartToken = static_cast<std::int16_t>(i);
        if (afterClose) {
            // The group just closed, one index below, is linked forward to the new one.
            const int lower = m_b.BrkGroup == 0 ? 0 : m_b.BrkGroup - 1;
            m_b.Group(m_b.BrkDepth, lower).NextGroup = m_b.BrkGroup;
        }
        if (m_coef == 0)
            m_coef = 1;
        BrkGroupRec &g2 = Group();
        g2.Multiplier = m_coef * m_sign;
        g2.MultFactor[Factor(m_factorIndex)] = m_multText;
        g2.SavedNum = m_asideNum;
        g2.SavedDen = m_asideDen;
        g2.SavedDispText = m_asideDisp;
        g2.SavedAltText = m_asideAlt;
        g2.PendingExp = m_pendingExp;
        g2.GroupText = m_groupLetters;
        m_groupLetters.clear();
        m_multText.clear();
        m_pendingExp = 1;
        const std::string &before = Cell(m_t, i - 1);
        // As with a bar, a parenthesis that follows a coefficient or letter takes that term's
        // place in the parent group's count.
        if (before != ")" && !IsOperator(before))
            --m_b.TermCount(m_b.BrkDepth - 1, m_parentGroup);
        m_sign = 1;
        m_coef = 1;
        m_pendingExp = 1;
    }

    // ")" or a closing "|" ends the group and returns to the last group one depth up.
    void CloseGroup(int i)
    {
        Group().EndToken = static_cast<std::int16_t>(i);
        --m_b.BrkDepth;
        m_coef = 1;
        // An unmatched ")" at depth 0 makes Level(-1) throw OutOfRange.
        m_b.BrkGroup = m_b.Level(m_b.BrkDepth).GroupCount;
    }

    // "^" and the number after it (with its "-"), which i steps over: the exponent of the group
    // just closed or of the term's last factor.
    void Exponent(int &i)
    {
        const std::string next = Cell(m_t, i + 1);
        const bool negative = next == "-";
        float e = m_pendingExp;
        // The token before "^" is read relative to this index, because i may already have moved.
        const int readAt = i + 1;
        if (IsNumericText(next)) {
            e = Val(next);
            i += 1;
        } else if (negative) {
            e = -Val(Cell(m_t, i + 2));
            i += 2;
        }
        const std::string eText = SingleText(e);
        if (negative)
            m_groupLetters += "^-" + eText;
        // An exponent after ")" (or after a closing bar, if positive) raises the group just
        // closed, the last one at the next depth, rather than a factor.
        const std::string &before = Cell(m_t, readAt - 2);
        if (before == ")" || (before == "|" && !negative)) {
            BrkGroupRec &g = m_b.Group(m_b.BrkDepth + 1, m_b.Level(m_b.BrkDepth + 1).GroupCount);
            g.GroupExp = e;
            g.ExpToken = static_cast<std::int16_t>(readAt);
        } else {
            BrkTermRec &tr = Term();
            tr.FactorExp[Factor(m_factorIndex)] = e;
            const std::string text = "^" + eText;
            // For "x^-2", SingleText(-2) is "-2", so the term's texts gain "^-2".
            tr.VarText += text;
            if (tr.DenFlag)
                tr.AltText += text;
            else
                tr.DispText += text;
            m_termLetters += text;
            m_groupLetters += text;
        }
        m_pendingExp = e;
    }

    // A root token "c~r": the coefficient c multiplies the term, the root is its display.
    void Root(const std::string &tok)
    {
        const std::size_t at = tok.find('~');
        const std::string before = tok.substr(0, at);
        const std::string after = tok.substr(at + 1);
        // An empty coefficient counts as 1, so "~2" is the root alone.
        const float c = before.empty() ? 1.0f : Val(before);
        BrkTermRec &tr = Term();
        // Num is multiplied through Single, so a coefficient that overflows a float throws instead
        // of storing an infinity.
        tr.Num = Single(static_cast<double>(tr.Num) * m_sign * c);
        tr.FactorExp[Factor(m_factorIndex)] = m_pendingExp;
        tr.DispText = "~" + after;
        m_termLetters += "~" + after;
    }

    // A number: the term's denominator after a division, else its coefficient or fraction.
    void Number(const std::string &tok, int i)
    {
        BrkTermRec &tr = Term();
        // Trace for "x/4": x sets Num 1, "/" sets DenFlag, and 4 becomes Den, so Quotient is 0.25.
        // Because no letter follows, the term leaves denominator mode.
        if (tr.DenFlag) {
            tr.Den = Val(FractionToDecimalStr(tok));
            if (tr.Den == 0)
                DivisionByZero();
            tr.Quotient = static_cast<double>(tr.Num) / static_cast<double>(tr.Den);
            m_coef = Single(static_cast<double>(m_coef) / tr.Den);
            if (!IsLetter(Cell(m_t, i + 1)))
                tr.DenFlag = tr.HasDivision = false;
            if (IsNumFraction(tok))
                tr.FractionText = tok;
            return;
        }
        m_coef = Val(ExpandENotation(tok));
        // A fraction token such as "3/4" keeps its own numerator and denominator (Num ±3, Den 4)
        // instead of a decimal value.
        if (IsNumFraction(tok)) {
            const std::size_t slash = tok.find('/');
            tr.Num = m_sign * Val(tok.substr(0, slash));
            tr.Den = Val(tok.substr(slash + 1));
            tr.FractionText = tok;
        } else {
            tr.Num = m_sign * m_coef;
            tr.DispText = m_termLetters;
        }
        tr.FactorExp[Factor(m_factorIndex)] = m_pendingExp;
    }

    FormulaTables &m_t;
    BreakdownTables &m_b;
    const int m_side;
    // These are the pending sign, coefficient and exponent; each token may update them, and they
    // are applied to the next term, group or factor.
    float m_sign = 1, m_coef = 1, m_pendingExp = 1;
    int m_factorIndex = 1;
    std::string m_termLetters, m_groupLetters, m_multText;
    // This is true between an opening bar and its closing bar.
    bool m_absOpen = false;
    int m_parentGroup = 0;
    // The term a parenthesis multiplies, kept with the group it opens.
    float m_asideNum = 0, m_asideDen = 0;
    std::string m_asideDisp, m_asideAlt;
};

} // namespace

// ClearBreakdownTables runs before NormalizeSigns, so the spans it writes into groups use token
// positions from before any signs are added. The relation index is computed again after
// normalization for the scan itself.
void BreakdownEquationSide(FormulaTables &t, BreakdownTables &b)
{
    CollectLetters(t);
    ClearBreakdownTables(t, b, false);
    NormalizeSigns(t);
    TrimTokenCount(t);
    b.BrkMaxDepth = b.BrkDepth = b.BrkGroup = 0;
    // Side 0 ends at the relation token itself, so Relation records the group's end; side 1 starts
    // just after it and runs one cell past TokenCount.
    if (t.EquationSide == 0) {
        b.BrkFirstToken = 0;
        b.BrkLastToken = static_cast<std::int16_t>(FindRelation(t));
    } else {
        b.BrkFirstToken = static_cast<std::int16_t>(FindRelation(t) + 1);
        b.BrkLastToken = static_cast<std::int16_t>(t.TokenCount + 1);
    }
    SideBreakdown(t, b).Run();
}

// Tokenizing comes first because the breakdown expects whole numbers, not single digit cells.
void BreakdownFunction(FormulaTables &t, BreakdownTables &b)
{
    BreakIntoTokens(t);
    BreakdownEquationSide(t, b);
}

// Only the terms of the top-level group on side 0 are written. Nested groups do not appear in the
// text.
std::string char2str_graph(FormulaTables &t, BreakdownTables &b)
{
    t.EquationSide = 0;
    BreakdownFunction(t, b);
    const int n = b.TermCount(0, 0);
    std::string result;
    for (int k = 1; k <= n; ++k) {
        const BrkTermRec &term = b.Term(0, 0, 0, k);
        // Each term becomes sign, |Num|, "/", |Den| and the display text. For example, Num -3, Den
        // 1 and "x^2" give "-3/1x^+2", since every '^' gains an explicit "+".
        std::string text = term.Num >= 0 ? "+" : "-";
        text +=
            SingleText(std::fabs(term.Num)) + "/" + SingleText(std::fabs(term.Den)) + term.DispText;
        std::string out;
        for (char c : text) {
            out += c;
            if (c == '^')
                out += '+';
        }
        result += out;
    }
    return result;
}

} // namespace linoveta
