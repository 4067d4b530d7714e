// The expression tree: one node kind per operator, each with its own
// evaluate operation, and the guarded setting of a node's children.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

constexpr int EXPR_NODE_MAX_CHILDREN = 4;

struct ExprNode {
    std::int16_t child_count;                     // 0 number, 1 prefix, 2 binary
    ExprNode* children[EXPR_NODE_MAX_CHILDREN];   // the first child_count are used
    char kind;                                    // operator kind code; 'n' for a number

    ExprNode(int count, char kind_code);
    virtual ~ExprNode() = default;
    ExprNode(const ExprNode&) = delete;
    ExprNode& operator=(const ExprNode&) = delete;

    // The node's value; children are evaluated as the operator needs them.
    virtual double evaluate() const = 0;

    // Nodes come from node_allocator and never throw: null when it fails.
    // Released blocks are kept, by size, for the next nodes of that size
    // while node_allocator is malloc: a pipe of many calculations allocates
    // the same few sizes over and over.
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* block, std::size_t size) noexcept;
};

struct NumberNode final : ExprNode {
    double value;
    explicit NumberNode(double v) : ExprNode(0, 'n'), value(v) {}
    double evaluate() const override { return value; }
};

// Sets child index of node; an index not below child_count reports error
// code 3 through error_hook and sets nothing. Returns whether it was set.
bool set_child(ExprNode& node, int index, ExprNode* child);

// The value of a node; a missing node (left by a failed parse) is 0.
double evaluate(const ExprNode* node);

// Releases node and everything under it.
void dispose_tree(ExprNode* node);

// New nodes, or null when no memory is left. The operator kinds are the
// one-character codes of the operator tables ('+', 'M', 'P', 's', ...);
// an unknown kind gives null.
NumberNode* make_number_node(double value);
ExprNode* make_binary_node(char kind, ExprNode* left, ExprNode* right);
ExprNode* make_prefix_node(char kind, ExprNode* operand);

// Where node memory comes from (malloc unless a test replaces it); it
// returns null when no memory is left.
using NodeAllocator = void* (*)(std::size_t size);
extern NodeAllocator node_allocator;
