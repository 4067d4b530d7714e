// Node memory, guarded children, evaluation of a possibly missing node.
#include "calc/expr/expr_node.h"

#include "calc/expr/error_report.h"

#include <cstdlib>

// Allocates, links, evaluates and frees the tree's nodes. Blocks come through the replaceable
// node_allocator but go back through std::free, so a replacement must hand out memory that free
// accepts. A parent owns its children: dispose_tree releases them before the parent itself.
NodeAllocator node_allocator = std::malloc;

ExprNode::ExprNode(int count, char kind_code)
    : child_count(static_cast<std::int16_t>(count)), children{}, kind(kind_code)
{
}

void* ExprNode::operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return node_allocator(size);
}

void ExprNode::operator delete(void* block) noexcept
{
    std::free(block);
}

bool set_child(ExprNode& node, int index, ExprNode* child)
{
    if (index < 0 || index >= node.child_count) {
        error_hook(BAD_CHILD_INDEX, "");
        return false;
    }
    node.children[index] = child;
    return true;
}

double evaluate(const ExprNode* node)
{
    return node ? node->evaluate() : 0.0;
}

void dispose_tree(ExprNode* node)
{
    if (!node)
        return;
    // Slots never set are null and end the recursion, so a half-filled node can be disposed of
    // too.
    for (int i = 0; i < node->child_count; ++i)
        dispose_tree(node->children[i]);
    delete node;
}

NumberNode* make_number_node(double value)
{
    return new (std::nothrow) NumberNode(value);
}
