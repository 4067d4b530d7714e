// Tokens, the number scan and the recursive descent over the levels.
#include "calc/expr/expression_parser.h"

#include "calc/expr/error_report.h"
#include "calc/expr/number_text.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

// Turns a calculation's text into an ExprNode tree by recursive descent with one token of
// lookahead. read_token leaves that token in current_token, a global shared by all parsers, so two
// parses cannot be interleaved. parse reads the first token, parse_level goes from the loosest
// level down to the prefix level, and each routine returns the position after the lookahead it
// leaves behind. Errors go to error_hook without stopping the descent, and parse decides success
// from error_state, which it clears first.
char current_token[TOKEN_SIZE];

namespace {

// The value of the plain number's text read_token wrote last, kept with
// that text: make_operand takes it when current_token still holds it.
double token_value = 0.0;
bool token_value_known = false;
char token_value_text[TOKEN_SIZE];

// Matched in this order against the upper-cased text: two-character
// comparisons stand before their one-character prefixes.
struct Token {
    char text[8]; // NUL-padded, so that it is copied whole in one move
    std::size_t length;
    constexpr Token(const char* t) : text{}, length(std::char_traits<char>::length(t))
    {
        for (std::size_t i = 0; i < length; ++i)
            text[i] = t[i];
    }
};

// No word here is a prefix of another, so only the symbols depend on the order.
constexpr Token token_list[] = {
    "!=", ">=", "<=", "(", ")", "|", "&", "!", "<", ">", "=",
    "-", "+", "*", "/", "MOD", "POW", "PX", "PT", "LOG", "LN",
    "PN", "EXP", "ABS", "LFACT", "SIN", "ARCSIN", "COS", "ARCCOS", "TAN", "ARCTAN",
};

// The entries of token_list beginning with one character, in list order.
struct TokensStarting {
    int count = 0;
    std::uint8_t index[4] = {};
};

constexpr auto tokens_by_first_char = [] {
    std::array<TokensStarting, 256> table{};
    for (std::size_t i = 0; i < std::size(token_list); ++i) {
        TokensStarting& t = table[static_cast<unsigned char>(token_list[i].text[0])];
        t.index[t.count++] = static_cast<std::uint8_t>(i);
    }
    return table;
}();

// Whole-string comparison with current_token, first character first.
bool is_current(const char* text)
{
    return current_token[0] == text[0] && std::strcmp(current_token, text) == 0;
}

struct OperatorEntry {
    const char* text;
    char kind;
};

// Shorter rows are filled with null texts, which find_operator skips.
constexpr int LEVEL_WIDTH = 5;
constexpr int PREFIX_LEVEL = 9;

// Binary operators, lowest precedence first; level 9 is the prefix level.
constexpr OperatorEntry operator_levels[PREFIX_LEVEL + 1][LEVEL_WIDTH] = {
    {{"|", '|'}},
    {{"&", '&'}},
    {{"!=", 'N'}, {"=", '='}},
    {{"<", '<'}, {">", '>'}, {"<=", 'L'}, {">=", 'G'}},
    {{"-", '-'}, {"+", '+'}},
    {{"MOD", 'M'}},
    {{"/", '/'}, {"*", '*'}},
    {{"POW", 'P'}},
    {{"PX", 'X'}, {"PT", 'T'}},
    {},
};

constexpr OperatorEntry prefix_operators[] = {
    {"!", '!'},      {"-", '-'},   {"ABS", 'b'},    {"LOG", 'g'}, {"LN", 'l'},
    {"EXP", 'e'},    {"SIN", 's'}, {"ARCSIN", 'i'}, {"COS", 'c'}, {"ARCCOS", 'o'},
    {"TAN", 't'},    {"ARCTAN", 'a'}, {"PN", 'n'},  {"LFACT", 'f'},
};

constexpr int NUMBER_SCAN_LIMIT = 65;

bool is_white(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

void upper_case(char* text)
{
    std::size_t length = std::strlen(text);
    for (std::size_t i = 0; i < length; ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        text[i] = static_cast<char>(c - (static_cast<unsigned char>(c - 'a') < 26 ? 'a' - 'A' : 0));
    }
}

void store(ExprNode** slot, ExprNode* node) { *slot = node; }

char* parse_level(ExpressionParser& parser, int level, ExprNode** slot, char* position);

// The number token at position (after the white space): its number text in
// current_token, and the position after it; the position itself with an
// empty token when no number can be read there.
char* read_number_token(char* position);

char* parse_primary(ExpressionParser& parser, ExprNode** slot, char* position)
{
    if (is_current("(")) {
        position = parser.read_token(position);
        position = parse_level(parser, 0, slot, position);
        // Whatever token stands in place of the bracket is dropped by the read below: "(3+4 5"
        // gives one report, and the 5 is not reported again.
        if (!is_current(")"))
            error_hook(MISSING_PAREN, "");
        return parser.read_token(position);
    }
    return parser.make_operand(slot, position);
}

// Characters that some prefix operator starts with.
constexpr auto prefix_first_chars = [] {
    std::array<bool, 256> first{};
    for (const OperatorEntry& op : prefix_operators)
        first[static_cast<unsigned char>(op.text[0])] = true;
    return first;
}();

char* parse_prefix(ExpressionParser& parser, ExprNode** slot, char* position)
{
    if (!prefix_first_chars[static_cast<unsigned char>(current_token[0])])
        return parse_primary(parser, slot, position);
    for (const OperatorEntry& op : prefix_operators) {
        if (!is_current(op.text))
            continue;
        position = parser.read_token(position);
        position = parse_prefix(parser, slot, position);
        ExprNode* node = make_prefix_node(op.kind, *slot);
        if (!node) {
            error_hook(NODE_OUT_OF_MEMORY, current_token);
            return position; // the operand stays in the slot
        }
        store(slot, node);
        return position;
    }
    return parse_primary(parser, slot, position);
}

// For each first character, the levels holding an operator that starts
// with it (bit L for level L): most tokens are no operator of most levels.
constexpr auto operator_first_chars = [] {
    std::array<std::uint16_t, 256> levels{};
    for (int level = 0; level < PREFIX_LEVEL; ++level)
        for (const OperatorEntry& op : operator_levels[level])
            if (op.text)
                levels[static_cast<unsigned char>(op.text[0])] |= static_cast<std::uint16_t>(1u << level);
    return levels;
}();

// The binary operator that current_token is, with its level; none when
// the token is no binary operator.
const OperatorEntry* binary_operator(int& level)
{
    unsigned levels = operator_first_chars[static_cast<unsigned char>(current_token[0])];
    for (level = 0; levels != 0; ++level, levels >>= 1)
        if (levels & 1)
            for (const OperatorEntry& op : operator_levels[level])
                if (op.text && is_current(op.text))
                    return &op;
    return nullptr;
}

// Parses the levels from min_level up into slot. The same as descending
// one level at a time (each level's left operand from the level above,
// its chain of operators grouped to the left), done in one climb: after
// the first operand, every operator of min_level or higher takes as its
// right operand what the levels above its own give.
char* parse_level(ExpressionParser& parser, int min_level, ExprNode** slot, char* position)
{
    position = parse_prefix(parser, slot, position);
    if (min_level >= PREFIX_LEVEL)
        return position;
    int level = 0;
    while (const OperatorEntry* op = binary_operator(level)) {
        if (level < min_level)
            break;
        position = parser.read_token(position);
        ExprNode* right = nullptr;
        position = parse_level(parser, level + 1, &right, position);
        ExprNode* node = make_binary_node(op->kind, *slot, right);
        if (!node) {
            error_hook(NODE_OUT_OF_MEMORY, current_token);
            dispose_tree(right); // the left operand stays in the slot
            continue;
        }
        store(slot, node);
    }
    return position;
}

} // namespace

int scan_number(const char* text, double& value)
{
    char taken[NUMBER_SCAN_LIMIT + 1];
    int n = 0;
    // Answering NUL at the limit ends every loop below, so at most 65 characters are copied and
    // taken keeps room for its terminator.
    auto peek = [&]() { return n < NUMBER_SCAN_LIMIT ? text[n] : '\0'; };
    auto take = [&]() { taken[n] = text[n]; ++n; };
    int digits = 0;
    if (peek() == '+' || peek() == '-')
        take();
    bool point = false;
    for (;;) {
        char c = peek();
        if (is_digit(c)) {
            ++digits;
            take();
        } else if (c == '.' && !point) {
            point = true;
            take();
        } else {
            break;
        }
    }
    // Counted apart from exponent digits: "E5" has a digit, so it is taken as a number, but
    // without mantissa digits its value is 0.
    int mantissa_digits = digits;
    // The letter is taken even when no exponent digits follow, so "2EXP(1)" yields 2 and leaves
    // "XP(1)".
    if (peek() == 'E' || peek() == 'e') {
        take();
        if (peek() == '+' || peek() == '-')
            take();
        while (is_digit(peek())) {
            ++digits;
            take();
        }
    }
    // A lone "." or "E" is no number; value is left untouched.
    if (digits == 0)
        return 0;
    taken[n] = '\0';
    value = mantissa_digits == 0 ? 0.0 : read_number_text(taken);
    return n;
}

ExpressionParser::~ExpressionParser()
{
    dispose(*this);
}

char* ExpressionParser::read_token(char* position)
{
    while (is_white(*position))
        ++position;
    current_token[0] = '\0';
    token_value_known = false;
    // Only the entries that start with the text's first character, in
    // list order (none for a digit or a point: numbers skip the walk).
    const TokensStarting& candidates = tokens_by_first_char[static_cast<unsigned char>(position[0])];
    for (int i = 0; i < candidates.count; ++i) {
        const Token& entry = token_list[candidates.index[i]];
        std::size_t n = 1;
        while (n < entry.length && position[n] == entry.text[n])
            ++n;
        if (n == entry.length) {
            static_assert(TOKEN_SIZE >= sizeof entry.text);
            std::memcpy(current_token, entry.text, sizeof entry.text);
            return position + n;
        }
    }
    return read_number_token(position);
}

namespace {

char* read_number_token(char* position)
{
    // A plain decimal's number text is written straight from its digits.
    std::size_t plain = 0;
    while (is_digit(position[plain]) || position[plain] == '.')
        ++plain;
    if (plain < NUMBER_SCAN_LIMIT && position[plain] != 'E' && position[plain] != 'e' &&
        plain_number_text(position, plain, current_token, token_value)) {
        token_value_known = true;
        std::memcpy(token_value_text, current_token, sizeof token_value_text);
        return position + plain;
    }
    double value = 0.0;
    int taken = scan_number(position, value);
    if (taken == 0)
        return position;
    format_number(value, current_token);
    return position + taken;
}

} // namespace

char* ExpressionParser::make_operand(ExprNode** slot, char* position)
{
    // A plain number's text has no letter to upper-case, and its value is
    // known already.
    bool known = token_value_known && std::strcmp(current_token, token_value_text) == 0;
    if (!known)
        upper_case(current_token);
    double value = known ? token_value : read_number_text(current_token);
    store(slot, make_number_node(value));
    if (!*slot)
        error_hook(NODE_OUT_OF_MEMORY, current_token);
    char first = current_token[0];
    // A number token holds the number text format, which writes "INF" for
    // a literal beyond the double range.
    bool number = is_digit(first) || first == '.' || std::strcmp(current_token, "INF") == 0;
    if (!number)
        error_hook(SYNTAX_ERROR, current_token);
    return read_token(position);
}

int parse(ExpressionParser& parser, char* text)
{
    error_state = 0;
    upper_case(text);
    char* position = parser.read_token(text);
    if (current_token[0] == '\0') {
        if (*position == '\0')
            error_hook(BLANK_LINE, "");
        else
            error_hook(SYNTAX_ERROR, position);
        return 0;
    }
    dispose(parser);
    position = parse_level(parser, 0, &parser.root, position);
    if (current_token[0] != '\0') {
        error_hook(SYNTAX_ERROR, current_token);
    } else {
        // The empty token alone does not prove the end of the text; anything but white space here
        // is a character read_token could not read.
        const char* rest = position;
        while (is_white(*rest))
            ++rest;
        if (*rest != '\0')
            error_hook(SYNTAX_ERROR, position);
    }
    return error_state == 0 ? 1 : 0;
}

void dispose(ExpressionParser& parser)
{
    dispose_tree(parser.root);
    // A null root makes a repeated dispose, including the destructor's, do nothing.
    parser.root = nullptr;
}
