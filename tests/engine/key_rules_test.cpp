// Which symbols a line accepts where: the grammar of the formula editor.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/formula_engine.h"
#include "engine/key_handler.h"

namespace linoveta {
namespace {

// One table row: the keys in before are pressed in order and each must be accepted, then key is
// pressed and its acceptance compared with accepted.
struct RuleCase {
    const char *before; // typed first, all accepted
    char key;           // then this key
    bool accepted;
};

class KeyRules : public ::testing::TestWithParam<RuleCase>
{
protected:
    // Start must run before any press: KeyRulesMask.AMaskBelowOneAcceptsNothing shows that an
    // engine which was not started rejects even a digit.
    KeyRules() : m_engine(std::make_unique<FormulaEngine>()) { m_engine->Start(); }
    // Presses one key the way the editor's command for a trig function would. AllowTrigLetters is
    // true only for 'S', 'C' and 'T' and is reset right after, so no later key inherits it.
    void Press(char c)
    {
        FormulaTables &t = m_engine->tables;
        const bool trig = c == 'S' || c == 'C' || c == 'T';
        t.AllowTrigLetters = trig;
        // The cast goes through unsigned char so that a char above 127 arrives as 128 to 255
        // rather than as a negative code.
        Paper_KeyPress(t, m_engine->keys, 0,
                       static_cast<std::int16_t>(static_cast<unsigned char>(c)));
        t.AllowTrigLetters = false;
    }
    std::unique_ptr<FormulaEngine> m_engine;
};

// Types the prefix, then judges the final key against whatever the line ends with after that
// prefix.
TEST_P(KeyRules, JudgesKeyAgainstLineEnd)
{
    const RuleCase &c = GetParam();
    FormulaTables &t = m_engine->tables;
    for (const char *k = c.before; *k; ++k) {
        Press(*k);
        // ASSERT stops the case at the first rejected prefix key, because the final key would
        // otherwise be judged against a different line than the row describes.
        ASSERT_TRUE(t.KeyAccepted) << "prefix key '" << *k << "' of \"" << c.before << "\"";
    }
    Press(c.key);
    EXPECT_EQ(t.KeyAccepted, c.accepted) << "\"" << c.before << "\" then '" << c.key << "'";
    // A rejected key must leave the line unchanged. For example, "x" then 'P' is rejected, so the
    // expected text is just "x"; "2" then 'x' is accepted and gives "2x".
    const std::string expected = std::string(c.before) + (c.accepted ? std::string(1, c.key) : "");
    EXPECT_EQ(char2str_sym(t, 0), expected);
}

// On an empty line, operands, '.', a leading '-', '(', '~' and '|' are accepted. '+', '*', '/',
// ')' and '^' have nothing to act on.
INSTANTIATE_TEST_SUITE_P(EmptyLine, KeyRules,
                         ::testing::Values(RuleCase{"", '7', true}, RuleCase{"", '.', true},
                                           RuleCase{"", '-', true}, RuleCase{"", '(', true},
                                           RuleCase{"", '~', true}, RuleCase{"", '|', true},
                                           RuleCase{"", 'x', true}, RuleCase{"", 'P', true},
                                           RuleCase{"", 'S', true}, RuleCase{"", '+', false},
                                           RuleCase{"", '*', false}, RuleCase{"", '/', false},
                                           RuleCase{"", ')', false}, RuleCase{"", '^', false}));

// These keys are refused whatever precedes them, including '=', ',', space, carriage return and
// the lowercase letters other than x.
INSTANTIATE_TEST_SUITE_P(Mask, KeyRules,
                         ::testing::Values(RuleCase{"2", '=', false}, RuleCase{"2", ',', false},
                                           RuleCase{"2", ':', false}, RuleCase{"2", '%', false},
                                           RuleCase{"2", '?', false}, RuleCase{"2", ' ', false},
                                           RuleCase{"", 's', false}, RuleCase{"", 'c', false},
                                           RuleCase{"", 't', false}, RuleCase{"", 'p', false},
                                           RuleCase{"", 'y', false}, RuleCase{"2", '\r', false}));

// A letter may follow a number, an operator or '^'. It is refused after ')', after a trailing '.',
// or after another x. A digit is refused after a letter or a closed group.
INSTANTIATE_TEST_SUITE_P(Letters, KeyRules,
                         ::testing::Values(RuleCase{"2", 'x', true}, RuleCase{"x+", 'x', true},
                                           RuleCase{"x", 'S', true}, RuleCase{"P", 'x', true},
                                           RuleCase{"x", 'P', false}, RuleCase{"2P", 'P', false},
                                           RuleCase{"(x)", 'x', false}, RuleCase{"2.", 'x', false},
                                           RuleCase{"x^", 'x', true}, RuleCase{"x", 'x', false},
                                           RuleCase{"x", '2', false}, RuleCase{"(2)", '3', false},
                                           RuleCase{"|x|", '2', false},
                                           RuleCase{"|x|", 'P', true}));

// '(' is refused right after another '(' or after '^(', but is accepted once an operator follows.
// ')' closes only a group that has content not ending in an operator, and only when no bar opened
// inside it is still open.
INSTANTIATE_TEST_SUITE_P(Parentheses, KeyRules,
                         ::testing::Values(RuleCase{"((", '(', false}, RuleCase{"((x+", '(', true},
                                           RuleCase{"((x+(", '(', false}, RuleCase{"(x", ')', true},
                                           RuleCase{"(", ')', false}, RuleCase{"(x+", ')', false},
                                           RuleCase{"x", ')', false}, RuleCase{"(x)", '(', false},
                                           RuleCase{"x^(", '(', false}, RuleCase{"2.", '(', false},
                                           RuleCase{"(|x", ')', false}, RuleCase{"|(x", ')', true},
                                           RuleCase{"(", '-', true}, RuleCase{"(", '+', false}));

// An exponent cannot be raised again ("x^2" then '^' is refused), but a new term after '+' may
// take its own '^'. After '^', only a sign '-' or an operand may follow.
INSTANTIATE_TEST_SUITE_P(Exponents, KeyRules,
                         ::testing::Values(RuleCase{"x^2", '^', false},
                                           RuleCase{"x^(2)", '^', false},
                                           RuleCase{"x^2+", 'x', true},
                                           RuleCase{"x^2+x", '^', true}, RuleCase{"x^", '-', true},
                                           RuleCase{"x^", '+', false}, RuleCase{"x^", '*', false},
                                           RuleCase{"x^", '/', false}, RuleCase{"x^", ')', false},
                                           RuleCase{"x^", '.', true}, RuleCase{"2^|x", '|', true},
                                           RuleCase{"|x|", '^', true}, RuleCase{"|x|+", '^', false},
                                           RuleCase{"x^-", '2', true}));

// A point is allowed once per number: "3.5" then '.' is refused, while "3.5+" then '.' starts a
// new number and is accepted.
INSTANTIATE_TEST_SUITE_P(
    RootsAndPoints, KeyRules,
    ::testing::Values(RuleCase{"~2", '~', false}, RuleCase{"~2+", '~', true},
                      RuleCase{"~", '-', true}, RuleCase{"~", '+', false},
                      RuleCase{"(x)", '~', false}, RuleCase{"2.", '~', false},
                      RuleCase{"x^", '~', true}, RuleCase{"3.", '.', false},
                      RuleCase{"3.5+", '.', true}, RuleCase{"3.5", '.', false},
                      RuleCase{"~", '.', true}, RuleCase{"x", '.', false},
                      RuleCase{"3.", '+', false}, RuleCase{"~", '/', false},
                      // An empty root can never be evaluated: it is not closed.
                      RuleCase{"(~", ')', false}, RuleCase{"|~", '|', false},
                      RuleCase{"(~2", ')', true}, RuleCase{"|~2", '|', true}));

// '|' closes an open bar only when its content is complete: "|x" then '|' is accepted, while "|x+"
// and "|(x" are refused. A second bar right after a closed one is refused.
INSTANTIATE_TEST_SUITE_P(Bars, KeyRules,
                         ::testing::Values(RuleCase{"|x", '|', true}, RuleCase{"|x+", '|', false},
                                           RuleCase{"|(x", '|', false}, RuleCase{"|(x)", '|', true},
                                           RuleCase{"|", '|', false}, RuleCase{"|", '*', false},
                                           RuleCase{"|", '-', true}, RuleCase{"|x|", '|', false},
                                           RuleCase{"(x)", '|', false}, RuleCase{"2.", '|', false},
                                           RuleCase{"2", '|', true}, RuleCase{"|x|+", '|', true},
                                           RuleCase{"|", '/', false}, RuleCase{"|x|", '/', true}));

// 'X' is accepted and stored as "x". The later 'S' goes through Paper_KeyPress directly, without
// AllowTrigLetters, so it is refused and the line stays "x+".
TEST(KeyRulesLetters, CapitalXIsStoredAsSmallAndFunctionsNeedTheCommand)
{
    auto engine = std::make_unique<FormulaEngine>();
    engine->Start();
    FormulaTables &t = engine->tables;
    Paper_KeyPress(t, engine->keys, 0, 'X');
    EXPECT_TRUE(t.KeyAccepted);
    EXPECT_EQ(char2str_sym(t, 0), "x");
    Paper_KeyPress(t, engine->keys, 0, '+');
    Paper_KeyPress(t, engine->keys, 0, 'S'); // typed without the sin command
    EXPECT_FALSE(t.KeyAccepted);
    EXPECT_EQ(char2str_sym(t, 0), "x+");
}

TEST(KeyRulesMask, AMaskBelowOneAcceptsNothing)
{
    auto engine = std::make_unique<FormulaEngine>();
    FormulaTables &t = engine->tables; // KeyMask 0: not started
    // No Start was called before this press, so the digit is refused and the line stays empty.
    Paper_KeyPress(t, engine->keys, 0, '2');
    EXPECT_FALSE(t.KeyAccepted);
    EXPECT_EQ(char2str_sym(t, 0), "");
}

} // namespace
} // namespace linoveta
