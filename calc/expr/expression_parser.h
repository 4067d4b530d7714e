// One calculation's parser: tokens, the ten precedence levels, prefix
// operators and primaries, building an ExprNode tree under root.
//
// Calling order: create the parser (root none); parse; if it returned 1,
// evaluate(root) and check error_state; dispose. Every syntax error goes
// through error_hook, numeric errors through math_error_hook.
#pragma once

#include "calc/expr/expr_node.h"

constexpr int TOKEN_SIZE = 22;

// Text of the token last read, NUL-terminated; empty when none could be read.
extern char current_token[TOKEN_SIZE];

class ExpressionParser {
public:
    ExprNode* root = nullptr;

    ExpressionParser() = default;
    ExpressionParser(const ExpressionParser&) = delete;
    ExpressionParser& operator=(const ExpressionParser&) = delete;
    virtual ~ExpressionParser();

    // Builds the number node for current_token into *slot, reporting a bad
    // operand when the token is no number; reads the next token and returns
    // the position after it.
    virtual char* make_operand(ExprNode** slot, char* position);
    // Skips white space, reads one token into current_token and returns the
    // position after it (the position itself when nothing could be read).
    virtual char* read_token(char* position);
};

// Upper-cases text (a to z) in place and builds the tree under root,
// disposing of an earlier tree. Returns 1 when no error was reported, else 0
// (a partial tree may be left under root).
int parse(ExpressionParser& parser, char* text);

// Releases the tree under root and sets root to none.
void dispose(ExpressionParser& parser);

// The number scan: reads a number at text (at most 65 characters looked
// at). Returns the number of characters taken, 0 when there is no number.
int scan_number(const char* text, double& value);
