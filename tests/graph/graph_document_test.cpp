/*
 * Tests the text codec for graph documents. Read parses one record of fields ended by "BB" (five
 * formula lines, then x,y pairs, an option word and an order) into a status and a document, and
 * Write turns a document back into exact bytes. A parameterised table covers accepted and refused
 * texts. Further tests bound the point count and the memory Read allocates on huge input, through
 * a global operator new that counts allocations on request. Write tests check exact bytes,
 * byte-identical round trips and independence from a comma-decimal locale, and the last tests
 * check default names and command-line paths.
 */
#include "graph/graph_document.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <new>
#include <deque>

#include <sys/stat.h>

using namespace linoveta;

namespace {

// Ends each of the five formula lines with the separator, so the result always supplies the five
// leading fields; Lines("x") gives "x" followed by ten 'B's.
std::string Lines(std::string_view a, std::string_view b = "", std::string_view c = "",
                  std::string_view d = "", std::string_view e = "")
{
    std::string s;
    for (std::string_view line : {a, b, c, d, e}) {
        s += line;
        s += "BB";
    }
    return s;
}

// Only when status is Ok are lines, points, linear, order and highestLine compared; for refused
// texts those fields are ignored.
struct ReadCase {
    const char *what;
    std::string text;
    DocumentReadStatus status;
    std::array<std::string, 5> lines;
    std::vector<DocumentPoint> points;
    bool linear;
    int order;
    int highestLine;
};

const std::vector<ReadCase> &ReadCases()
{
    // The order must be a whole number from 2 to 10, the point fields must come in an even count
    // of numbers, and only a CRLF or a bare LF, or nothing, may follow the last separator. In the
    // first case "x^2" is followed by four empty lines, the points (1,2) and (3,4), "True" and
    // order 2. Only the exact word "False" makes a document non-linear. A formula field may hold
    // 1999 characters but not 2000, and an x such as 1E+16 is refused even though a double holds
    // it.
    static const std::vector<ReadCase> cases = {
        {"the example document",
         "x^2BBBBBBBBBB1BB2BB3BB4BBTrueBB2BB\r\n",
         DocumentReadStatus::Ok,
         {"x^2", "", "", "", ""},
         {{1, 2}, {3, 4}},
         true,
         2,
         0},
        {"no points: seven fields",
         Lines("x+1") + "FalseBB5BB\r\n",
         DocumentReadStatus::Ok,
         {"x+1", "", "", "", ""},
         {},
         false,
         5,
         0},
        {"line 3 alone shows rows 1..3",
         Lines("", "", "", "S(x)") + "TrueBB2BB\r\n",
         DocumentReadStatus::Ok,
         {"", "", "", "S(x)", ""},
         {},
         true,
         2,
         3},
        {"any word but False is Linear",
         Lines("x") + "falseBB3BB\r\n",
         DocumentReadStatus::Ok,
         {"x", "", "", "", ""},
         {},
         true,
         3,
         0},
        {"an empty option word is Linear",
         Lines("x") + "BB10BB\r\n",
         DocumentReadStatus::Ok,
         {"x", "", "", "", ""},
         {},
         true,
         10,
         0},
        {"exponent forms, blanks and signs",
         Lines("x") + "-1.5E-07 BB 1E+20BB+2BB.25BB-3BB0BBTrueBB2BB\r\n",
         DocumentReadStatus::Ok,
         {"x", "", "", "", ""},
         {{-1.5e-07, 1e20}, {2, 0.25}, {-3, 0}},
         true,
         2,
         0},
        {"a comma decimal point where there is no dot",
         Lines("x") + "1,5BB-0,25BBTrueBB2BB\r\n",
         DocumentReadStatus::Ok,
         {"x", "", "", "", ""},
         {{1.5, -0.25}},
         true,
         2,
         0},
        {"no line end after the last separator",
         Lines("x") + "TrueBB2BB",
         DocumentReadStatus::Ok,
         {"x", "", "", "", ""},
         {},
         true,
         2,
         0},
        {"a bare LF line end",
         Lines("x") + "TrueBB2BB\n",
         DocumentReadStatus::Ok,
         {"x", "", "", "", ""},
         {},
         true,
         2,
         0},
        {"control characters are dropped, never replayed",
         Lines("x\b+1\r", "\n", "\t2\x1b") + "TrueBB2BB\r\n",
         DocumentReadStatus::Ok,
         {"x+1", "", "2", "", ""},
         {},
         true,
         2,
         2},
        {"bytes outside ASCII and a lone B are dropped",
         Lines("x\xe9\x80", "xBx") + "TrueBB2BB\r\n",
         DocumentReadStatus::Ok,
         {"x", "xx", "", "", ""},
         {},
         true,
         2,
         1},

        {"an empty text stays silent", "", DocumentReadStatus::Empty, {}, {}, true, 2, 0},
        {"a text file without separators",
         "hello world\r\n",
         DocumentReadStatus::Invalid,
         {},
         {},
         true,
         2,
         0},
        {"only a line end", "\r\n", DocumentReadStatus::Invalid, {}, {}, true, 2, 0},
        {"too few fields",
         "x^2BBBBBBTrueBB2BB\r\n",
         DocumentReadStatus::Invalid,
         {},
         {},
         true,
         2,
         0},
        {"an odd number of point fields",
         Lines("x") + "1BB2BB3BBTrueBB2BB\r\n",
         DocumentReadStatus::Invalid,
         {},
         {},
         true,
         2,
         0},
        {"a point that is not a number",
         Lines("x") + "1BBabcBBTrueBB2BB\r\n",
         DocumentReadStatus::Invalid,
         {},
         {},
         true,
         2,
         0},
        {"an empty point field",
         Lines("x") + "BB2BBTrueBB2BB\r\n",
         DocumentReadStatus::Invalid,
         {},
         {},
         true,
         2,
         0},
        {"a point with two decimal marks",
         Lines("x") + "1.5,2BB2BBTrueBB2BB\r\n",
         DocumentReadStatus::Invalid,
         {},
         {},
         true,
         2,
         0},
        {"no infinities or hex numbers",
         Lines("x") + "infBB0x10BBTrueBB2BB\r\n",
         DocumentReadStatus::Invalid,
         {},
         {},
         true,
         2,
         0},
        {"a point beyond the double range",
         Lines("x") + "1E+400BB1BBTrueBB2BB\r\n",
         DocumentReadStatus::Invalid,
         {},
         {},
         true,
         2,
         0},
        {"x too large for the order-10 sums",
         Lines("x") + "1E+16BB1BBTrueBB2BB\r\n",
         DocumentReadStatus::Invalid,
         {},
         {},
         true,
         2,
         0},
        {"x^10 * y too large",
         Lines("x") + "1E+15BB1E+160BBTrueBB2BB\r\n",
         DocumentReadStatus::Invalid,
         {},
         {},
         true,
         2,
         0},
        {"order 1 is not offered",
         Lines("x") + "TrueBB1BB\r\n",
         DocumentReadStatus::Invalid,
         {},
         {},
         true,
         2,
         0},
        {"order 11 is not offered",
         Lines("x") + "TrueBB11BB\r\n",
         DocumentReadStatus::Invalid,
         {},
         {},
         true,
         2,
         0},
        {"order not a whole number",
         Lines("x") + "TrueBB2.5BB\r\n",
         DocumentReadStatus::Invalid,
         {},
         {},
         true,
         2,
         0},
        {"order missing",
         Lines("x") + "TrueBBBB\r\n",
         DocumentReadStatus::Invalid,
         {},
         {},
         true,
         2,
         0},
        {"text after the line end",
         Lines("x") + "TrueBB2BB\r\nmore",
         DocumentReadStatus::Invalid,
         {},
         {},
         true,
         2,
         0},
        {"a formula field as long as a line may be",
         Lines(std::string(1999, '1'), "", "", "", std::string(1999, 'x')) + "TrueBB2BB\r\n",
         DocumentReadStatus::Ok,
         {std::string(1999, '1'), "", "", "", std::string(1999, 'x')},
         {},
         true,
         2,
         4},
        {"a formula field longer than a line",
         Lines("x", std::string(2000, '1')) + "TrueBB2BB\r\n",
         DocumentReadStatus::Invalid,
         {},
         {},
         true,
         2,
         0},
        {"a formula field of a megabyte",
         Lines(std::string(1 << 20, '+')) + "TrueBB2BB\r\n",
         DocumentReadStatus::Invalid,
         {},
         {},
         true,
         2,
         0},
    };
    return cases;
}

// Lets gtest print a case by its description instead of dumping the struct's bytes.
void PrintTo(const ReadCase &c, std::ostream *os) { *os << c.what; }

class GraphDocumentRead : public ::testing::TestWithParam<ReadCase>
{};

TEST_P(GraphDocumentRead, YieldsWhatLoadingApplies)
{
    const ReadCase &c = GetParam();
    // The status is asserted first, because the document of a refused text is not compared.
    const DocumentReadResult r = GraphDocumentCodec::Read(c.text);
    ASSERT_EQ(r.status, c.status);
    if (c.status != DocumentReadStatus::Ok)
        return;
    EXPECT_EQ(r.document.lines, c.lines);
    EXPECT_EQ(r.document.points, c.points);
    EXPECT_EQ(r.document.linear, c.linear);
    EXPECT_EQ(r.document.order, c.order);
    EXPECT_EQ(HighestFilledLine(r.document), c.highestLine);
}

INSTANTIATE_TEST_SUITE_P(Table, GraphDocumentRead, ::testing::ValuesIn(ReadCases()));

TEST(GraphDocumentRead, PointCountBound)
{
    // Builds a text with n points (i, 1) for i from 0, so 500 points end at (499, 1).
    auto withPoints = [](std::size_t n) {
        std::string s = Lines("x");
        for (std::size_t i = 0; i < n; ++i)
            s += std::to_string(i) + "BB1BB";
        return s + "TrueBB2BB\r\n";
    };
    const DocumentReadResult full = GraphDocumentCodec::Read(withPoints(500));
    ASSERT_EQ(full.status, DocumentReadStatus::Ok);
    EXPECT_EQ(full.document.points.size(), 500u);
    EXPECT_EQ(full.document.points.back(), (DocumentPoint{499, 1}));
    // One point beyond 500 makes the whole text Invalid, not a document cut short.
    EXPECT_EQ(GraphDocumentCodec::Read(withPoints(501)).status, DocumentReadStatus::Invalid);
}

// Counts what the reader allocates while a test asks for it.
std::size_t g_allocated = 0;
// This flag is set only around the Read call, so allocations made by gtest and by building the
// texts are not counted.
bool g_counting = false;

} // namespace

// Replaces the global allocation functions for the whole test binary. A zero-byte request asks
// malloc for one byte, and a failed malloc throws std::bad_alloc.
void *operator new(std::size_t size)
{
    if (g_counting)
        g_allocated += size;
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// Both forms free with std::free to pair with the malloc above; the sized form ignores the size.
void operator delete(void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }

namespace {

// A text of millions of fields is refused after the first field past what a document holds,
// without a list of all of them.
TEST(GraphDocumentRead, HugeTextsAreRefusedWithoutSplittingThemWhole)
{
    // Both texts are about 20 million bytes. The second keeps a valid head and tail, and millions
    // of one-digit points lie between them.
    const std::vector<std::pair<const char *, std::string>> cases = {
        {"only separators", std::string(20'000'000, 'B')},
        {"one-digit points",
         [] {
             std::string s = Lines("x");
             // At three characters per "1BB" this makes about 6.7 million point fields, far beyond
             // the 500 points a document holds.
             while (s.size() < 20'000'000)
                 s += "1BB";
             return s + "TrueBB2BB\r\n";
         }()},
    };
    for (const auto &[what, text] : cases) {
        SCOPED_TRACE(what);
        g_allocated = 0;
        g_counting = true;
        const DocumentReadStatus status = GraphDocumentCodec::Read(text).status;
        g_counting = false;
        EXPECT_EQ(status, DocumentReadStatus::Invalid);
        // 1 << 20 is 1 MiB, about a twentieth of the text, so Read cannot have copied the text or
        // built a list of all its fields.
        EXPECT_LT(g_allocated, std::size_t(1) << 20);
    }
}

// A document paired with the exact bytes Write must produce for it.
struct WriteCase {
    const char *what;
    GraphDocument document;
    std::string bytes;
};

class GraphDocumentWrite : public ::testing::Test
{
protected:
    static std::vector<WriteCase> Cases()
    {
        // Numbers are written with up to 15 significant digits and no trailing zeros; the E form
        // uses a capital E and an exponent of at least two digits. So 1234567890123456 becomes
        // 1.23456789012346E+15, 0.1 + 0.2 becomes 0.3 and -0.0 becomes 0.
        return {
            {"the example",
             {{"x^2", "", "", "", ""}, {{1, 2}, {3, 4}}, true, 2},
             "x^2BBBBBBBBBB1BB2BB3BB4BBTrueBB2BB\r\n"},
            {"no points gives seven fields",
             {{"", "", "", "", ""}, {}, false, 10},
             "BBBBBBBBBBFalseBB10BB\r\n"},
            {"number text of coordinates",
             {{"~x", "S(x)", "|x|", "P", "1/x"},
              {{1.5, -3}, {0.25, 1e20}, {-1.5e-07, 0.1 + 0.2}, {1234567890123456.0, -0.0}},
              true,
              7},
             "~xBBS(x)BB|x|BBPBB1/xBB1.5BB-3BB0.25BB1E+20BB-1.5E-07BB0.3BB1.23456789012346E+15BB"
             "0BBTrueBB7BB\r\n"},
        };
    }
};

TEST_F(GraphDocumentWrite, ExactBytes)
{
    for (const WriteCase &c : Cases()) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(GraphDocumentCodec::Write(c.document), c.bytes);
    }
}

TEST_F(GraphDocumentWrite, RoundTripsGiveIdenticalBytes)
{
    for (const WriteCase &c : Cases()) {
        SCOPED_TRACE(c.what);
        const DocumentReadResult r = GraphDocumentCodec::Read(c.bytes);
        ASSERT_EQ(r.status, DocumentReadStatus::Ok);
        // The written 0.3 reads back as a double other than 0.1 + 0.2, so identical bytes show
        // that Write's rounding is stable across a round trip.
        EXPECT_EQ(GraphDocumentCodec::Write(r.document), c.bytes);
    }
}

// Under a locale whose decimal point is "," the bytes must not change.
TEST_F(GraphDocumentWrite, CommaLocaleChangesNothing)
{
    // Both the Qt default locale and the C library locale are switched, each saved first and
    // restored at the end, so neither library's number formatting may supply a comma.
    const QLocale savedQt;
    const std::string savedC = std::setlocale(LC_ALL, nullptr);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The first of these C locales that the machine has is used; if it has none, only the Qt
    // locale differs.
    for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_ALL, name))
            break;
    for (const WriteCase &c : Cases()) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(GraphDocumentCodec::Write(c.document), c.bytes);
        const DocumentReadResult r = GraphDocumentCodec::Read(c.bytes);
        ASSERT_EQ(r.status, DocumentReadStatus::Ok);
        EXPECT_EQ(GraphDocumentCodec::Write(r.document), c.bytes);
    }
    std::setlocale(LC_ALL, savedC.c_str());
    QLocale::setDefault(savedQt);
}

TEST(GraphDocumentNames, DefaultNamesUseMonthDayYear)
{
    const QDate d(2026, 12, 9);
    // Each part of the date is two digits and zero-padded, so month 1 and day 2 give 01-02.
    EXPECT_EQ(DefaultDocumentName(d), QStringLiteral("Linoveta 12-09-26"));
    EXPECT_EQ(DefaultBitmapName(d), QStringLiteral("GraphBitmap 12-09-26"));
    EXPECT_EQ(DefaultBitmapName(QDate(2031, 1, 2)), QStringLiteral("GraphBitmap 01-02-31"));
}

TEST(GraphDocumentNames, CommandLinePathLosesEveryQuote)
{
    // Every double quote is removed, not only an enclosing pair; spaces stay, and a path without
    // quotes passes unchanged.
    EXPECT_EQ(CommandLineDocumentPath(QStringLiteral("\"/tmp/my graphs/a b.wqz\"")),
              QStringLiteral("/tmp/my graphs/a b.wqz"));
    EXPECT_EQ(CommandLineDocumentPath(QStringLiteral("/tmp/x.wqz")), QStringLiteral("/tmp/x.wqz"));
}

} // namespace
