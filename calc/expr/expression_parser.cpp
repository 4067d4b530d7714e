// Tokens, the number scan and the recursive descent over the levels.
#include "calc/expr/expression_parser.h"

#include "calc/expr/error_report.h"
#include "calc/expr/number_text.h"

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

// Matched in this order against the upper-cased text: two-character
// comparisons stand before their one-character prefixes.
struct Token {
    const char* text;
    std::size_t length;
    constexpr Token(const char* t) : text(t), length(std::char_traits<char>::length(t)) {}
};

// No word here is a prefix of another, so only the symbols depend on the order.
constexpr Token token_list[] = {
    "!=", ">=", "<=", "(", ")", "|", "&", "!", "<", ">", "=",
    "-", "+", "*", "/", "MOD", "POW", "PX", "PT", "LOG", "LN",
    "PN", "EXP", "ABS", "LFACT", "SIN", "ARCSIN", "COS", "ARCCOS", "TAN", "ARCTAN",
};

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
    for (; *text; ++text)
        if (*text >= 'a' && *text <= 'z')
            *text = static_cast<char>(*text - 'a' + 'A');
}

void store(ExprNode** slot, ExprNode* node) { *slot = node; }

char* parse_level(ExpressionParser& parser, int level, ExprNode** slot, char* position);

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

char* parse_prefix(ExpressionParser& parser, ExprNode** slot, char* position)
{
    for (const OperatorEntry& op : prefix_operators) {
        if (!is_current(op.text))
            continue;
        position = parser.read_token(position);
        // The operand is parsed into the slot before its operator's node exists. Recursing here
        // lets prefix operators stack: --3 becomes (- (- 3)).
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

const OperatorEntry* find_operator(int level)
{
    for (const OperatorEntry& op : operator_levels[level])
        if (op.text && is_current(op.text))
            return &op;
    return nullptr;
}

char* parse_level(ExpressionParser& parser, int level, ExprNode** slot, char* position)
{
    if (level == PREFIX_LEVEL)
        return parse_prefix(parser, slot, position);
    position = parse_level(parser, level + 1, slot, position);
    // Each new node replaces the slot's content and becomes the left operand of the next round,
    // which groups to the left: 1-2-3 stores (1-2) first, then ((1-2)-3).
    while (const OperatorEntry* op = find_operator(level)) {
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
    // Cleared first, so an empty token afterwards means either the end of the text or an
    // unreadable character.
    current_token[0] = '\0';
    for (const Token& entry : token_list) {
        // Only the beginning is compared, so LN4 splits into LN and 4 without a space.
        if (position[0] == entry.text[0] && std::strncmp(position, entry.text, entry.length) == 0) {
            std::memcpy(current_token, entry.text, entry.length + 1);
            return position + entry.length;
        }
    }
    // The list has already claimed + and -, so no sign reaches the scan from here: 2--3 reads as
    // 2, -, -, 3.
    double value = 0.0;
    int taken = scan_number(position, value);
    if (taken == 0)
        return position;
    // The token holds the formatted value, not the typed text. make_operand reads it back, so
    // 3.14159265 enters the tree as 3.141593.
    format_number(value, current_token);
    return position + taken;
}

char* ExpressionParser::make_operand(ExprNode** slot, char* position)
{
    upper_case(current_token);
    double value = read_number_text(current_token);
    // Stored before the token is checked, so a rejected operand still leaves a node that can be
    // evaluated and disposed of.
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
