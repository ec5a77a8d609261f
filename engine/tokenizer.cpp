// Glues digits into number tokens and "/" between plain numbers into number fractions.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/key_handler.h"
#include "engine/line_translation.h"

namespace linoveta {

// Returns the tokens of sym's cells 0..len at indices 1 and up; index 0 always holds the empty
// string.
std::vector<std::string> TokenizeSymbols(const CellLine &sym, int len)
{
    std::vector<std::string> tok;
    TokenizeSymbols(sym, len, tok);
    return tok;
}

// Reads cells 0..len, with len capped at kMaxSymbols and cells past sym read as empty; a negative
// len leaves only the empty tok[0]. Digits and "." extend an open number, and a "/" between plain
// digits is glued into it, so cells "3","/","4" give tok {"", "3/4"}.
void TokenizeSymbols(const CellLine &sym, int len, std::vector<std::string> &tok)
{
    tok.resize(1); // token k in tok[k]; tok[0] stays empty
    tok[0].clear();
    if (len < 0)
        return;
    len = std::min(len, kMaxSymbols);
    bool inNumber = false;
    // Only a symbol outside numbers, "/" and "^" clears afterCaret, so in "2^3/4" the "/" stays
    // its own token.
    bool afterCaret = false;
    const std::string empty;
    const int cells = static_cast<int>(sym.size());
    auto cell = [&](int i) -> const std::string & {
        return (i >= 0 && i < cells) ? sym[i] : empty;
    };
    for (int i = 0; i <= len; ++i) {
        const std::string &cur = cell(i);
        // A symbol is one character; any other cell matches none of the ones tested here.
        const char c = cur.size() == 1 ? cur[0] : '\0';
        const int k = static_cast<int>(tok.size()) - 1;
        if ((c >= '0' && c <= '9') || c == '.') {
            if (inNumber) {
                tok[k].push_back(c);
            } else {
                tok.push_back(cur);
                inNumber = true;
            }
        } else if (c == '^') {
            tok.push_back(cur);
            afterCaret = true;
            inNumber = false;
        } else if (cur.empty()) {
        } else if (c == '/') {
            const std::string &next = cell(i + 1);
            const std::string &prev = cell(i - 1);
            // A "/" after ")", before "(", after a caret, outside a number or after a token
            // IsNumFraction accepts stays a separate token.
            if (next == "(" || prev == ")" || afterCaret || !inNumber || IsNumFraction(tok[k])) {
                tok.push_back(cur);
                inNumber = false;
            } else if (IsLetter(next)) {
                tok.push_back(cur);
            } else if (tok[std::max(k - 2, 0)] == "^" || !IsDigit(next)) {
                tok.push_back(cur);
                inNumber = false;
            } else {
                // The glued "/" keeps inNumber set, so the following digits join the same token.
                tok[k] += cur;
            }
        } else {
            tok.push_back(cur);
            inNumber = false;
            afterCaret = false;
        }
    }
}

bool TokenizeFormula(FormulaTables &t)
{
    const int line = t.CurrentFunction;
    if (line < 0 || line >= kFormulaLines)
        return false;
    // Returns false without storing anything when the line or its FormulaLen is out of range.
    const int len = t.FormulaLen[line];
    if (len < 0 || len > kMaxSymbols)
        return false;
    StoreTokens(t, TokenizeSymbols(t.FormulaSym[line], len));
    return true;
}

void StoreTokens(FormulaTables &t, const std::vector<std::string> &tokens)
{
    const int line = t.CurrentFunction;
    if (line < 0 || line >= kFormulaLines)
        return;
    CellLine &disp = t.FormulaDisp[line];
    // Every cell is emptied first, so no token of a longer earlier line remains.
    for (auto &c : disp)
        c.clear();
    for (std::size_t p = 0; p < tokens.size() && p < disp.size(); ++p)
        disp[p] = tokens[p];
    // DispLen is the index of the last token, since tokens[0] is the empty placeholder.
    t.DispLen = static_cast<std::int16_t>(tokens.size() - 1);
}

} // namespace linoveta
