#include "engine/script/expression.h"
#include "engine/script/vector_state.h"
#include "engine/number_text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace linoveta::script {

enum class Expression::Op : std::uint8_t {
    PushC, // push k
    PushX, // push x
    Add,
    Sub,
    Mul,
    Div,
    Pow,
    Neg,
    Abs,
    Sin,
    Cos,
    Tan,
    SinX, // push sin(x), and the same for cos and tan: the commonest operands of a formula
    CosX,
    TanX,
    Square, // t ^ 2, k = 2
    Cube,   // t ^ 3, k = 3
    Sqrt,   // t ^ .5, k = .5
    AddC,   // t + k (also t - k as t + -k, which is the same in binary arithmetic)
    MulC,   // t * k
    DivC,   // t / k, k neither 0 nor infinite
    PowC,   // t ^ k
    RSubC,  // k - t
    RDivC,  // k / t
    RPowC,  // k ^ t
};

namespace {

using Op = Expression::Op;
using Instr = Expression::Instr;

bool Finite(double v) { return std::fabs(v) <= std::numeric_limits<double>::max(); }

Error NonFiniteError(double v) { return std::isnan(v) ? Error::Invalid : Error::Overflow; }

// Squares, cubes and square roots computed fast and still exactly as std::pow computes them.
// The value is found with its exact error (products split without FMA, as -ffp-contract=off
// keeps them), so it is the correctly rounded power p. The C library states pow's error as
// 0.511 ULP plus |ln p| * 1.5 * 2^-15 ULP (0.54 ULP at the ends of the range); for p between
// 1E-190 and 1E+190 that is under 0.5311 ULP (under 0.5151 ULP between 2^-128 and 2^128), so
// pow rounds to the same double unless the true power lies within 1/32 ULP (1/64 ULP) of a
// midpoint between two doubles. There, and for powers beyond those bounds, pow itself is asked;
// k is the exponent, read from the code so that no compiler folds pow(t, 2) to t*t.
namespace exact_power {

// How far a power computed here is known to be pow's result.
enum class Certainty : std::uint8_t {
    Exact,     // it is pow's result
    Neighbour, // pow gives it or one of its two neighbouring doubles: pow is faithful
    Unknown,   // only pow can tell (a tiny, huge or non-finite operand)
};

struct Power {
    double v;
    Certainty certainty;
};

// a * b == hi + lo exactly, for |a|, |b| far from the ends of the range.
inline void TwoProduct(double a, double b, double &hi, double &lo)
{
    constexpr double kSplitter = 134217729.0; // 2^27 + 1
    const double ca = kSplitter * a, cb = kSplitter * b;
    const double ah = ca - (ca - a), al = a - ah;
    const double bh = cb - (cb - b), bl = b - bh;
    hi = a * b;
    lo = ((ah * bh - hi) + ah * bl + al * bh) + al * bl;
}

// Whether v, whose true value is v + error, is safely pow's result: error is further from half
// a ULP than pow's error exceeds half a ULP. That excess is under 1/64 ULP for powers between
// 2^-128 and 2^128 (|ln p| < 89) and under 1/32 ULP up to 1E+190. A power of two (with its
// closer neighbour below) and a subnormal are left to pow.
inline bool SafelyRounded(double v, double error)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const std::uint64_t exponent = bits & 0x7FF0000000000000u;
    if (exponent == 0 || exponent == 0x7FF0000000000000u || (bits & 0x000FFFFFFFFFFFFFu) == 0)
        return false;
    double scale; // 2^e for v = m * 2^e, 1 <= m < 2
    std::memcpy(&scale, &exponent, sizeof scale);
    constexpr std::uint64_t kNear = std::uint64_t{1023 - 128} << 52; // 2^-128
    constexpr std::uint64_t kFar = std::uint64_t{1023 + 128} << 52;  // 2^128
    const double margin = exponent > kNear && exponent < kFar ? 1.0 / 64 : 1.0 / 32;
    return std::fabs(error) < scale * (0x1p-52 * (0.5 - margin));
}

// The correctly rounded v of a power with its error: pow's result when safely rounded, else one
// of v's neighbours at most, since the true power lies within half a step of v.
inline Power Rounded(double v, double error)
{
    return {v, SafelyRounded(v, error) ? Certainty::Exact : Certainty::Neighbour};
}

inline Power SquareOf(double a)
{
    if (!(std::fabs(a) > 1e-95 && std::fabs(a) < 1e95))
        return {0, Certainty::Unknown};
    double hi, lo;
    TwoProduct(a, a, hi, lo);
    return Rounded(hi, lo);
}

inline Power CubeOf(double a)
{
    if (!(std::fabs(a) > 1e-63 && std::fabs(a) < 1e63))
        return {0, Certainty::Unknown};
    double h1, l1, h2, l2;
    TwoProduct(a, a, h1, l1);
    TwoProduct(h1, a, h2, l2);
    // a^3 = h2 + l2 + l1 * a; the last two are below h2's ULP, their rounding far below.
    const double low = l2 + l1 * a;
    const double v = h2 + low;
    return Rounded(v, (h2 - v) + low);
}

// A negative operand has no root: NaN, as pow gives, without libm's error path (setting
// errno), and the evaluation's final check makes it the same error. NaN goes to pow.
inline Power RootOf(double a)
{
    if (a < 0)
        return {std::numeric_limits<double>::quiet_NaN(), Certainty::Exact};
    if (!(a > 1e-280 && a < 1e280))
        return {0, Certainty::Unknown};
    const double v = std::sqrt(a);
    double hi, lo;
    TwoProduct(v, v, hi, lo);
    // sqrt(a) - v = (a - v*v) / (sqrt(a) + v); a - hi is exact, hi being so close to a.
    return Rounded(v, ((a - hi) - lo) / (2 * v));
}

// pow(a, k) for the power p of a computed above.
inline double Value(Power p, double a, double k)
{
    return p.certainty == Certainty::Exact ? p.v : std::pow(a, k);
}

inline double Square(double a, double k) { return Value(SquareOf(a), a, k); }
// Inlined into the lanes' loop: an out-of-line call per lane made rational formulas, where cubes
// are common, measurably slower.
[[gnu::always_inline]] inline double Cube(double a, double k) { return Value(CubeOf(a), a, k); }
inline double Root(double a, double k) { return Value(RootOf(a), a, k); }

// NumberTextValue(pow(a, k)) for a power known as p but not for certain: out of line, since
// it is rarely needed. Doubles are 5 to 50 times finer than 15 digits, so where the power and
// its two neighbours round alike, pow's last bit cannot matter and pow need not be asked.
[[gnu::noinline]] double RoundedUncertainPower(Power p, double a, double k)
{
    if (p.certainty == Certainty::Neighbour) {
        // v is a finite normal double, not the largest: the neighbours are the bits either side.
        const auto bits = std::bit_cast<std::uint64_t>(p.v);
        const double rounded = NumberTextValue(p.v);
        if (NumberTextValue(std::bit_cast<double>(bits - 1)) == rounded &&
            NumberTextValue(std::bit_cast<double>(bits + 1)) == rounded)
            return rounded;
    }
    return NumberTextValue(std::pow(a, k));
}

// NumberTextValue(pow(a, k)) for the power p of a computed above.
inline double RoundedValue(Power p, double a, double k)
{
    return p.certainty == Certainty::Exact ? NumberTextValue(p.v) : RoundedUncertainPower(p, a, k);
}

} // namespace exact_power

// The one definition of "/" and "^": used by the evaluation and by constant folding, so a
// folded constant is exactly what the evaluation would have computed.
inline Error Divide(double a, double b, double &r)
{
    if (b == 0)
        return Error::DivisionByZero;
    if (!Finite(b))
        return NonFiniteError(b);
    r = a / b;
    return Error::None;
}

inline Error Power(double a, double b, double &r)
{
    if (!Finite(a))
        return NonFiniteError(a);
    if (!Finite(b))
        return NonFiniteError(b);
    if (a == 0 && b < 0)
        return Error::DivisionByZero;
    r = std::pow(a, b);
    return Error::None;
}

// Operators as they wait on the compiler's operator stack.
enum class Pending : std::uint8_t { Paren, Sin, Cos, Tan, Abs, Neg, Add, Sub, Mul, Div, Pow };

int Precedence(Pending p)
{
    switch (p) {
    case Pending::Add:
    case Pending::Sub: return 1;
    case Pending::Mul:
    case Pending::Div: return 2;
    case Pending::Neg: return 3;
    case Pending::Pow: return 4;
    default: return 0; // parentheses and function calls are barriers
    }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool NameIs(std::string_view name, std::string_view lower)
{
    if (name.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (Lower(name[i]) != lower[i])
            return false;
    return true;
}

// For a number text of digits, an optional "." and an optional exponent whose value is not
// zero: the power of ten just above its first significant digit (1 for "5", 0 for "0.5", -2
// for "0.005", 3 for "5E2"). Saturates far beyond the range of a double.
long DecimalMagnitude(std::string_view number)
{
    constexpr long kFar = 1000000;
    std::size_t i = 0;
    long magnitude = 0;
    bool significant = false;
    for (; i < number.size() && IsDigit(number[i]); ++i) {
        significant = significant || number[i] != '0';
        if (significant && magnitude < kFar)
            ++magnitude;
    }
    if (i < number.size() && number[i] == '.') {
        for (++i; i < number.size() && IsDigit(number[i]); ++i) {
            if (significant)
                continue;
            if (number[i] != '0')
                significant = true;
            else if (magnitude > -kFar)
                --magnitude;
        }
    }
    long exponent = 0;
    bool negative = false;
    if (i < number.size() && (number[i] == 'E' || number[i] == 'e')) {
        ++i;
        if (i < number.size() && (number[i] == '+' || number[i] == '-'))
            negative = number[i++] == '-';
        for (; i < number.size() && IsDigit(number[i]); ++i)
            if (exponent < kFar)
                exponent = exponent * 10 + (number[i] - '0');
    }
    return magnitude + (negative ? -exponent : exponent);
}

// Emits postfix code, folding constants and fusing a constant operand into its operation.
class Emitter
{
public:
    explicit Emitter(std::vector<Instr> &code) : m_code(code) {}

    void Push(Op op, double k = 0)
    {
        m_starts.push_back(m_code.size());
        m_code.push_back({op, k});
    }

    void Unary(Pending p)
    {
        Op op;
        switch (p) {
        case Pending::Neg: op = Op::Neg; break;
        case Pending::Abs: op = Op::Abs; break;
        case Pending::Sin: op = Op::Sin; break;
        case Pending::Cos: op = Op::Cos; break;
        default: op = Op::Tan; break;
        }
        Instr &last = m_code.back();
        if (last.op == Op::PushX && (op == Op::Sin || op == Op::Cos || op == Op::Tan)) {
            last.op = op == Op::Sin ? Op::SinX : op == Op::Cos ? Op::CosX : Op::TanX;
            return;
        }
        if (last.op == Op::PushC) {
            // Functions of a finite constant are finite; folding changes nothing.
            switch (op) {
            case Op::Neg: last.k = -last.k; break;
            case Op::Abs: last.k = std::fabs(last.k); break;
            case Op::Sin: last.k = std::sin(last.k); break;
            case Op::Cos: last.k = std::cos(last.k); break;
            default: last.k = std::tan(last.k); break;
            }
            return;
        }
        m_code.push_back({op, 0});
    }

    void Binary(Pending p)
    {
        const std::size_t right = m_starts.back();
        m_starts.pop_back();
        const std::size_t left = m_starts.back();
        const bool rightConst = right + 1 == m_code.size() && m_code[right].op == Op::PushC;
        const bool leftConst = left + 1 == right && m_code[left].op == Op::PushC;

        if (rightConst && leftConst) {
            double r = 0;
            if (Fold(p, m_code[left].k, m_code[right].k, r)) {
                m_code.pop_back();
                m_code.back().k = r;
                return;
            }
        }
        if (rightConst) {
            const double k = m_code[right].k;
            m_code.pop_back();
            switch (p) {
            case Pending::Add: m_code.push_back({Op::AddC, k}); return;
            case Pending::Sub: m_code.push_back({Op::AddC, -k}); return;
            case Pending::Mul: m_code.push_back({Op::MulC, k}); return;
            case Pending::Div:
                if (k != 0) {
                    m_code.push_back({Op::DivC, k});
                    return;
                }
                m_code.push_back({Op::PushC, k});
                m_code.push_back({Op::Div, 0});
                return;
            default:
                // Small whole powers and the square root by their fast forms, which give
                // exactly what pow gives (exact_power above).
                if (k == 2)
                    m_code.push_back({Op::Square, k});
                else if (k == 3)
                    m_code.push_back({Op::Cube, k});
                else if (k == 0.5)
                    m_code.push_back({Op::Sqrt, k});
                else
                    m_code.push_back({Op::PowC, k});
                return;
            }
        }
        if (leftConst) {
            const double k = m_code[left].k;
            m_code.erase(m_code.begin() + static_cast<std::ptrdiff_t>(left));
            switch (p) {
            case Pending::Add: m_code.push_back({Op::AddC, k}); return;
            case Pending::Sub: m_code.push_back({Op::RSubC, k}); return;
            case Pending::Mul: m_code.push_back({Op::MulC, k}); return;
            case Pending::Div: m_code.push_back({Op::RDivC, k}); return;
            default: m_code.push_back({Op::RPowC, k}); return;
            }
        }
        switch (p) {
        case Pending::Add: m_code.push_back({Op::Add, 0}); return;
        case Pending::Sub: m_code.push_back({Op::Sub, 0}); return;
        case Pending::Mul: m_code.push_back({Op::Mul, 0}); return;
        case Pending::Div: m_code.push_back({Op::Div, 0}); return;
        default: m_code.push_back({Op::Pow, 0}); return;
        }
    }

    void Apply(Pending p)
    {
        if (Precedence(p) >= 1 && p != Pending::Neg)
            Binary(p);
        else
            Unary(p);
    }

private:
    // Only error-free finite results are folded; an error stays in the code and is reported
    // by every evaluation.
    static bool Fold(Pending p, double a, double b, double &r)
    {
        switch (p) {
        case Pending::Add: r = a + b; break;
        case Pending::Sub: r = a - b; break;
        case Pending::Mul: r = a * b; break;
        case Pending::Div:
            if (Divide(a, b, r) != Error::None)
                return false;
            break;
        default:
            if (Power(a, b, r) != Error::None)
                return false;
            break;
        }
        return Finite(r);
    }

    std::vector<Instr> &m_code;
    std::vector<std::size_t> m_starts; // where the code of each pending operand begins
};

// Programs up to this depth evaluate on a stack in the caller's frame.
constexpr std::size_t kLocalStack = 64;

int StackEffect(Op op)
{
    switch (op) {
    case Op::PushC:
    case Op::PushX:
    case Op::SinX:
    case Op::CosX:
    case Op::TanX: return 1;
    case Op::Add:
    case Op::Sub:
    case Op::Mul:
    case Op::Div:
    case Op::Pow: return -1;
    default: return 0;
    }
}

// The deepest level the program's stack reaches.
std::size_t StackNeeded(const std::vector<Instr> &code)
{
    int level = 0;
    std::size_t deepest = 0;
    for (const Instr &in : code) {
        level += StackEffect(in.op);
        deepest = std::max(deepest, static_cast<std::size_t>(level));
    }
    return deepest;
}

// Reads the text once from left to right by operator precedence, handing each operand and each
// finished operation to the emitter. Every step returns Error::None or the error that ends the
// compilation.
class Parser
{
public:
    Parser(std::string_view text, std::vector<Instr> &code) : m_text(text), m_emit(code) {}

    // Compiles the whole text; `blank` tells that it held no token at all.
    Error Run(bool &blank)
    {
        bool anyToken = false;
        while (true) {
            SkipBlanks();
            if (m_at >= m_text.size())
                break;
            anyToken = true;
            const Error e = m_expectOperand ? ReadOperand() : ReadOperator();
            if (e != Error::None)
                return e;
        }
        blank = !anyToken;
        return blank ? Error::None : Finish();
    }

private:
    void SkipBlanks()
    {
        while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\t'))
            ++m_at;
    }

    // A number, x, a function with its "(", a "(" or a unary sign.
    Error ReadOperand()
    {
        const char c = m_text[m_at];
        if (IsDigit(c) || c == '.')
            return ReadNumber();
        if (IsAlpha(c))
            return ReadName();
        if (c == '(') {
            ++m_at;
            return Open(Pending::Paren);
        }
        if (c == '-') {
            ++m_at;
            m_ops.push_back(Pending::Neg);
            return Error::None;
        }
        if (c == '+') {
            ++m_at; // unary plus changes nothing
            return Error::None;
        }
        return Error::Syntax;
    }

    // The end of a number literal: digits with at most one "." and an optional exponent.
    std::size_t NumberEnd(std::size_t i, bool &wellFormed) const
    {
        const std::size_t n = m_text.size();
        bool digits = false;
        for (; i < n && IsDigit(m_text[i]); ++i)
            digits = true;
        if (i < n && m_text[i] == '.')
            for (++i; i < n && IsDigit(m_text[i]); ++i)
                digits = true;
        wellFormed = digits;
        if (!digits || i >= n || (m_text[i] != 'E' && m_text[i] != 'e'))
            return i;
        ++i;
        if (i < n && (m_text[i] == '+' || m_text[i] == '-'))
            ++i;
        wellFormed = i < n && IsDigit(m_text[i]);
        while (i < n && IsDigit(m_text[i]))
            ++i;
        return i;
    }

    // A number literal, pushed as a constant.
    Error ReadNumber()
    {
        const std::size_t start = m_at;
        bool wellFormed = false;
        m_at = NumberEnd(start, wellFormed);
        if (!wellFormed)
            return Error::Syntax;
        const char *const first = m_text.data() + start;
        const char *const last = m_text.data() + m_at;
        double v = 0;
        const auto res = std::from_chars(first, last, v);
        if (res.ec == std::errc::result_out_of_range) {
            // Too small reads as zero; too large is an overflow of the literal. Which one is
            // told by the decimal exponent of its first significant digit, so leading zeros
            // ("0.000...1") count as they should.
            if (DecimalMagnitude(m_text.substr(start, m_at - start)) > 0)
                return Error::Overflow;
            v = 0;
        } else if (res.ec != std::errc() || res.ptr != last) {
            return Error::Syntax;
        }
        m_emit.Push(Op::PushC, v);
        m_expectOperand = false;
        return Error::None;
    }

    // x, or a function name followed by its "(".
    Error ReadName()
    {
        const std::size_t start = m_at;
        while (m_at < m_text.size() &&
               (IsAlpha(m_text[m_at]) || IsDigit(m_text[m_at]) || m_text[m_at] == '_'))
            ++m_at;
        const std::string_view name = m_text.substr(start, m_at - start);
        if (NameIs(name, "x")) {
            m_emit.Push(Op::PushX);
            m_expectOperand = false;
            return Error::None;
        }
        Pending f;
        if (NameIs(name, "sin"))
            f = Pending::Sin;
        else if (NameIs(name, "cos"))
            f = Pending::Cos;
        else if (NameIs(name, "tan"))
            f = Pending::Tan;
        else if (NameIs(name, "abs"))
            f = Pending::Abs;
        else
            return Error::Syntax;
        SkipBlanks();
        if (m_at >= m_text.size() || m_text[m_at] != '(')
            return Error::Syntax;
        ++m_at;
        return Open(f);
    }

    // A "(" of a group or of a function call, counted against the depth limit.
    Error Open(Pending opening)
    {
        if (++m_depth > Expression::kMaxDepth)
            return Error::TooDeep;
        m_ops.push_back(opening);
        return Error::None;
    }

    // A binary operator or a ")".
    Error ReadOperator()
    {
        Pending op;
        switch (m_text[m_at]) {
        case '+': op = Pending::Add; break;
        case '-': op = Pending::Sub; break;
        case '*': op = Pending::Mul; break;
        case '/': op = Pending::Div; break;
        case '^': op = Pending::Pow; break;
        case ')': ++m_at; return Close();
        default: return Error::Syntax;
        }
        ++m_at;
        // All binary operators are left-associative; a waiting unary minus yields to "^" only.
        const int prec = Precedence(op);
        while (!m_ops.empty() && Precedence(m_ops.back()) >= prec)
            ApplyLast();
        m_ops.push_back(op);
        m_expectOperand = true;
        return Error::None;
    }

    // A ")": the operations since its "(", then the function that opened it, if any.
    Error Close()
    {
        while (!m_ops.empty() && Precedence(m_ops.back()) > 0)
            ApplyLast();
        if (m_ops.empty())
            return Error::Syntax;
        const Pending open = m_ops.back();
        m_ops.pop_back();
        --m_depth;
        if (open != Pending::Paren)
            m_emit.Apply(open);
        return Error::None;
    }

    // The end of the text: an operand must have come last and every "(" must be closed.
    Error Finish()
    {
        if (m_expectOperand)
            return Error::Syntax;
        while (!m_ops.empty()) {
            if (Precedence(m_ops.back()) == 0)
                return Error::Syntax; // a parenthesis left open
            ApplyLast();
        }
        return Error::None;
    }

    void ApplyLast()
    {
        m_emit.Apply(m_ops.back());
        m_ops.pop_back();
    }

    std::string_view m_text;
    Emitter m_emit;
    std::vector<Pending> m_ops;
    std::size_t m_at = 0;
    bool m_expectOperand = true;
    int m_depth = 0;
};

} // namespace

void Expression::Compile(std::string_view text)
{
    m_code.clear();
    m_bigStack.clear();
    m_stackNeeded = 0;
    m_endsInPower = false;
    m_empty = false;
    m_compileError = Error::None;

    bool blank = false;
    const Error e = text.size() > kMaxLength ? Error::TooLong : Parser(text, m_code).Run(blank);
    if (e != Error::None) {
        m_code.clear();
        m_compileError = e;
        return;
    }
    if (blank) {
        m_empty = true;
        return;
    }
    const Op last = m_code.back().op;
    m_endsInPower = last == Op::Square || last == Op::Cube || last == Op::Sqrt;
    m_stackNeeded = StackNeeded(m_code);
    if (m_stackNeeded > kLocalStack)
        m_bigStack.resize(m_stackNeeded * kLanes);
}

namespace {

// A program runs on L lanes at once, each lane with its own x. Row d of the stack holds level d
// of every lane, so each operation is decoded once per group and its lanes' arithmetic can
// overlap; `top` is the top row. Each lane keeps its first error, where a single evaluation
// would stop. A failed step leaves NaN, which the later ones carry along: the lane's value no
// longer matters once it has an error. (Plain functions of the top row, so that the compiler
// keeps it in a register.)
inline void Check(Error &laneError, Error e, double &r)
{
    if (e != Error::None) {
        if (laneError == Error::None)
            laneError = e;
        r = std::numeric_limits<double>::quiet_NaN();
    }
}

// Applies f to the lanes of a row, writing the results two lanes at a time. A library call per
// lane returns one value, and the vectorised operations that follow read two lanes with one
// load, which the processor cannot forward from two separate stores: it waits until both have
// reached the cache, and the calls after it wait with it.
template <std::size_t L, typename F>
[[gnu::always_inline]] inline void MapRow(double *row, F f)
{
    std::size_t l = 0;
#if defined(__SSE2__)
    for (; l + 2 <= L; l += 2) {
        const double first = f(l);
        const double second = f(l + 1);
        _mm_storeu_pd(row + l, _mm_set_pd(second, first));
    }
#endif
    for (; l < L; ++l)
        row[l] = f(l);
}

// One lane of an operation that can fail, on the two top rows or on the top row. A struct
// rather than a lambda: called twice for a pair of lanes, a lambda was no longer inlined.
template <std::size_t L, bool Binary, typename Operation>
struct CheckedLane {
    const double *top;
    Error *err;
    Operation op;

    [[gnu::always_inline]] double operator()(std::size_t l) const
    {
        double r = 0;
        if constexpr (Binary)
            Check(err[l], op(top[l], top[l + L], r), r);
        else
            Check(err[l], op(top[l], r), r);
        return r;
    }
};

template <std::size_t L, typename Operation>
[[gnu::always_inline]] inline double *BinaryChecked(double *top, Error *err, Operation op)
{
    top -= L;
    MapRow<L>(top, CheckedLane<L, true, Operation>{top, err, op});
    return top;
}

template <std::size_t L, typename Operation>
[[gnu::always_inline]] inline void UnaryChecked(double *top, Error *err, Operation op)
{
    MapRow<L>(top, CheckedLane<L, false, Operation>{top, err, op});
}

// One instruction on every lane; returns the new top row.
template <std::size_t L>
[[gnu::always_inline]] inline double *Execute(const Instr &in, double *top, const double *x,
                                              Error *err)
{
    const double k = in.k;
    switch (in.op) {
    case Op::PushC:
        top += L;
        for (std::size_t l = 0; l < L; ++l)
            top[l] = k;
        break;
    case Op::PushX:
        top += L;
        for (std::size_t l = 0; l < L; ++l)
            top[l] = x[l];
        break;
    case Op::Add:
        top -= L;
        for (std::size_t l = 0; l < L; ++l)
            top[l] += top[l + L];
        break;
    case Op::Sub:
        top -= L;
        for (std::size_t l = 0; l < L; ++l)
            top[l] -= top[l + L];
        break;
    case Op::Mul:
        top -= L;
        for (std::size_t l = 0; l < L; ++l)
            top[l] *= top[l + L];
        break;
    // Lambdas rather than the functions themselves: a function pointer's call is not inlined.
    case Op::Div:
        return BinaryChecked<L>(top, err,
                                [](double a, double b, double &r) { return Divide(a, b, r); });
    case Op::Pow:
        return BinaryChecked<L>(top, err,
                                [](double a, double b, double &r) { return Power(a, b, r); });
    case Op::Neg:
        for (std::size_t l = 0; l < L; ++l)
            top[l] = -top[l];
        break;
    case Op::Abs:
        for (std::size_t l = 0; l < L; ++l)
            top[l] = std::fabs(top[l]);
        break;
    case Op::SinX:
        top += L;
        MapRow<L>(top, [x](std::size_t l) { return std::sin(x[l]); });
        break;
    case Op::CosX:
        top += L;
        MapRow<L>(top, [x](std::size_t l) { return std::cos(x[l]); });
        break;
    case Op::TanX:
        top += L;
        MapRow<L>(top, [x](std::size_t l) { return std::tan(x[l]); });
        break;
    case Op::Sin: MapRow<L>(top, [top](std::size_t l) { return std::sin(top[l]); }); break;
    case Op::Cos: MapRow<L>(top, [top](std::size_t l) { return std::cos(top[l]); }); break;
    case Op::Tan: MapRow<L>(top, [top](std::size_t l) { return std::tan(top[l]); }); break;
    case Op::Square:
        for (std::size_t l = 0; l < L; ++l)
            top[l] = exact_power::Square(top[l], k);
        break;
    case Op::Cube:
        for (std::size_t l = 0; l < L; ++l)
            top[l] = exact_power::Cube(top[l], k);
        break;
    case Op::Sqrt:
        for (std::size_t l = 0; l < L; ++l)
            top[l] = exact_power::Root(top[l], k);
        break;
    case Op::AddC:
        for (std::size_t l = 0; l < L; ++l)
            top[l] += k;
        break;
    case Op::MulC:
        for (std::size_t l = 0; l < L; ++l)
            top[l] *= k;
        break;
    case Op::DivC:
        for (std::size_t l = 0; l < L; ++l)
            top[l] /= k;
        break;
    case Op::PowC:
        UnaryChecked<L>(top, err, [k](double a, double &r) { return Power(a, k, r); });
        break;
    case Op::RSubC:
        for (std::size_t l = 0; l < L; ++l)
            top[l] = k - top[l];
        break;
    case Op::RDivC:
        UnaryChecked<L>(top, err, [k](double a, double &r) { return Divide(k, a, r); });
        break;
    case Op::RPowC:
        UnaryChecked<L>(top, err, [k](double a, double &r) { return Power(k, a, r); });
        break;
    }
    return top;
}

// A lane's result from its value and its error. Infinities and NaN survive every operation that
// does not check its operands, so one test of the value catches any overflow or invalid step on
// the way. Rounding keeps NaN and infinities and overflows only to an infinity, so for a
// rounded value it is the same test.
inline Result LaneResult(double value, Error err)
{
    if (err == Error::None && !Finite(value))
        err = NonFiniteError(value);
    Result r;
    r.kind = err == Error::None ? Result::Kind::Value : Result::Kind::Error;
    r.error = err;
    r.value = err == Error::None ? value : 0;
    return r;
}

// NumberTextValue(a * a) where the quick test of the neighbours decides it, else the power's
// exact error and pow decide. a * a is the correctly rounded square, so pow, which is faithful,
// gives it or a neighbour; the square of a short decimal (a sample x) is a short decimal, far
// from any 15-digit half, so the test nearly always decides without the exact error.
[[gnu::noinline]] double RoundedSquareByItsError(double a, double k)
{
    return exact_power::RoundedValue(exact_power::SquareOf(a), a, k);
}

inline double RoundedSquare(double a, double k)
{
    double rounded;
    return NumberTextValueOfNeighbours(a * a, rounded) ? rounded : RoundedSquareByItsError(a, k);
}

// The last power of a program whose results are rounded next: the top row's rounded values.
// Roots and cubes are rarely short decimals, so they take their exact error first.
template <std::size_t L>
void RoundLastPower(const Instr &in, const double *top, double *rounded)
{
    const double k = in.k;
    using namespace exact_power;
    if (in.op == Op::Square)
        for (std::size_t l = 0; l < L; ++l)
            rounded[l] = RoundedSquare(top[l], k);
    else if (in.op == Op::Sqrt)
        for (std::size_t l = 0; l < L; ++l)
            rounded[l] = RoundedValue(RootOf(top[l]), top[l], k);
    else
        for (std::size_t l = 0; l < L; ++l)
            rounded[l] = RoundedValue(CubeOf(top[l]), top[l], k);
}

} // namespace

// The program on L lanes at once, Evaluate being the case of one: each lane's value and its
// first error (LaneResult tests the value). With Rounded, each value is rounded to 15 digits, and a power that ends the program is
// rounded by RoundLastPower.
template <std::size_t L, bool Rounded>
[[gnu::always_inline]] inline void Expression::Run(const double *x, double *value, Error *err) const
{
    double local[kLocalStack * L];
    double *const base = m_bigStack.empty() ? local : m_bigStack.data();
    double *top = base - L;
    std::fill(err, err + L, Error::None);
    const Instr *const last = m_code.data() + m_code.size() - 1;
    const bool fusedPower = Rounded && m_endsInPower;
    const Instr *const end = fusedPower ? last : last + 1;
    for (const Instr *in = m_code.data(); in != end; ++in)
        top = Execute<L>(*in, top, x, err);

    if (fusedPower)
        RoundLastPower<L>(*last, base, value);
    else if (Rounded)
        for (std::size_t l = 0; l < L; ++l)
            value[l] = NumberTextValue(base[l]);
    else
        for (std::size_t l = 0; l < L; ++l)
            value[l] = base[l];
}

namespace {

Result CompileResult(Error compileError)
{
    Result r;
    if (compileError != Error::None) {
        r.kind = Result::Kind::Error;
        r.error = compileError;
    }
    return r;
}

} // namespace

template <bool Rounded>
Result Expression::RunOne(double x) const
{
    ClearUpperVectorState();
    if (m_compileError != Error::None || m_empty)
        return CompileResult(m_compileError);
    // The lane's value and error come back in their own widths, not as a Result written in
    // memory and read back wider, which would stall every call.
    double value;
    Error err;
    Run<1, Rounded>(&x, &value, &err);
    return LaneResult(value, err);
}

Result Expression::Evaluate(double x) const { return RunOne<false>(x); }

Result Expression::EvaluateRounded(double x) const { return RunOne<true>(x); }

template <std::size_t L, bool Rounded>
void Expression::RunGroup(const double *x, Result *out) const
{
    double value[L];
    Error err[L];
    Run<L, Rounded>(x, value, err);
    for (std::size_t l = 0; l < L; ++l)
        out[l] = LaneResult(value[l], err[l]);
}

template <bool Rounded>
void Expression::RunGroups(const double *x, std::size_t n, Result *out) const
{
    ClearUpperVectorState();
    if (m_compileError != Error::None || m_empty) {
        std::fill(out, out + n, CompileResult(m_compileError));
        return;
    }
    for (; n >= kLanes; n -= kLanes, x += kLanes, out += kLanes)
        RunGroup<kLanes, Rounded>(x, out);
    // The rest as one group of its own size: the plotter's groups are of five.
    switch (n) {
    case 1: RunGroup<1, Rounded>(x, out); break;
    case 2: RunGroup<2, Rounded>(x, out); break;
    case 3: RunGroup<3, Rounded>(x, out); break;
    case 4: RunGroup<4, Rounded>(x, out); break;
    case 5: RunGroup<5, Rounded>(x, out); break;
    case 6: RunGroup<6, Rounded>(x, out); break;
    case 7: RunGroup<7, Rounded>(x, out); break;
    default: break;
    }
    static_assert(kLanes == 8, "one case for each size of the last group");
}

void Expression::EvaluateMany(const double *x, std::size_t n, Result *out) const
{
    RunGroups<false>(x, n, out);
}

void Expression::EvaluateManyRounded(const double *x, std::size_t n, Result *out) const
{
    RunGroups<true>(x, n, out);
}

} // namespace linoveta::script
