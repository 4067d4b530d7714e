// The calculation language: worked examples, tree shapes, syntax errors,
// comparisons, short-circuit, the number scan and running out of memory.
#include "calc/expr/expression_parser.h"

#include "calc/expr/number_text.h"
#include "calc/expr/reports_testing.h"

#include <cmath>
#include <cstdlib>

namespace {

using Calculation = ReportCapture;

struct Worked {
    const char* calculation;
    double value;     // the value, within 1e-5 relative
    const char* text; // in the number text format
};

// Several values depend on parsing rules rather than arithmetic. -2POW2 is 4 because the prefix
// minus binds tighter than POW. 2*3MOD4 is 6 MOD 4, so 2, because MOD is looser than *.
// 123456789-123456000 is 800 because the first literal is rounded to 123456800 before the
// subtraction, and 3.14159265-3.141593 is 0 for the same reason.
const Worked worked_examples[] = {
    {"3+4*5.76-SIN(4)", 26.7968025, "26.796802"},
    {"2pow3.6+exp(lfact(5))/2.8+cos(3.3-2*ln4)", 55.8469882, "55.846988"},
    {"2POW3POW2", 64, "64"},
    {"2+3MOD4", 5, "5"},
    {"2*3MOD4", 2, "2"},
    {"-2POW2", 4, "4"},
    {"2POW-1", 0.5, "0.5"},
    {"2--3", 5, "5"},
    {"cos0.5", 0.8775826, "0.877583"},
    {"COS0.5", 0.8775826, "0.877583"},
    {"Cos(0.5)", 0.8775826, "0.877583"},
    {"1<2=1", 1, "1"},
    {"!0", 1, "1"},
    {"!5", 0, "0"},
    {"0|3", 1, "1"},
    {"0&1/0", 0, "0"},
    {"0.1+0.2=0.3", 1, "1"},
    {"3.14159265-3.141593", 0, "0"},
    {"123456789-123456000", 800, "800"},
    {"E5", 0, "0"},
    {"7MOD3", 1, "1"},
    {"-7MOD3", -1, "-1"},
    {"7.9MOD2.5", 1, "1"},
    {"SIN0.5*2", std::sin(0.5) * 2, "0.958851"},
    {"LFACT4", 3.1780538, "3.178054"},
    {"LFACT0", -3.413625e-11, "-3.413625e-011"},
    {"EXP(LFACT5)", 120, "120"},
    {"2*ARCSIN(1)", 3.14159265, "3.141593"},
    {"ARCCOS(0-1)", 3.14159265, "3.141593"},
    {"ARCTAN1", 0.78539816, "0.785398"},
    {"LOG100", 2, "2"},
    {"(0-2)POW3", -8, "-8"},
    {"2POW0.5", 1.41421356, "1.414214"},
    {"PN0", 0.5, "0.5"},
    {"PN1.96", 0.974994, "0.974994"},
    {"PN(0-1.96)", 0.025006, "0.025006"},
    {"3.84PX1", 0.050044, "0.050044"},
    {"11.07PX5", 0.05001, "0.05001"},
    {"0PX3", 1, "1"},
    {"2.228PT10", 0.050012, "0.050012"},
    {"0PT5", 1, "1"},
    {"3 + 4", 7, "7"},
    {"\t( 1 +2 )\n*3 ", 9, "9"},
    {"5.+.5", 5.5, "5.5"},
    {"2E3+1", 2001, "2001"},
    {"1.5E-2", 0.015, "0.015"},
    {"ABS(0-2.5)", 2.5, "2.5"},
    {"TAN0", 0, "0"},
    {"6POW3", 216, "216"},
};

TEST_F(Calculation, WorkedExamples)
{
    for (const Worked& w : worked_examples) {
        Outcome out = run(w.calculation);
        EXPECT_EQ(out.parsed, 1) << w.calculation;
        // A relative tolerance shrinks to nothing near zero, so these cases use an absolute one.
        // LFACT0, about -3.4e-11, comes here too.
        if (w.value == 0.0 || std::fabs(w.value) < 1e-6) {
            EXPECT_NEAR(out.value, w.value, 1e-12) << w.calculation;
        } else {
            EXPECT_NEAR(out.value, w.value, std::fabs(w.value) * 1e-5) << w.calculation;
        }
        EXPECT_EQ(number_text(out.value), w.text) << w.calculation;
    }
    // Reports pile up across runs, so this one check after the loop covers every example.
    EXPECT_TRUE(captured_reports.empty());
}

TEST_F(Calculation, NumberLiteralsAreRoundedThroughTheTextFormat)
{
    // Exact equality is intended: the literal must be the very double that its rounded text reads
    // back as, not merely close to it.
    EXPECT_EQ(run("3.14159265").value, 3.141593);
    EXPECT_EQ(run("0.000123456").value, 0.000123);
    EXPECT_EQ(run("123456789").value, 123456800.0);
}

// The tree in prefix form: (kind left right), numbers in the text format.
std::string shape(const ExprNode* node)
{
    // A missing child stays visible in the expected text instead of being dropped.
    if (!node)
        return "_";
    // Operator nodes have one or two children, so a count of 0 proves a NumberNode and makes the
    // cast valid. Testing kind for 'n' would not do, since PN nodes carry that code as well.
    if (node->child_count == 0)
        return number_text(static_cast<const NumberNode*>(node)->value);
    std::string s = "(";
    s += node->kind;
    for (int i = 0; i < node->child_count; ++i) {
        s += ' ';
        s += shape(node->children[i]);
    }
    return s + ")";
}

std::string parsed_shape(const char* calculation)
{
    // parse upper-cases its text in place, so it needs a writable copy of the literal.
    std::string text = calculation;
    ExpressionParser parser;
    parse(parser, text.data());
    // The string is built before the parser's destructor releases the tree.
    return shape(parser.root);
}

struct ShapeCase {
    const char* calculation;
    const char* tree;
};

// Operators of one level group left before a looser level sees them. In 1!=2<=3>=4, <= and >=
// share a level, giving (G (L 2 3) 4), and != then takes that as its right operand.
constexpr ShapeCase shape_cases[] = {
    // Every binary operator groups to the left, POW included.
    {"2POW3POW2", "(P (P 2 3) 2)"},
    {"1-2-3", "(- (- 1 2) 3)"},
    {"8/4/2", "(/ (/ 8 4) 2)"},
    {"1PX2PT3", "(T (X 1 2) 3)"},
    // MOD lies between + - and * /.
    {"2+3MOD4", "(+ 2 (M 3 4))"},
    {"2*3MOD4", "(M (* 2 3) 4)"},
    {"1MOD2MOD3", "(M (M 1 2) 3)"},
    // POW above * /, PX and PT above POW.
    {"2*3POW4", "(* 2 (P 3 4))"},
    {"2POW3PX4", "(P 2 (X 3 4))"},
    // The ten levels from the loosest to the tightest.
    {"1|2&3=4<5+6MOD7*8POW9PX1", "(| 1 (& 2 (= 3 (< 4 (+ 5 (M 6 (* 7 (P 8 (X 9 1)))))))))"},
    {"1<2=1", "(= (< 1 2) 1)"},
    {"1!=2<=3>=4", "(N 1 (G (L 2 3) 4))"},
    {"1=2!=3", "(N (= 1 2) 3)"},
    // Prefix operators bind tighter than every binary operator.
    {"-2POW2", "(P (- 2) 2)"},
    {"SIN0.5*2", "(* (s 0.5) 2)"},
    {"--3", "(- (- 3))"},
    {"!-LN4", "(! (- (l 4)))"},
    {"2POW-1", "(P 2 (- 1))"},
    {"ABS LOG LN EXP SIN ARCSIN COS ARCCOS TAN ARCTAN PN LFACT 1",
     "(b (g (l (e (s (i (c (o (t (a (n (f 1))))))))))))"},
    {"LFACT(4)+1", "(+ (f 4) 1)"},
    {"(1+2)*3", "(* (+ 1 2) 3)"},
};

TEST_F(Calculation, PrecedenceAndAssociativity)
{
    for (const ShapeCase& c : shape_cases)
        EXPECT_EQ(parsed_shape(c.calculation), c.tree) << c.calculation;
    EXPECT_TRUE(captured_reports.empty());
}

// The reports are expected in this order; an empty list means that the text must parse.
struct SyntaxCase {
    const char* calculation;
    std::vector<CapturedReport> reports;
};

// One mistake can give two reports because parsing goes on. In "+3" the + is rejected as an
// operand, the 3 is read next, and parse then finds it left over. In "3+\xE9" the operand token is
// empty, which is the first report, and the unreadable character still standing there is the
// second. "2EXP(1)" loses its E to the number scan, so XP(1) is left. "1E999" is no error: its
// token is INF, which make_operand accepts.
const SyntaxCase syntax_cases[] = {
    {"", {{3, "Error: blank line\n"}}},
    {"   \t ", {{3, "Error: blank line\n"}}},
    {"(3+4", {{2, "Error: missing )\n"}}},
    {"(3+4))", {{1, "Error: syntax error -\n)"}}},
    {"3+", {{1, "Error: syntax error -\n"}}},
    {"+3", {{1, "Error: syntax error -\n+"}, {1, "Error: syntax error -\n3"}}},
    {"X+1", {{1, "Error: syntax error -\nX+1"}}},
    {"x+1", {{1, "Error: syntax error -\nX+1"}}},
    {"1+2X", {{1, "Error: syntax error -\nX"}}},
    {"2EXP(1)", {{1, "Error: syntax error -\nXP(1)"}}},
    {"/RX", {{1, "Error: syntax error -\n/"}, {1, "Error: syntax error -\nRX"}}},
    {"3)", {{1, "Error: syntax error -\n)"}}},
    {"*2", {{1, "Error: syntax error -\n*"}, {1, "Error: syntax error -\n2"}}},
    {"(", {{1, "Error: syntax error -\n"}, {2, "Error: missing )\n"}}},
    {"(3+4 5", {{2, "Error: missing )\n"}}},
    {"1 2", {{1, "Error: syntax error -\n2"}}},
    {".", {{1, "Error: syntax error -\n."}}},
    {"3+\xE9", {{1, "Error: syntax error -\n"}, {1, "Error: syntax error -\n\xE9"}}},
    {"3\xE9+1", {{1, "Error: syntax error -\n\xE9+1"}}},
    {"\xDB", {{1, "Error: syntax error -\n\xDB"}}},
    {"1E999", {}},
};

TEST_F(Calculation, SyntaxErrorsWithTheirCodesAndTexts)
{
    for (const SyntaxCase& c : syntax_cases) {
        // Reports otherwise accumulate, and each case is compared with its own list only.
        captured_reports.clear();
        Outcome out = run(c.calculation);
        EXPECT_EQ(captured_reports, c.reports) << "calculation [" << c.calculation << "]";
        EXPECT_EQ(out.parsed, c.reports.empty() ? 1 : 0) << c.calculation;
        // error_state keeps the code of the latest report: "(" reports 1 and then 2, so 2 remains.
        int last = c.reports.empty() ? 0 : c.reports.back().code;
        EXPECT_EQ(error_state, last) << c.calculation;
    }
}

TEST_F(Calculation, ParseUpperCasesTheTextInPlace)
{
    // An array rather than a pointer to a literal, because parse writes to it. The x makes the
    // parse fail, but upper-casing comes before any token is read.
    char text[] = "cos0.5+abs(x)";
    ExpressionParser parser;
    parse(parser, text);
    EXPECT_STREQ(text, "COS0.5+ABS(X)");
}

TEST_F(Calculation, ComparisonsUseSinglePrecision)
{
    // As doubles, 0.1+0.2 is slightly above 0.3; rounded to float, both sides are the same.
    EXPECT_EQ(run("0.1+0.2=0.3").value, 1);
    EXPECT_EQ(run("0.1+0.2!=0.3").value, 0);
    // 1 and 1 + 1e-8 are one float; 1 and 1 + 1e-6 are not.
    EXPECT_EQ(run("1=1+0.00000001").value, 1);
    // Floats just above 1 lie about 1.19e-7 apart, so adding 1e-8 rounds back to 1, while 1e-6
    // moves several steps up.
    EXPECT_EQ(run("1<1+0.00000001").value, 0);
    EXPECT_EQ(run("1<=1+0.00000001").value, 1);
    EXPECT_EQ(run("1=1+0.000001").value, 0);
    EXPECT_EQ(run("1<1+0.000001").value, 1);
    EXPECT_EQ(run("2>=1").value, 1);
    EXPECT_EQ(run("2>1").value, 1);
    EXPECT_EQ(run("1>2").value, 0);
    // Beyond the float range both sides are the same infinity.
    EXPECT_EQ(run("1E300=1E301").value, 1);
    // Both sides are NaN, which does not equal itself even after rounding to float.
    EXPECT_EQ(run("(0/0)=(0/0)").value, 0);
}

TEST_F(Calculation, LogicalOperatorsShortCircuit)
{
    // LN0 reports a numeric error whenever it is evaluated.
    EXPECT_EQ(run("0&LN0").value, 0);
    EXPECT_EQ(run("1|LN0").value, 1);
    EXPECT_EQ(run("0-0&LN0").value, 0); // -0 is false
    // Checked before the first run that must evaluate LN0; from here on, each such run adds
    // exactly one report.
    EXPECT_TRUE(captured_reports.empty());
    EXPECT_EQ(run("1&LN0").value, 1);   // -inf is true
    EXPECT_EQ(captured_reports.size(), 1u);
    EXPECT_EQ(run("0|LN0").value, 1);
    EXPECT_EQ(captured_reports.size(), 2u);
    // The operators are logical, not bitwise: a bitwise 2&3 would be 2.
    EXPECT_EQ(run("2&3").value, 1);
    EXPECT_EQ(run("0|0").value, 0);
}

TEST_F(Calculation, OperandOrderDecidesTheOrderOfReports)
{
    // + evaluates its left child first; POW, PX and PT their right child.
    run("LN0+ARCSIN2");
    // Without spaces this still reads as LN, 0, POW, ARCSIN, 2.
    run("LN0POWARCSIN2");
    // An assertion that ends the test, because the indexing below needs four reports. The first
    // two come from +, the last two from POW, so the same pair of operands appears in opposite
    // orders.
    ASSERT_EQ(captured_reports.size(), 4u);
    EXPECT_NE(captured_reports[0].text.find("function log()"), std::string::npos);
    EXPECT_NE(captured_reports[1].text.find("function asin()"), std::string::npos);
    EXPECT_NE(captured_reports[2].text.find("function asin()"), std::string::npos);
    EXPECT_NE(captured_reports[3].text.find("function log()"), std::string::npos);
}

TEST_F(Calculation, DivisionByZeroGivesSignedInfinity)
{
    EXPECT_EQ(run("1/0").value, HUGE_VAL);
    // The literal 0 is positive zero, so the sign of the infinity comes from the numerator.
    EXPECT_EQ(run("(0-1)/0").value, -HUGE_VAL);
    // NaN needs isnan; an equality check could not succeed.
    EXPECT_TRUE(std::isnan(run("0/0").value));
    EXPECT_TRUE(captured_reports.empty());
}

TEST_F(Calculation, ReadTokenMatchesTheListInOrder)
{
    ExpressionParser parser;
    // The symbols run together on purpose: "<=>=!=!" splits as expected only if two-character
    // operators are tried before <, >, = and !.
    char text[] = "  <=>=!=! ARCSINX LN LOG 2EXP .5E+3Q";
    char* p = parser.read_token(text);
    const char* expected[] = {"<=", ">=", "!=", "!", "ARCSIN"};
    for (const char* token : expected) {
        EXPECT_STREQ(current_token, token);
        // The read follows the check, so the last round already tries the text after ARCSIN.
        p = parser.read_token(p);
    }
    // X starts no token, so the token is empty and the position has not moved past it.
    EXPECT_STREQ(current_token, "");
    EXPECT_EQ(*p, 'X');
    // read_token does not step over a character it cannot read, so the test skips the X itself.
    p = parser.read_token(p + 1);
    EXPECT_STREQ(current_token, "LN");
    p = parser.read_token(p);
    EXPECT_STREQ(current_token, "LOG");
    p = parser.read_token(p);
    EXPECT_STREQ(current_token, "2");
    EXPECT_STREQ(p, "XP .5E+3Q");
    // The 2 took the E with it as the start of an exponent; the remaining XP is skipped by hand.
    p = parser.read_token(p + 2);
    // .5E+3 is 500, and the token shows the formatted value rather than the text as written.
    EXPECT_STREQ(current_token, "500");
    EXPECT_STREQ(p, "Q");
}

TEST(NumberScan, TakesTheDocumentedCharacters)
{
    struct ScanCase {
        const char* text;
        int taken;
        double value;
    };
    // Signs are covered here because the scan accepts them, though read_token hands them out as
    // operators first. "e+7x" takes three characters yet is 0 for lack of mantissa digits, "1.2.3"
    // stops at the second point, and "0X1F" stops at X, so hexadecimal is not read.
    const ScanCase cases[] = {
        {"12.5+", 4, 12.5}, {".5", 2, 0.5},   {"5.", 2, 5},         {".", 0, 0},
        {"1.2.3", 3, 1.2},  {"2E", 2, 2},     {"2EXP", 2, 2},       {"2E-3*", 4, 0.002},
        {"E5", 2, 0},       {"E", 0, 0},      {"e+7x", 3, 0},       {"1e999", 5, HUGE_VAL},
        {"X1", 0, 0},       {"", 0, 0},       {"-4", 2, -4},        {"0X1F", 1, 0},
    };
    for (const ScanCase& c : cases) {
        double value = -1;
        EXPECT_EQ(scan_number(c.text, value), c.taken) << c.text;
        // When nothing is taken, scan_number leaves value unset, so there is nothing to compare.
        if (c.taken) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    // At most 65 characters are looked at.
    std::string long_number(70, '1');
    double value = 0;
    EXPECT_EQ(scan_number(long_number.c_str(), value), 65);
}

TEST_F(Calculation, OverlongNumberLeavesTheRestAsALeftoverToken)
{
    // "0." and 63 zeros fill the 65-character limit exactly, so the 15 falls outside the number
    // and becomes a token of its own, which parse reports as left over.
    std::string text = "0." + std::string(63, '0') + "15";
    run(text);
    ASSERT_EQ(captured_reports.size(), 1u);
    EXPECT_EQ(captured_reports[0].text, "Error: syntax error -\n15");
}

TEST_F(Calculation, SettingAChildBeyondTheCountIsReportedAndIgnored)
{
    NumberNode* number = make_number_node(2);
    // From here neg owns number, so the single dispose_tree at the end releases both.
    ExprNode* neg = make_prefix_node('-', number);
    EXPECT_FALSE(set_child(*neg, 1, number));
    // A number has no child slots, so even index 0 is refused. Accepting it would make a cycle
    // that evaluation and disposal could never leave.
    EXPECT_FALSE(set_child(*number, 0, neg));
    EXPECT_EQ(neg->children[1], nullptr);
    EXPECT_EQ(error_state, 4);
    ASSERT_EQ(captured_reports.size(), 2u);
    EXPECT_EQ(captured_reports[0], (CapturedReport{4, "Error: mathematical error in\n"}));
    // The refused calls left the existing child in place: 0 - 2 is -2.
    EXPECT_EQ(evaluate(neg), -2);
    dispose_tree(neg);
}

TEST_F(Calculation, ParseReplacesTheEarlierTree)
{
    ExpressionParser parser;
    char first[] = "1+2";
    char second[] = "3*4";
    parse(parser, first);
    // parse disposes of the 1+2 tree before building, so root holds only the new one.
    parse(parser, second);
    EXPECT_EQ(evaluate(parser.root), 12);
    dispose(parser);
    EXPECT_EQ(parser.root, nullptr);
    // A second dispose finds root already null and must do nothing, as must the destructor after
    // it.
    dispose(parser);
}

// Node memory that runs out after a given number of blocks.
int blocks_left = 0;
// Takes its blocks from malloc because ExprNode's operator delete hands them to free.
void* limited_allocator(std::size_t size)
{
    if (blocks_left <= 0)
        return nullptr;
    --blocks_left;
    return std::malloc(size);
}

class NoMemory : public ReportCapture {
protected:
    void TearDown() override
    {
        // Restored here as well as in the loop, because a failed assertion leaves the test early
        // and the limited allocator would otherwise carry over into later tests.
        node_allocator = std::malloc;
        ReportCapture::TearDown();
    }
};

TEST_F(NoMemory, EachFailedNodeIsReportedAndNothingLeaks)
{
    const char* calculation = "1+2*3-SIN(4)POW2";
    // Five numbers and five operators: fail at every possible point.
    for (int limit = 0; limit < 10; ++limit) {
        captured_reports.clear();
        node_allocator = limited_allocator;
        blocks_left = limit;
        Outcome out = run(calculation);
        // Restored before the checks, so the limit applies to this run alone.
        node_allocator = std::malloc;
        EXPECT_EQ(out.parsed, 0) << limit;
        ASSERT_FALSE(captured_reports.empty()) << limit;
        EXPECT_EQ(captured_reports[0].code, 10) << limit;
        // A find limited to position 0 tests for a prefix; the token current at the failure
        // follows it and differs with the limit.
        EXPECT_EQ(captured_reports[0].text.rfind("Error: out of memory for the calculation\n", 0), 0u)
            << captured_reports[0].text;
        EXPECT_EQ(error_state, 10);
    }
    node_allocator = limited_allocator;
    // Ten blocks are exactly enough: 1, 2, 3, 4 and 2, plus +, *, -, SIN and POW. Parentheses make
    // no node.
    blocks_left = 10;
    EXPECT_EQ(run(calculation).parsed, 1);
}

TEST_F(Calculation, EvaluatingAPartialTreeIsSafe)
{
    ExpressionParser parser;
    // The * is refused as the right operand of +, but its slot still gets a node that counts as 0
    // here, so the partial tree gives 1+0. The closing bracket is missing as well.
    char text[] = "(1+*";
    EXPECT_EQ(parse(parser, text), 0);
    EXPECT_EQ(evaluate(parser.root), 1);
    EXPECT_EQ(evaluate(nullptr), 0);
}

} // namespace
