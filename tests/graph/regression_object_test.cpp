/*
 * Tests a polynomial least-squares fit: its empty state, its equation text in both
 * decimal-separator locales, degree checks, lazy solving, coefficient indexing, refusal of
 * overflowing points, and its accuracy. Accuracy is checked against known polynomials, a
 * long-double Householder QR reference, and a committed fixture of exact fits far from the origin.
 * Each test builds its fit through FitOfDegree, which sets the degree before adding points. Tests
 * call RegVal before ReturnRegEq, because the text reflects only the last solve.
 */
#include "graph/regression_object.h"

#include "support/scoped_locale.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using linoveta::RegressionError;
using linoveta::RegressionObject;

namespace {

struct Pt {
    double x, y;
};

// Adds the points in vector order; if one XYAdd throws, the exception leaves the loop and the
// points added before it stay in the fit.
void AddAll(RegressionObject &fit, const std::vector<Pt> &points)
{
    for (const Pt &p : points)
        fit.XYAdd(p.x, p.y);
}

// Least squares in long double by Householder QR on the Vandermonde matrix of
// t = (x - centre) / scale, so the reference never forms the normal equations the class uses.
class ReferenceFit
{
public:
    // Builds the Vandermonde matrix a (one row per point, column j holding t^j) and right side b =
    // y. It reduces a to upper-triangular R with Householder reflections, applies the same
    // reflections to b, and back-substitutes R c = Q^T b. Callers here always pass more points
    // than coefficients, e.g. 101 points for degree 10.
    ReferenceFit(const std::vector<Pt> &points, int degree, long double centre = 0,
                 long double scale = 1)
        : m_centre(centre), m_scale(scale), m_coef(static_cast<std::size_t>(degree) + 1, 0)
    {
        const std::size_t m = points.size(), n = m_coef.size();
        std::vector<std::vector<long double>> a(m, std::vector<long double>(n));
        std::vector<long double> b(m);
        for (std::size_t i = 0; i < m; ++i) {
            // With centre 1e5 and scale 50, x from 99950 to 100050 maps to t from -1 to 1, so the
            // powers of t stay near 1 instead of reaching 1e50.
            const long double t = (points[i].x - m_centre) / m_scale;
            long double p = 1;
            // p starts at 1 and is multiplied by t after each column, so column j gets t^j without
            // calling pow.
            for (std::size_t j = 0; j < n; ++j, p *= t)
                a[i][j] = p;
            b[i] = points[i].y;
        }
        // Reflection k zeroes column k below the diagonal and leaves the columns before it
        // untouched.
        for (std::size_t k = 0; k < n; ++k) {
            long double norm = 0;
            for (std::size_t i = k; i < m; ++i)
                norm += a[i][k] * a[i][k];
            norm = std::sqrt(norm);
            // alpha takes the sign opposite to a[k][k] so that v[k] = a[k][k] - alpha adds
            // magnitudes rather than cancelling them: a[k][k] = 3 with norm 5 gives alpha = -5 and
            // v[k] = 8.
            const long double alpha = a[k][k] > 0 ? -norm : norm;
            std::vector<long double> v(m, 0);
            for (std::size_t i = k; i < m; ++i)
                v[i] = a[i][k];
            v[k] -= alpha;
            long double vv = 0;
            for (std::size_t i = k; i < m; ++i)
                vv += v[i] * v[i];
            // vv is zero only when column k is already zero from row k down; there is nothing to
            // reflect, so the step is skipped.
            if (vv == 0)
                continue;
            // Applies H = I - 2 v v^T / vv to each remaining column as a_j -= (2 (v . a_j) / vv)
            // v, without forming H.
            for (std::size_t j = k; j < n; ++j) {
                long double d = 0;
                for (std::size_t i = k; i < m; ++i)
                    d += v[i] * a[i][j];
                for (std::size_t i = k; i < m; ++i)
                    a[i][j] -= 2 * d / vv * v[i];
            }
            // b must see the same reflection as a, or the triangular system would no longer match
            // the least-squares problem.
            long double d = 0;
            for (std::size_t i = k; i < m; ++i)
                d += v[i] * b[i];
            for (std::size_t i = k; i < m; ++i)
                b[i] -= 2 * d / vv * v[i];
        }
        // The k-- > 0 form runs k from n-1 down to 0 without the unsigned index wrapping below
        // zero.
        for (std::size_t k = n; k-- > 0;) {
            long double s = b[k];
            for (std::size_t j = k + 1; j < n; ++j)
                s -= a[k][j] * m_coef[j];
            m_coef[k] = s / a[k][k];
        }
    }

    // These are coefficients of powers of t, which equal those of x only when centre is 0 and
    // scale is 1.
    long double coef(int k) const { return m_coef[static_cast<std::size_t>(k)]; }
    long double value(long double x) const
    {
        const long double t = (x - m_centre) / m_scale;
        long double v = 0;
        // Horner's rule from the highest power down.
        for (std::size_t k = m_coef.size(); k-- > 0;)
            v = v * t + m_coef[k];
        return v;
    }

private:
    long double m_centre, m_scale;
    std::vector<long double> m_coef;
};

// The degree is set before the points are added, because setting any degree empties the fit and
// would drop points added earlier.
RegressionObject FitOfDegree(int degree, const std::vector<Pt> &points)
{
    RegressionObject fit;
    fit.Degree(degree);
    AddAll(fit, points);
    return fit;
}

} // namespace

// A new fit has degree 2 and no points; RegVal returns 0 at any x, and the text has nothing after
// "f(x) =".
TEST(RegressionObjectTest, StartsEmptyAtDegreeTwo)
{
    RegressionObject fit;
    EXPECT_EQ(fit.Degree(), 2);
    EXPECT_EQ(fit.XYCount(), 0);
    for (double x : {-3.0, 0.0, 1e9})
        EXPECT_EQ(fit.RegVal(x), 0);
    EXPECT_EQ(fit.Coeff(0), 0);
    EXPECT_EQ(fit.ReturnRegEq(), "f(x) =");
}

struct EquationCase {
    const char *what;
    int degree;
    std::vector<Pt> points;
    const char *expected;
};

class EquationTextTest : public ::testing::TestWithParam<EquationCase>
{};

TEST_P(EquationTextTest, TextAfterTheFitIsDrawn)
{
    const EquationCase &c = GetParam();
    // The texts of this table are in the dot form; the comma form has a table of its own.
    const linoveta::test::ScopedLocale dotLocale(linoveta::test::kDotLocale);
    RegressionObject fit = FitOfDegree(c.degree, c.points);
    fit.RegVal(0.0); // the callers always draw the fit before they ask for its text
    EXPECT_EQ(fit.ReturnRegEq(), c.expected) << c.what;
}

// The texts show the format: a leading positive term follows two spaces, a negative one follows "-
// ". A coefficient of 1 or -1 is dropped before x but kept as a constant. Powers are written x^2^,
// an all-zero fit is "f(x) = 0", and large coefficients use exponent form. Each case is named by
// its index.
INSTANTIATE_TEST_SUITE_P(
    PointSets, EquationTextTest,
    ::testing::Values(
        EquationCase{"no points", 1, {}, "f(x) ="},
        EquationCase{"one point is a constant fit", 1, {{3, 7}}, "f(x) =  7"},
        EquationCase{"a line through three points", 1, {{0, 1}, {1, 3}, {2, 5}}, "f(x) =  2x + 1"},
        EquationCase{"a falling line with slope -1", 1, {{0, 4}, {1, 3}, {2, 2}}, "f(x) = - x + 4"},
        EquationCase{"constant y", 1, {{0, 4}, {1, 4}, {2, 4}}, "f(x) =  4"},
        EquationCase{"a constant of 1 keeps its digit", 1, {{0, 1}, {5, 1}}, "f(x) =  1"},
        EquationCase{"every y is 0", 2, {{-1, 0}, {0, 0}, {1, 0}, {2, 0}}, "f(x) = 0"},
        EquationCase{"a parabola through five points",
                     2,
                     {{-2, -1}, {-1, 2}, {0, 3}, {1, 2}, {2, -1}},
                     "f(x) = - x^2^ + 3"},
        EquationCase{"three points on x = 0 retry at degree 1 and give the mean",
                     2,
                     {{0, 1}, {0, 2}, {0, 6}},
                     "f(x) =  3"},
        EquationCase{"fewer points than the degree give the polynomial through them",
                     3,
                     {{0, 0}, {1, 1}, {2, 4}},
                     "f(x) =  x^2^"},
        EquationCase{"large coefficients are written in exponent form",
                     1,
                     {{0, 0}, {1, 1e20}},
                     "f(x) =  1E+20x"},
        EquationCase{
            "coefficients round to 10 decimals", 1, {{0, 0}, {3, 1}}, "f(x) =  0.3333333333x"}),
    [](const auto &info) { return "case" + std::to_string(info.index); });

// Seven points from x = 0.1 to 0.7 on y = x^2. The lower coefficients must be below 5e-11, and any
// of them that is not exactly 0 must appear in the text in E- form.
TEST(RegressionObjectTest, TinyResidueIsShownInExponentFormNotDropped)
{
    // y = x^2 sampled at tenths: the normal equations leave float residues in the lower terms.
    std::vector<Pt> points;
    for (int i = 1; i <= 7; ++i)
        points.push_back({i / 10.0, (i / 10.0) * (i / 10.0)});
    RegressionObject fit = FitOfDegree(2, points);
    fit.RegVal(0.0);
    const std::string text = fit.ReturnRegEq();
    // rfind with position 0 returns 0 only when the text starts with the given prefix.
    EXPECT_EQ(text.rfind("f(x) =  x^2^", 0), 0u) << text;
    // Whatever residue the lower powers carry, each one that is not exactly 0 is written.
    for (int k = 0; k <= 1; ++k) {
        const double c = fit.Coeff(k);
        ASSERT_LT(std::fabs(c), 5e-11) << k;
        if (c != 0) {
            EXPECT_NE(text.find("E-"), std::string::npos) << text;
        }
    }
    // Comparing the two booleans checks both directions: E- appears exactly when one of the lower
    // coefficients is nonzero.
    EXPECT_EQ(text.find("E-") == std::string::npos, fit.Coeff(0) == 0 && fit.Coeff(1) == 0) << text;
}

TEST(RegressionObjectTest, EquationTextUsesTheLocaleDecimalSeparator)
{
    // EXPECT_EQ does not abort, so the saved default locale is restored even when the text
    // differs.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    RegressionObject fit = FitOfDegree(1, {{0, 1.5}, {2, 1.5}});
    fit.RegVal(0.0);
    EXPECT_EQ(fit.ReturnRegEq(), "f(x) =  1,5");
    QLocale::setDefault(saved);
}

// The coefficients are the user's numbers: the locale's number text, whatever the C library's
// locale says.
TEST(RegressionObjectTest, EquationTextFollowsTheLocale)
{
    // Integers and E+20 read the same in both locales; only the texts with a fraction or a
    // mantissa change "." to ",".
    struct Row {
        int degree;
        std::vector<Pt> points;
        const char *dot, *comma;
    };
    const std::array<Row, 6> rows{{
        {1, {{0, 1.5}, {2, 1.5}}, "f(x) =  1.5", "f(x) =  1,5"},
        {1, {{0, 0}, {3, 1}}, "f(x) =  0.3333333333x", "f(x) =  0,3333333333x"},
        {1, {{0, -0.5}, {1, -2}}, "f(x) = - 1.5x - 0.5", "f(x) = - 1,5x - 0,5"},
        {1, {{0, 1}, {1, 3}, {2, 5}}, "f(x) =  2x + 1", "f(x) =  2x + 1"},
        {1, {{0, 0}, {1, 1e20}}, "f(x) =  1E+20x", "f(x) =  1E+20x"},
        {1, {{3, 1.5e-11}}, "f(x) =  1.5E-11", "f(x) =  1,5E-11"},
    }};
    // ok() reports whether the locale could be set; without it, the row texts would be checked
    // against the wrong separator.
    for (const auto &locale : linoveta::test::kBothLocales) {
        const linoveta::test::ScopedLocale scoped(locale);
        ASSERT_TRUE(scoped.ok()) << locale.cName;
        for (const auto &row : rows) {
            RegressionObject fit = FitOfDegree(row.degree, row.points);
            fit.RegVal(0.0);
            EXPECT_EQ(fit.ReturnRegEq(), locale.comma ? row.comma : row.dot) << locale.qtName;
        }
    }
}

// A degree outside 0 to 25 throws error 6000 with that source and description. The fit keeps its
// degree, its three points and its fitted value at x = 4.
TEST(RegressionObjectTest, InvalidDegreeRaises6000AndChangesNothing)
{
    for (int bad : {-1, 26, 1000}) {
        RegressionObject fit = FitOfDegree(1, {{0, 1}, {1, 3}, {2, 5}});
        const double before = fit.RegVal(4.0);
        try {
            fit.Degree(bad);
            FAIL() << "no error for " << bad;
        } catch (const RegressionError &e) {
            EXPECT_EQ(e.number(), 6000);
            EXPECT_STREQ(e.source(), "RegressionObject");
            EXPECT_EQ(e.description(),
                      std::to_string(bad) + " is an invalid property value! Use 0<= Degree <= 25");
        }
        EXPECT_EQ(fit.Degree(), 1);
        EXPECT_EQ(fit.XYCount(), 3);
        EXPECT_EQ(fit.RegVal(4.0), before);
    }
}

// Setting any valid degree, including the current one, clears the points, and RegVal and the text
// return to the empty state.
TEST(RegressionObjectTest, SettingAnyValidDegreeEmptiesTheFit)
{
    for (int degree : {0, 1, 25}) {
        RegressionObject fit = FitOfDegree(1, {{0, 1}, {1, 3}});
        fit.RegVal(0.0);
        fit.Degree(degree == 1 ? 1 : degree); // the current value empties it too
        EXPECT_EQ(fit.Degree(), degree);
        EXPECT_EQ(fit.XYCount(), 0);
        EXPECT_EQ(fit.RegVal(2.0), 0);
        EXPECT_EQ(fit.ReturnRegEq(), "f(x) =");
    }
}

// XYAdd does not update the text, but Coeff solves anew. For (0,1), (1,3), (2,9): mean x = 1 and
// mean y = 13/3, so the slope is (10/3 + 14/3) / 2 = 4 and the intercept is 13/3 - 4 = 1/3.
TEST(RegressionObjectTest, SolvesLazilyAfterNewPoints)
{
    RegressionObject fit = FitOfDegree(1, {{0, 1}, {1, 3}});
    EXPECT_DOUBLE_EQ(fit.RegVal(2.0), 5);
    fit.XYAdd(2, 9); // the best line through (0,1), (1,3), (2,9) is y = 4x + 1/3
    EXPECT_EQ(fit.ReturnRegEq(), "f(x) =  2x + 1") << "the text reads the last solve";
    EXPECT_NEAR(fit.Coeff(1), 4, 1e-12);
    EXPECT_NEAR(fit.Coeff(0), 1.0 / 3, 1e-12);
    EXPECT_EQ(fit.XYCount(), 3);
}

// Three points at degree 3 give the parabola through them: c = 3, a + b = -1 and 4a + 2b = -4, so
// a = -1 and b = 0. Coeff(-k) equals Coeff(k), and any index above the fitted degree, including
// 26, gives 0.
TEST(RegressionObjectTest, CoeffTakesTheMagnitudeOfItsIndexAndIsZeroAboveTheFit)
{
    RegressionObject fit = FitOfDegree(3, {{0, 3}, {1, 2}, {2, -1}}); // effective degree 2
    EXPECT_EQ(fit.Coeff(-2), fit.Coeff(2));
    EXPECT_NEAR(fit.Coeff(2), -1, 1e-12);
    EXPECT_EQ(fit.Coeff(3), 0);
    EXPECT_EQ(fit.Coeff(-3), 0);
    EXPECT_EQ(fit.Coeff(26), 0);
}

// Each x or y large enough to overflow throws error 6 and adds nothing. The fit still accepts
// (2,5) afterwards; (0,1), (1,3), (2,5) lie on y = 2x + 1, which gives 11 at x = 5.
TEST(RegressionObjectTest, PointThatWouldOverflowIsRefusedWhole)
{
    RegressionObject fit = FitOfDegree(2, {{0, 1}, {1, 3}});
    const double before = fit.RegVal(5.0);
    for (Pt bad : {Pt{1e100, 1}, Pt{1e300, 0}, Pt{2, 1e308}}) {
        try {
            fit.XYAdd(bad.x, bad.y);
            FAIL() << bad.x;
        } catch (const RegressionError &e) {
            EXPECT_EQ(e.number(), 6);
        }
    }
    EXPECT_EQ(fit.XYCount(), 2);
    EXPECT_EQ(fit.RegVal(5.0), before);
    fit.XYAdd(2, 5);
    EXPECT_NEAR(fit.RegVal(5.0), 11, 1e-9);
}

// x values a denormal apart would need slopes beyond a double: the fit stays finite instead.
TEST(RegressionObjectTest, XValuesNextToEachOtherNeverGiveInfiniteCoefficients)
{
    // The x values 0 and 7.4e-323 are denormals a single step apart. Every coefficient up to
    // kMaxDegree, and the value at x = 1, must stay finite at degrees 1, 2 and 5.
    for (int degree : {1, 2, 5}) {
        RegressionObject fit = FitOfDegree(degree, {{0, 3.2e-319}, {7.4e-323, 2}, {0, 3}});
        for (int k = 0; k <= RegressionObject::kMaxDegree; ++k)
            EXPECT_TRUE(std::isfinite(fit.Coeff(k))) << "degree " << degree << ", x^" << k;
        EXPECT_TRUE(std::isfinite(fit.RegVal(1.0))) << "degree " << degree;
    }
}

// A y next to the largest double is still its own constant fit.
TEST(RegressionObjectTest, ValuesNearTheLargestDoubleStayFinite)
{
    // A single point is fitted by the constant equal to its y, exactly, even at -1.7e308 and at
    // degree 2.
    for (int degree : {0, 2}) {
        RegressionObject one = FitOfDegree(degree, {{-2.6e-23, -1.7e308}});
        EXPECT_EQ(one.RegVal(0.0), -1.7e308) << "degree " << degree;
    }
}

// Sample points are at firstX + i * stepX for i from 0 to count - 1.
struct KnownPolynomial {
    std::vector<double> coef; // coef[k] multiplies x^k
    int degree;
    double firstX, stepX;
    int count;
};

TEST(RegressionObjectTest, FitMatchesKnownCoefficientsAndLongDoubleReference)
{
    const std::array cases = {
        KnownPolynomial{{1, 2}, 1, -3, 1, 7},
        KnownPolynomial{{3, 0, -1}, 2, -2, 0.5, 9},
        KnownPolynomial{{5, -1, 0, 2}, 3, -2, 0.25, 17},
        KnownPolynomial{{0.5, 0, 0, 0, 0, 0.01}, 5, -3, 0.2, 31},
        KnownPolynomial{{1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1}, 10, -1, 0.05, 41},
    };
    // Fixed seeds keep the noise, and so the compared values, the same on every run.
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0, 0.01);
    for (const KnownPolynomial &c : cases) {
        std::vector<Pt> exact, noisy;
        double x = c.firstX;
        for (int i = 0; i < c.count; ++i, x += c.stepX) {
            long double y = 0;
            // y is evaluated by Horner's rule in long double and rounded once to double.
            for (std::size_t k = c.coef.size(); k-- > 0;)
                y = y * x + c.coef[k];
            exact.push_back({x, static_cast<double>(y)});
            noisy.push_back({x, static_cast<double>(y) + noise(random)});
        }
        RegressionObject fit = FitOfDegree(c.degree, exact);
        // Exact samples must give back the known coefficients within 1e-6. Noisy samples have no
        // known answer, so their values are compared with the reference fit within 1e-7.
        for (int k = 0; k <= c.degree; ++k)
            EXPECT_NEAR(fit.Coeff(k), c.coef[static_cast<std::size_t>(k)], 1e-6)
                << "degree " << c.degree << " power " << k;

        RegressionObject noisyFit = FitOfDegree(c.degree, noisy);
        const ReferenceFit reference(noisy, c.degree);
        for (const Pt &p : noisy)
            EXPECT_NEAR(noisyFit.RegVal(p.x), static_cast<double>(reference.value(p.x)), 1e-7)
                << "degree " << c.degree << " at " << p.x;
    }
}

// Digits of the fitted values that agree with a long-double fit in a centred variable.
double DigitsKept(int degree, double centre)
{
    // Uses 101 points from centre - 50 to centre + 50, on a cubic in t = (x - centre) / 50 plus
    // unit normal noise. The reference fits in that same t.
    std::vector<Pt> points;
    std::mt19937 random(11);
    std::normal_distribution<double> noise(0, 1);
    double x = centre - 50;
    for (int i = 0; i <= 100; ++i, x += 1) {
        const double t = (x - centre) / 50;
        points.push_back({x, 1000 + 300 * t - 200 * t * t + 50 * t * t * t + noise(random)});
    }
    RegressionObject fit = FitOfDegree(degree, points);
    const ReferenceFit reference(points, degree, centre, 50);
    long double worst = 0, size = 0;
    for (const Pt &p : points) {
        const long double want = reference.value(p.x);
        worst = std::max(worst, std::fabs(fit.RegVal(p.x) - want));
        size = std::max(size, std::fabs(want));
    }
    // An exact match would make the logarithm infinite, so 17 digits, about all a double carries,
    // stands for it.
    if (worst == 0)
        return 17;
    // For example, a worst error of 1e-6 against a largest value of 1e3 gives 9 digits.
    return static_cast<double>(-std::log10(worst / size));
}

TEST(RegressionObjectTest, BadlyScaledDataKeepsThisManyDigits)
{
    // The normal equations in powers of x lose digits as x grows; this records how many survive
    // so a change of method shows up here.
    const double order2 = DigitsKept(2, 1e5);
    const double order10 = DigitsKept(10, 1e5);
    const double order2Centred = DigitsKept(2, 0);
    std::cout << "digits kept at x ~ 1e5: order 2 " << order2 << ", order 10 " << order10
              << "; order 2 near 0: " << order2Centred << "\n";
    RecordProperty("DigitsOrder2", std::to_string(order2));
    RecordProperty("DigitsOrder10", std::to_string(order10));
    // Only the centred fit has a firm bound. Far from the origin, order 2 must keep some digits,
    // and order 10 is only printed and recorded.
    EXPECT_GT(order2Centred, 12);
    EXPECT_GT(order2, 0);
}

namespace {

// Holds one record of the committed reference file.
struct FarFit {
    std::string name;
    int degree = 0;
    std::vector<Pt> points;
    std::vector<double> fitted; // the exact least-squares value at each point's x
    std::vector<double> coef;   // the doubles nearest the exact coefficients of x^0, x^1, ...
    std::string equation;       // the equation text of those coefficients
};

// The fixture's numbers use "." whatever the locale the suite runs in.
double ReadNumber(const std::string &text)
{
    double value = 0;
    // from_chars always reads "." regardless of the C library locale. On a parse error value stays
    // 0, and the EXPECT flags any error or trailing characters.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(error == std::errc() && end == text.data() + text.size()) << text;
    return value;
}

// Reads the committed reference (written by data/regression_reference.py).
std::vector<FarFit> ReadFarFits()
{
    // Format: "fit name degree count" is followed by count lines of "x y fitted". A "coef" line or
    // an "equation" line attaches to the last fit read, blank lines and lines starting with "#"
    // are skipped, and any other keyword ends reading. A file that cannot be opened gives an empty
    // list.
    std::ifstream in(std::string(LINOVETA_TEST_DATA) + "/regression_far_from_origin.txt");
    std::vector<FarFit> fits;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string keyword;
        words >> keyword;
        if (keyword == "coef" && !fits.empty()) {
            std::string number;
            while (words >> number)
                fits.back().coef.push_back(ReadNumber(number));
            continue;
        }
        if (keyword == "equation" && !fits.empty()) {
            // The equation keeps everything after "equation ", including its inner spaces.
            fits.back().equation = line.substr(std::string("equation ").size());
            continue;
        }
        FarFit fit;
        int count = 0;
        words >> fit.name >> fit.degree >> count;
        // The name, degree and count have already been read, but they are discarded when the
        // keyword is not "fit".
        if (keyword != "fit")
            break;
        // Reading stops early if the file ends before count rows.
        for (int i = 0; i < count && std::getline(in, line); ++i) {
            std::istringstream row(line);
            std::string x, y, value;
            row >> x >> y >> value;
            fit.points.push_back({ReadNumber(x), ReadNumber(y)});
            fit.fitted.push_back(ReadNumber(value));
        }
        fits.push_back(std::move(fit));
    }
    return fits;
}

} // namespace

TEST(RegressionObjectTest, FitsFarFromTheOriginMatchTheExactLeastSquaresToNineDigits)
{
    const std::vector<FarFit> fits = ReadFarFits();
    // An empty list, e.g. from an unreadable file, fails here instead of passing with no fits
    // checked.
    ASSERT_EQ(fits.size(), 7u)
        << "cubic at degrees 3, 4, 5; smooth data at 10; yearly cubic; parabola at 2 and 4";
    for (const FarFit &f : fits) {
        RegressionObject fit = FitOfDegree(f.degree, f.points);
        ASSERT_EQ(fit.XYCount(), static_cast<int>(f.points.size())) << f.name;
        double worst = 0, worstX = 0;
        for (std::size_t i = 0; i < f.points.size(); ++i) {
            // Each error is relative to the exact least-squares value, so values in the millions
            // and values near 1 are held to the same nine digits.
            const double error = std::fabs(fit.RegVal(f.points[i].x) / f.fitted[i] - 1);
            if (!(error <= worst)) {
                worst = error;
                worstX = f.points[i].x;
            }
        }
        EXPECT_LE(worst, 5e-10) << f.name << " degree " << f.degree
                                << ": relative error at x = " << worstX;
    }
}

// The coefficients are the exact least-squares polynomial's, each rounded once to a double, so
// the equation reads as that polynomial does: a parabola a million from the origin fitted at
// degree 4 reads as the parabola, with no residue in x^4 and x^3 and its constant to the unit.
TEST(RegressionObjectTest, CoefficientsFarFromTheOriginAreTheExactLeastSquaresOnes)
{
    // The fixture's equation texts use ".", so the dot locale is forced.
    const linoveta::test::ScopedLocale dotLocale(linoveta::test::kDotLocale);
    const std::vector<FarFit> fits = ReadFarFits();
    int equations = 0;
    for (const FarFit &f : fits) {
        RegressionObject fit = FitOfDegree(f.degree, f.points);
        // Solves the fit so that the text reflects these points.
        fit.RegVal(f.points.front().x);
        ASSERT_EQ(f.coef.size(), static_cast<std::size_t>(f.degree + 1)) << f.name;
        for (int k = 0; k <= f.degree; ++k) {
            // Coefficients must equal the fixture's doubles exactly, with no tolerance.
            EXPECT_EQ(fit.Coeff(k), f.coef[static_cast<std::size_t>(k)])
                << f.name << " degree " << f.degree << ", x^" << k;
        }
        if (!f.equation.empty()) {
            ++equations;
            EXPECT_EQ(fit.ReturnRegEq(), f.equation) << f.name << " degree " << f.degree;
        }
    }
    // Only some fits carry an equation line; this ensures at least four texts are checked.
    EXPECT_GE(equations, 4);
}

TEST(RegressionObjectTest, AllPointsOnOneXFitTheirMeanWhateverTheDegree)
{
    const struct {
        int degree;
        std::vector<Pt> points;
        double mean;
        const char *text;
    } cases[] = {
        {2, {{0, 1}, {0, 2}, {0, 3}}, 2, "f(x) =  2"},
        {1, {{1, 2}, {1, 4}}, 3, "f(x) =  3"},
        {3, {{1990, 5}, {1990, 7}, {1990, 9}, {1990, 11}}, 8, "f(x) =  8"},
    };
    for (const auto &c : cases) {
        // With every x equal, the fit is the constant mean at any degree: e.g. y = 5, 7, 9, 11 at
        // x = 1990 give 8 at x = 5, -3 and 1990 alike.
        RegressionObject fit = FitOfDegree(c.degree, c.points);
        for (double x : {5.0, -3.0, 1990.0})
            EXPECT_DOUBLE_EQ(fit.RegVal(x), c.mean) << c.text << " at " << x;
        EXPECT_EQ(fit.ReturnRegEq(), c.text);
    }
}
