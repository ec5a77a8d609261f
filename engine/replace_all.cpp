/*
 * Copies the text between matches and each replacement into a second string, allocated only at the
 * first match, then swaps it into `s`.
 */
#include "engine/replace_all.h"

namespace linoveta {

void ReplaceAll(std::string &s, std::string_view from, std::string_view to)
{
    std::string out;
    std::size_t pos = 0;
    bool changed = false;
    while (true) {
        const std::size_t hit = s.find(from, pos);
        if (hit == std::string::npos)
            break;
        if (!changed) {
            // A quarter extra room for replacements longer than `from`; with no match nothing is
            // allocated and `s` stays as it was.
            out.reserve(s.size() + s.size() / 4);
            changed = true;
        }
        out.append(s, pos, hit - pos);
        out.append(to);
        pos = hit + from.size();
    }
    if (!changed)
        return;
    // The text after the last match.
    out.append(s, pos, std::string::npos);
    s.swap(out);
}

} // namespace linoveta
