// Marks where exponents, fractions and roots open and close, and writes the display and
// script forms of the current line.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/key_handler.h"
#include "engine/line_translation.h"
#include "engine/shown_text.h"

namespace linoveta {

namespace {

bool OneOf(std::string_view s, std::initializer_list<const char *> set)
{
    for (const char *c : set)
        if (s == c)
            return true;
    return false;
}

bool IsTrigLetter(const std::string &s) { return s == "S" || s == "C" || s == "T"; }

constexpr int kCells = TranslationBuffers::kCells;

// Makes every cell of a reused buffer empty again, kCells long; only the first `used`
// cells can hold anything.
void EmptyCells(std::vector<std::string> &cells, int used)
{
    const std::size_t dirty = std::min(cells.size(), static_cast<std::size_t>(std::max(used, 0)));
    for (std::size_t i = 0; i < dirty; ++i)
        if (!cells[i].empty())
            cells[i].clear();
    cells.resize(kCells);
}

// The script text of the marked cells, appended piece by piece, with the bracket kinds kept on
// a stack so that a division splits the brackets only where they belong to a fraction.
class ScriptWriter
{
public:
    // match: the matching ")" cell of every "(" cell; dropped marks the ")" cells not written.
    ScriptWriter(std::string &raw, const std::vector<int> &match, std::vector<char> &dropped)
        : m_raw(raw), m_match(match), m_dropped(dropped)
    {
        m_raw.clear();
    }

    // Appends the script of cell i, which holds c; next is the cell after it.
    void Cell(int i, const std::string &c, const std::string &next)
    {
        // Read only before this cell's first push, which may move it.
        const std::string_view prev = std::string_view(m_raw).substr(m_lastPiece);
        const bool prevEndsParen = !prev.empty() && prev.back() == ')';
        const bool prevEndsDigit = !prev.empty() && prev.back() >= '0' && prev.back() <= '9';
        // The marks and operators are one character: compared as such, a cell costs little.
        const char one = c.size() == 1 ? c[0] : '\0';

        if (c.size() > 1 && IsNumFraction(c)) {
            NumberFraction(c);
        } else if (one == '|') {
            Bar(prev, prevEndsParen || prevEndsDigit);
        } else if (one == '#') {
            FractionMark();
        } else if (one == '~') {
            RootMark(prev, next);
        } else if (one == '^') {
            ExponentMark(next);
        } else if (one == '`') {
            if (IsNumericText(prev))
                Push("*3.14159265388");
            else if (prevEndsDigit || prevEndsParen)
                Push("*3.1415926538");
            else
                Push("3.1415926538");
        } else if ((one == 'S' || one == 'C' || one == 'T') &&
                   ((!prev.empty() && prev.find('(') == std::string::npos &&
                     !OneOf(prev, {"+", "-", "*", "/"})) ||
                    prevEndsParen || prevEndsDigit)) {
            // A value in front multiplies the function, also the denominator of a number fraction.
            Push("*");
            Push(c);
        } else if (one == '/' && m_exp == Exp::kOff) {
            Push(InnermostIsFraction() ? ")/(" : "/");
        } else if (one == '(' && next == "(") {
            DoubledParenthesis(i);
        } else if (one == ')' && m_dropped[static_cast<std::size_t>(i)]) {
        } else if (prev == ")" && IsLetter(c)) {
            Push("*");
            Push(c);
        } else {
            Push(c);
            if (one == '(')
                m_open.push_back(Bracket::kParen);
            else if (one == ')')
                Pop();
        }
    }

private:
    enum class Bracket { kParen, kAbs, kFrac, kRoot, kExp };
    enum class Root { kOff, kPlain, kParen };
    enum class Exp { kOff, kOwnParen, kNone };

    void Push(std::string_view piece)
    {
        m_lastPiece = m_raw.size();
        m_raw += piece;
    }
    void Pop()
    {
        if (!m_open.empty())
            m_open.pop_back();
    }
    bool InnermostIsFraction() const { return !m_open.empty() && m_open.back() == Bracket::kFrac; }

    // A number fraction inside a fraction splits its brackets at its own "/".
    void NumberFraction(const std::string &c)
    {
        std::string s = c;
        if (InnermostIsFraction()) {
            std::string r;
            for (char ch : s)
                r += ch == '/' ? std::string(")/(") : std::string(1, ch);
            s = r;
        }
        Push(s);
    }

    // "|" opens abs( or closes it; a value in front (a letter, a number, a closing bracket, a
    // digit ending pi or a number fraction) multiplies the absolute value.
    void Bar(std::string_view prev, bool prevEndsValue)
    {
        if (m_barOn) {
            Push(")");
            m_barOn = false;
            Pop();
            return;
        }
        if (m_raw.empty())
            Push("abs(");
        else if (IsLetter(prev) || IsNumericText(prev) || prevEndsValue)
            Push("*abs(");
        else
            Push("abs(");
        m_barOn = true;
        m_open.push_back(Bracket::kAbs);
    }

    // "#" opens or closes a fraction's bracket.
    void FractionMark()
    {
        Push(m_fracOn ? ")" : "(");
        if (m_fracOn)
            Pop();
        else
            m_open.push_back(Bracket::kFrac);
        m_fracOn = !m_fracOn;
    }

    // "~" opens a root, in brackets of its own unless a "(" follows, or closes it as a power .5.
    void RootMark(std::string_view prev, const std::string &next)
    {
        if (m_root == Root::kOff && next != "(") {
            Push(prev == ")" ? "*(" : "(");
            m_root = Root::kPlain;
            m_open.push_back(Bracket::kRoot);
        } else if (m_root == Root::kPlain) {
            Push(")^(.5)");
            m_root = Root::kOff;
            Pop();
        } else if (m_root == Root::kOff) {
            Push("(");
            m_root = Root::kParen;
            m_open.push_back(Bracket::kRoot);
        } else {
            Push("^.5)");
            m_root = Root::kOff;
            Pop();
        }
    }

    // "^" opens an exponent, in brackets of its own unless a "(" follows, or closes it.
    void ExponentMark(const std::string &next)
    {
        if (m_exp == Exp::kOff) {
            if (next == "(") {
                Push("^");
                m_exp = Exp::kNone;
            } else {
                Push("^(");
                m_exp = Exp::kOwnParen;
                m_open.push_back(Bracket::kExp);
            }
            return;
        }
        if (m_exp == Exp::kOwnParen) {
            Push(")");
            Pop();
        }
        m_exp = Exp::kOff;
    }

    // "((" whose inner pair closes right inside the outer one is written once.
    void DoubledParenthesis(int i)
    {
        const int outer = m_match[static_cast<std::size_t>(i)];
        const int inner = m_match[static_cast<std::size_t>(i) + 4];
        if (outer >= 0 && inner >= 0 && outer == inner + 4) {
            m_dropped[static_cast<std::size_t>(outer)] = 1;
        } else {
            Push("(");
            m_open.push_back(Bracket::kParen);
        }
    }

    std::string &m_raw;
    const std::vector<int> &m_match;
    std::vector<char> &m_dropped;
    std::size_t m_lastPiece = 0; // where the last piece starts in m_raw
    std::vector<Bracket> m_open;
    bool m_barOn = false;
    bool m_fracOn = false;
    Root m_root = Root::kOff;
    Exp m_exp = Exp::kOff;
};

// Every ")(" of the script becomes ")*(".
std::string MultiplyAdjacentGroups(const std::string &raw)
{
    std::string script;
    script.reserve(raw.size() + 8);
    std::size_t from = 0;
    for (std::size_t at = raw.find(")(", from); at != std::string::npos;
         at = raw.find(")(", from)) {
        script.append(raw, from, at - from);
        script += ")*(";
        from = at + 2;
    }
    script.append(raw, from, std::string::npos);
    return script;
}

class Translation
{
public:
    Translation(const std::vector<std::string> &tokens, int openBarCount, LevelState &level,
                TranslationBuffers &buffers)
        : m_tokens(tokens), m_openBarCount(openBarCount), m_levelState(level), m_ct(buffers.ct),
          m_out(buffers.out), m_buffers(buffers)
    {
        // The working cells are left empty by the previous translation (see Run).
        EmptyCells(m_ct, buffers.ctUsed);
        buffers.ctUsed = 0;
    }

    void Run(LineTranslation &result);

private:
    const std::string &Tok(int i) const { return (i >= 0 && i < kCells) ? m_ct[i] : m_empty; }
    const std::string &Out(int i) const { return (i >= 0 && i < kCells) ? m_out[i] : m_empty; }
    void SetOut(int i, const std::string &v)
    {
        if (i < 0 || i >= kFormulaCells) {
            m_fits = false;
            return;
        }
        if (v.size() == 1 && v[0] == '#')
            NoteFractionMark(i);
        m_out[i] = v;
        m_outUsed = std::max(m_outUsed, i + 1);
    }
    void NoteFractionMark(int i)
    {
        if (m_out[i] != "#")
            m_fractionMarks.push_back(i);
    }
    std::int16_t &Level(int depth, int bar)
    {
        if (depth < 0 || depth >= kLevelDepths || bar < 0 || bar >= kLevelBars) {
            m_scratchLevel = 0;
            return m_scratchLevel;
        }
        return m_levelState[depth][bar];
    }

    bool ExpAtDepth() const { return m_expOpen && m_expDepth == m_depth; }
    bool FracAtDepth() const { return m_fracOpen && m_fracDepth == m_depth; }
    bool RootAtDepth() const { return m_rootOpen && m_rootDepth == m_depth; }

    void EmitToken(int p)
    {
        if (!Tok(p).empty()) {
            SetOut(m_pos, Tok(p));
            m_pos += 4;
        }
    }
    // Collects the marker of a requested, open kind met at cell i; innermost first.
    void Collect(const std::string &c, bool &rf, bool &rr, bool &re, std::string &markers,
                 bool allowFrac = true)
    {
        if (c == "^" && re) {
            markers += '^';
            m_expOpen = false;
            re = false;
        } else if (c == "#" && rf && allowFrac) {
            markers += '#';
            m_fracOpen = false;
            rf = false;
        } else if (c == "~" && rr) {
            markers += '~';
            m_rootOpen = false;
            rr = false;
        }
    }
    void PlaceMarkers(int p, const std::string &markers)
    {
        for (int k = 1; k <= static_cast<int>(markers.size()) && k <= 3; ++k) {
            for (int c = p - 4 + k; c <= p - 1; ++c) {
                if (Out(c).empty()) {
                    SetOut(c, std::string(1, markers[k - 1]));
                    break;
                }
            }
        }
    }
    void CloseGroupsInGap(int p, bool rf, bool rr, bool re, bool barOpen)
    {
        std::string markers;
        if (rf && !rr && !re && !barOpen) {
            // Only a fraction to close and no bar to stop at: its mark is the nearest "#" at or
            // before p, found among the cells that hold one rather than by reading back the term.
            int nearest = 0;
            for (int cell : m_fractionMarks)
                if (cell <= p && cell > nearest && m_out[cell] == "#")
                    nearest = cell;
            if (nearest >= 1)
                Collect(m_out[nearest], rf, rr, re, markers);
            PlaceMarkers(p, markers);
            EmitToken(p);
            return;
        }
        bool collecting = true;
        // Nothing more can be collected once every group asked for is closed.
        for (int i = p; i >= 1 && collecting && (rf || rr || re); --i) {
            const std::string &c = Out(i);
            Collect(c, rf, rr, re, markers);
            if (c == "|" && barOpen)
                collecting = false;
        }
        PlaceMarkers(p, markers);
        EmitToken(p);
    }
    void CloseGroupsToBar(int p, bool rf, bool rr, bool re)
    {
        std::string markers;
        for (int i = p; i >= 1 && (rf || rr || re); --i) {
            const std::string &c = Out(i);
            if (c == "|")
                break;
            Collect(c, rf, rr, re, markers);
        }
        PlaceMarkers(p, markers);
        EmitToken(p);
    }
    void CloseGroupsAtOperator(int p, bool rf, bool rr, bool re)
    {
        std::string markers;
        const std::string &before = Out(p - 4);
        const std::string &before2 = Out(p >= 8 ? p - 8 : 0);
        const bool keepOpen =
            before == "^" || before == "~" || (before == "-" && (before2 == "^" || before2 == "~"));
        if (!keepOpen) {
            const bool allowFrac = before != "/";
            for (int i = p; i >= 1 && ((rf && allowFrac) || rr || re); --i)
                Collect(Out(i), rf, rr, re, markers, allowFrac);
        }
        PlaceMarkers(p, markers);
        EmitToken(p);
    }
    void CloseGroupsAtEnd()
    {
        if (!m_fracOpen && !m_rootOpen && !m_expOpen)
            return;
        std::string markers;
        for (int i = m_pos + 20; i >= 0; --i) {
            const std::string &c = Out(i);
            if (c.empty())
                continue;
            if (c == "#" && m_fracOpen) {
                markers += '#';
                m_fracOpen = false;
            } else if (c == "~" && m_rootOpen) {
                markers += '~';
                m_rootOpen = false;
            } else if (c == "^" && m_expOpen) {
                markers += Out(m_pos - 4) == "^" ? "?^" : "^";
                m_expOpen = false;
            }
        }
        int start = m_pos - 3;
        if (!Out(m_pos - 3).empty())
            start = Out(m_pos - 2).empty() ? m_pos - 2 : m_pos - 1;
        for (std::size_t k = 0; k < markers.size(); ++k)
            SetOut(start + static_cast<int>(k), std::string(1, markers[k]));
    }
    // At ")": close, innermost first, everything opened after the matching "(".
    void CloseInsideParens()
    {
        int running = m_depth;
        int next = m_pos - 3;
        auto place = [&](char m) {
            while (next <= m_pos - 1 && !Out(next).empty())
                ++next;
            if (next <= m_pos - 1)
                SetOut(next++, std::string(1, m));
        };
        for (int i = m_pos; i >= 0; --i) {
            const std::string &c = Out(i);
            if (c == "^" && m_expOpen) {
                place('^');
                m_expOpen = false;
            } else if (c == "#" && m_fracOpen) {
                place('#');
                m_fracOpen = false;
            } else if (c == "~" && m_rootOpen) {
                place('~');
                m_rootOpen = false;
            } else if (c == ")") {
                ++running;
            } else if (c == "(") {
                if (running == m_depth)
                    break;
                --running;
            }
        }
    }

    void MarkToken(int p);
    void MarkNumberFraction(int p);
    void MarkOpenParenthesis(int p, const std::string &prev, bool afterInnerSign);
    void MarkDivision(int p, const std::string &prev);
    void AbsorbFractionMarks(int termStart);
    void MarkBar(int p);
    void MarkFunctionName(int p, const std::string &prev, bool afterSignInExp,
                          bool afterSignInRoot);
    std::string WriteScript();
    void MatchParentheses(int last);

    const std::vector<std::string> &m_tokens;
    int m_openBarCount;
    LevelState &m_levelState;
    std::int16_t m_scratchLevel = 0;
    const std::string m_empty;

    std::vector<std::string> &m_ct;
    std::vector<std::string> &m_out;
    TranslationBuffers &m_buffers;
    int m_pos = 4;
    int m_depth = 0;
    int m_expDepth = 0;
    int m_rootDepth = 0;
    int m_fracDepth = 0;
    bool m_bar = false;
    int m_barLevel = 0;
    bool m_expOpen = false;
    bool m_fracOpen = false;
    bool m_rootOpen = false;
    bool m_fits = true;
    int m_outUsed = 0; // out cells from here on are empty
    // Every out cell set to "#" while it held something else: each "#" is among them.
    std::vector<int> m_fractionMarks;
};

void Translation::MarkToken(int p)
{
    const std::string &t = Tok(p); // marking writes out cells only, never ct
    const std::string &prev = Tok(p - 4);
    const std::string &prevprev = Tok(p >= 8 ? p - 8 : 0);
    const bool afterSignInExp = prevprev == "^" && prev == "-";
    const bool afterSignInRoot = prevprev == "~" && prev == "-";

    if (t == "^") {
        SetOut(m_pos, "^");
        m_pos += 4;
        m_expDepth = m_depth;
        m_expOpen = true;
    } else if (IsNumFraction(t)) {
        MarkNumberFraction(p);
    } else if (t == "-") {
        const bool sign = prev == "^" || prev == "~";
        CloseGroupsInGap(p, FracAtDepth() && !sign, RootAtDepth() && !sign, ExpAtDepth() && !sign,
                         m_bar);
        if (prev != "~" && !m_expOpen)
            Level(m_depth, m_barLevel) = static_cast<std::int16_t>(p);
    } else if (t == "+" || t == "=") {
        CloseGroupsInGap(p, FracAtDepth(), RootAtDepth(), ExpAtDepth(), m_bar);
        Level(m_depth, m_barLevel) = static_cast<std::int16_t>(p);
    } else if (t == "~") {
        bool rf = FracAtDepth(), rr = RootAtDepth(), re = ExpAtDepth();
        if (prev == "^" || prev == "/" || afterSignInExp)
            rf = rr = re = false;
        CloseGroupsInGap(p, rf, rr, re, m_bar);
        m_rootDepth = m_depth;
        m_rootOpen = true;
    } else if (t == "(") {
        MarkOpenParenthesis(p, prev, afterSignInExp || afterSignInRoot);
    } else if (t == ")") {
        CloseInsideParens();
        --m_depth;
        EmitToken(p);
    } else if (t == "P") {
        SetOut(m_pos, "`");
        m_pos += 4;
    } else if (t == "/") {
        MarkDivision(p, prev);
    } else if (IsNumericText(t)) {
        EmitToken(p);
    } else if (t == "*") {
        CloseGroupsInGap(p, FracAtDepth(), RootAtDepth(), ExpAtDepth(), m_bar);
        Level(m_depth, m_barLevel) = static_cast<std::int16_t>(p);
    } else if (t == "|") {
        MarkBar(p);
    } else if (t.empty()) {
    } else if (IsTrigLetter(t)) {
        MarkFunctionName(p, prev, afterSignInExp, afterSignInRoot);
    } else {
        EmitToken(p);
    }
}

// A number fraction ("3/4") is a fraction of its own unless a fraction or an exponent holds
// it; it stays open when a letter or a group follows it.
void Translation::MarkNumberFraction(int p)
{
    if (m_expOpen || m_fracOpen) {
        EmitToken(p);
        return;
    }
    SetOut(m_pos - 3, "#");
    EmitToken(p);
    const std::string &next = Tok(p + 4);
    if (next.empty() || IsOperator(next)) {
        SetOut(m_pos - 3, "#");
    } else {
        m_fracOpen = true;
        m_fracDepth = m_depth;
    }
}

// "(" closes the groups it ends (unless it follows a function name, a "/" or a sign that
// belongs to an exponent or radicand) and opens the next depth.
void Translation::MarkOpenParenthesis(int p, const std::string &prev, bool afterInnerSign)
{
    if (IsTrigLetter(prev) || prev == "/") {
        EmitToken(p);
    } else {
        const bool sign = prev == "^" || prev == "~";
        bool rf = FracAtDepth() && !sign;
        bool re = ExpAtDepth() && !sign;
        bool rr = RootAtDepth() && !sign;
        // After the sign of an exponent or a radicand nothing closes: a group opened before the
        // root encloses it and cannot end while the root is still open.
        if (afterInnerSign)
            rf = rr = re = false;
        CloseGroupsInGap(p, rf, rr, re, m_bar);
    }
    ++m_depth;
    Level(m_depth, m_barLevel) = static_cast<std::int16_t>(p);
}

// "/" opens a fraction at this depth whose numerator is the term so far.
void Translation::MarkDivision(int p, const std::string &prev)
{
    const bool sign = prev == "^" || prev == "~";
    CloseGroupsInGap(p, FracAtDepth() && !sign, RootAtDepth() && !sign, ExpAtDepth() && !sign,
                     m_bar);
    const int termStart = Level(m_depth, m_barLevel);
    if (!m_expOpen && !m_fracOpen) {
        // The new fraction belongs to this depth even when a number fraction is its numerator:
        // a depth left from an earlier fraction would keep it open past its own term.
        m_fracDepth = m_depth;
        if (IsNumFraction(prev)) {
            SetOut(termStart + 1, "#");
        } else {
            if (Out(termStart + 1) != "#" && Out(termStart + 2) != "#" && Out(termStart + 3) != "#")
                SetOut(termStart + 1, "#");
        }
        m_fracOpen = true;
    }
    AbsorbFractionMarks(termStart);
}

// The numerator absorbs number fractions and fractions closed inside it.
// Only the cells once set to "#" can hold one; those that no longer do are forgotten.
void Translation::AbsorbFractionMarks(int termStart)
{
    const int top = std::min(m_pos, kFormulaCells - 1);
    std::size_t kept = 0;
    for (int cell : m_fractionMarks) {
        if (m_out[cell] != "#")
            continue;
        if (cell >= termStart + 4 && cell <= top) {
            m_out[cell].clear();
            continue;
        }
        m_fractionMarks[kept++] = cell;
    }
    m_fractionMarks.resize(kept);
}

// "|" is an absolute-value bar: it opens a bar group, or closes the one open with the groups
// inside it.
void Translation::MarkBar(int p)
{
    const bool rf = FracAtDepth(), rr = RootAtDepth(), re = ExpAtDepth();
    if (!rf && !rr && !re) {
        EmitToken(p);
        m_bar = !m_bar;
    } else if (m_bar) {
        CloseGroupsToBar(p, rf, rr, re);
        m_bar = false;
    } else {
        CloseGroupsAtOperator(p, rf, rr, re);
        m_bar = true;
    }
    m_barLevel += m_bar ? 1 : -1;
    if (m_bar)
        Level(m_depth, m_barLevel) = static_cast<std::int16_t>(p);
}

// A function name closes the groups it ends, and a root open at this depth.
void Translation::MarkFunctionName(int p, const std::string &prev, bool afterSignInExp,
                                   bool afterSignInRoot)
{
    // A root open at this depth ends before a function name. It closes like any other
    // group, so an open bar or a group opened inside the root is respected.
    // A sign right after "~" is the radicand's own: the root stays open for the function.
    const bool rootEnds = RootAtDepth() && prev != "~" && !afterSignInRoot && !m_expOpen;
    const bool sign = prev == "^" || prev == "~";
    bool rf = FracAtDepth() && !sign;
    bool re = ExpAtDepth() && !sign;
    bool rr = RootAtDepth() && !sign;
    if (prev == "/" || afterSignInExp || afterSignInRoot)
        rf = rr = re = false;
    CloseGroupsInGap(p, rf, rr || rootEnds, re, m_bar);
}

// The script of the marked list: each cell's piece, then every ")(" made a product.
std::string Translation::WriteScript()
{
    const int last = std::min(m_pos + 20, kFormulaCells - 1);
    MatchParentheses(last);
    std::vector<char> &dropped = m_buffers.dropped;
    std::fill(dropped.begin(), dropped.begin() + last + 5, 0);

    ScriptWriter writer(m_buffers.raw, m_buffers.match, dropped);
    for (int i = 0; i <= last; ++i) {
        const std::string &c = m_out[i];
        if (c.empty())
            continue;
        writer.Cell(i, c, Out(i + 4));
    }
    return MultiplyAdjacentGroups(m_buffers.raw);
}

// The matching ")" of every "(" cell up to last, to drop only a truly doubled pair. Cells past
// last+4 are never read.
void Translation::MatchParentheses(int last)
{
    std::vector<int> &match = m_buffers.match;
    std::fill(match.begin(), match.begin() + last + 5, -1);
    std::vector<int> stack;
    for (int i = 0; i <= last; ++i) {
        if (m_out[i] == "(")
            stack.push_back(i);
        else if (m_out[i] == ")" && !stack.empty()) {
            match[stack.back()] = i;
            stack.pop_back();
        }
    }
}

void Translation::Run(LineTranslation &result)
{
    result.fits = true;
    result.endPos = 4;
    result.incomplete = result.expOpen = result.rootOpen = false;
    result.script.clear();
    int count = 0;
    for (std::size_t k = 1; k < m_tokens.size(); ++k) {
        if (m_tokens[k].empty())
            continue;
        ++count;
        if (count > kMaxTokens) {
            result.fits = false;
            break;
        }
        m_ct[4 * static_cast<std::size_t>(count)] = m_tokens[k];
        m_buffers.ctUsed = 4 * count + 1;
    }
    if (!result.fits) {
        result.marked.clear();
        result.usedCells = 0;
        return;
    }
    const int end = 4 * (count + 1);
    m_levelState[0][0] = 0;
    m_levelState[0][1] = 0;

    for (int p = 4; p <= end; p += 4)
        MarkToken(p);

    const std::string &lastToken = Out(m_pos - 4);
    bool incomplete = OneOf(lastToken, {"^", ".", ","}) || IsOperator(lastToken) ||
        (lastToken == "~" && m_rootOpen) || m_depth > 0;
    if (!incomplete)
        incomplete = m_openBarCount >= 1;
    result.incomplete = incomplete;
    result.rootOpen = m_rootOpen;
    result.expOpen = m_expOpen;
    CloseGroupsAtEnd();

    result.script = WriteScript();
    if (static_cast<int>(result.script.size()) > kFormulaCells)
        m_fits = false;
    result.fits = m_fits;
    m_out.resize(kFormulaCells);
    // The caller's old cells, emptied, become the next translation's working cells.
    result.marked.swap(m_out);
    EmptyCells(m_out, result.usedCells);
    result.usedCells = std::min(m_outUsed, kFormulaCells);
    result.endPos = m_pos;
}

std::vector<std::string> DisplayTokens(const FormulaTables &t, int line)
{
    std::vector<std::string> tokens(1);
    const CellLine &disp = t.FormulaDisp[line];
    const int last = std::min<int>(t.DispLen + 1, kFormulaCells - 1);
    for (int k = 1; k <= last; ++k)
        if (!disp[k].empty())
            tokens.push_back(disp[k]);
    return tokens;
}

} // namespace

std::string JoinDisplayCells(const std::vector<std::string> &marked)
{
    const std::size_t end = std::min<std::size_t>(marked.size(), kDisplayJoinCells);
    std::string text;
    text.reserve(2 * std::size_t{kDisplayJoinCells});
    for (std::size_t i = 0; i < end; ++i) {
        const std::string &cell = marked[i];
        // Nearly every cell holds one character or none; appending a whole text costs more.
        if (cell.size() == 1)
            text.push_back(cell[0]);
        else if (!cell.empty())
            text += cell;
    }
    return text;
}

std::string DisplayTextOf(const std::vector<std::string> &marked, std::string joined)
{
    bool tokensCut = false;
    for (std::size_t i = kDisplayJoinCells; i < marked.size() && !tokensCut; ++i)
        tokensCut = !marked[i].empty();
    return ShownDisplayText(std::move(joined), tokensCut);
}

std::string DisplayTextOf(const std::vector<std::string> &marked)
{
    return DisplayTextOf(marked, JoinDisplayCells(marked));
}

void TranslateTokens(const std::vector<std::string> &tokens, int openBarCount,
                     LevelState &levelState, LineTranslation &result, TranslationBuffers &buffers)
{
    Translation tr(tokens, openBarCount, levelState, buffers);
    tr.Run(result);
}

LineTranslation TranslateTokens(const std::vector<std::string> &tokens, int openBarCount,
                                LevelState &levelState)
{
    LineTranslation result;
    TranslationBuffers buffers;
    TranslateTokens(tokens, openBarCount, levelState, result, buffers);
    return result;
}

bool TranslateToEval(FormulaTables &t, EngineObserver &observer)
{
    const int line = t.CurrentFunction;
    if (line < 0 || line >= kFormulaLines)
        return true;
    const LineTranslation tr =
        TranslateTokens(DisplayTokens(t, line), t.Edit[line].OpenBarCount, t.ConvLevelState);
    KeepTranslation(t, tr, observer);
    return true;
}

void KeepTranslation(FormulaTables &t, const LineTranslation &tr, EngineObserver &observer)
{
    KeepTranslation(t, tr, observer, JoinDisplayCells(tr.marked), true);
}

namespace {

void KeepLineFlags(FormulaTables &t, int line, const LineTranslation &tr)
{
    t.FracOpen[line] = t.RootOpen[line] = t.ExpOpen[line] = false;
    // A line too long for the tables (only reachable by bypassing the key handler) is kept
    // as far as it fits and marked incomplete, so it is never evaluated.
    t.FormulaIncomplete[line] = tr.incomplete || !tr.fits;
}

void KeepLineEnd(FormulaTables &t, int line, const LineTranslation &tr)
{
    t.Edit[line].RootTyped = tr.rootOpen;
    t.Edit[line].ExpTyped = tr.expOpen;
}

} // namespace

void KeepTranslationState(FormulaTables &t, const LineTranslation &tr)
{
    const int line = t.CurrentFunction;
    if (line < 0 || line >= kFormulaLines)
        return;
    KeepLineFlags(t, line, tr);
    KeepLineEnd(t, line, tr);
    t.DispLen = static_cast<std::int16_t>(tr.endPos);
}

void KeepTranslation(FormulaTables &t, const LineTranslation &tr, EngineObserver &observer,
                     const std::string &joinedDisplay, bool storeMarked)
{
    const int line = t.CurrentFunction;
    if (line < 0 || line >= kFormulaLines)
        return;
    KeepLineFlags(t, line, tr);
    observer.SetGraphCommandsEnabled(CanGraph(t));
    KeepLineEnd(t, line, tr);

    if (storeMarked) {
        CellLine &disp = t.FormulaDisp[line];
        const std::size_t n = std::min(tr.marked.size(), disp.size());
        for (std::size_t i = 0; i < n; ++i)
            if (disp[i] != tr.marked[i])
                disp[i] = tr.marked[i];
        for (std::size_t i = n; i < disp.size(); ++i)
            if (!disp[i].empty())
                disp[i].clear();
    }
    str2char_expr(t, tr.script, line);

    // The two mirrors are what char2str_disp and char2str_expr would read back from the cells
    // just written: the marked cells 0..1000 joined, and the script as far as its cells hold it.
    const std::size_t exprChars = std::min<std::size_t>(tr.script.size(), kFormulaCells);
    observer.SetHiddenMirrors(joinedDisplay, tr.script.substr(0, exprChars));
    t.DispLen = static_cast<std::int16_t>(tr.endPos);
}

std::string FormatFormula(FormulaTables &t, EngineObserver &observer)
{
    for (int i = 0; i < 21; ++i)
        if (TranslateToEval(t, observer))
            break;
    const int line = t.CurrentFunction;
    if (line < 0 || line >= kFormulaLines)
        return std::string();
    return DisplayTextOf(t.FormulaDisp[line]);
}

bool CanGraph(const FormulaTables &t)
{
    for (int i = 0; i < kCompletenessLines; ++i)
        if (t.FormulaIncomplete[i])
            return false;
    if (t.LastFunction < 0)
        return false;
    const int last = std::min<int>(t.LastFunction, kFormulaLines - 1);
    for (int i = 0; i <= last; ++i)
        if (t.FormulaLen[i] > 0)
            return true;
    return false;
}

} // namespace linoveta
