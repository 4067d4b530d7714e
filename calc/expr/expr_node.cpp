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

namespace {

// Released node blocks by size in words; each list holds blocks of one
// size only, so a block is reused only for a node of its own size.
constexpr std::size_t kept_sizes = 16;
// Under the address sanitizer (told by GCC's macro, or clang's feature test)
// every block goes back, so that a node used after its release is caught.
#if defined(__SANITIZE_ADDRESS__)
#define EXPR_NODES_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define EXPR_NODES_SANITIZED 1
#endif
#endif
#ifdef EXPR_NODES_SANITIZED
constexpr int kept_per_size = 0;
#else
constexpr int kept_per_size = 64;
#endif
struct KeptBlock {
    KeptBlock* next;
};
KeptBlock* kept[kept_sizes];
int kept_count[kept_sizes];

std::size_t size_slot(std::size_t size)
{
    return size % sizeof(void*) == 0 ? size / sizeof(void*) : kept_sizes;
}

} // namespace

void* ExprNode::operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    std::size_t slot = size_slot(size);
    // A test's allocator decides every block it is asked for.
    if (node_allocator == std::malloc && slot < kept_sizes && kept[slot]) {
        KeptBlock* block = kept[slot];
        kept[slot] = block->next;
        --kept_count[slot];
        return block;
    }
    return node_allocator(size);
}

void ExprNode::operator delete(void* block, std::size_t size) noexcept
{
    std::size_t slot = size_slot(size);
    if (block && slot < kept_sizes && kept_count[slot] < kept_per_size) {
        auto* kept_block = static_cast<KeptBlock*>(block);
        kept_block->next = kept[slot];
        kept[slot] = kept_block;
        ++kept_count[slot];
        return;
    }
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
