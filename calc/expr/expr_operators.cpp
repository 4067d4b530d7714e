// The operator node kinds: one kind per operator, each with its evaluate.
#include "calc/expr/expr_node.h"

#include "calc/expr/functions.h"
#include "calc/expr/number_text.h"

namespace {

using Evaluator = double (*)(const ExprNode& node);

// A node kind: its own evaluate operation, fixed at compile time.
template <Evaluator Fn>
struct OperatorNode final : ExprNode {
    OperatorNode(int count, char kind_code) : ExprNode(count, kind_code) {}
    // Fn is a template argument, so each operator gets its own class and virtual override, and the
    // node stores no function pointer.
    double evaluate() const override { return Fn(*this); }
};

// The free evaluate is called rather than the member, so a missing operand counts as 0. Prefix
// nodes read their single operand through here as well.
double left(const ExprNode& n) { return ::evaluate(n.children[0]); }
double right(const ExprNode& n) { return ::evaluate(n.children[1]); }
// NaN compares unequal to 0 and is therefore true; negative zero is false.
bool truth(double v) { return v != 0.0; }

// || stops at a true left operand, so the right subtree is then neither evaluated nor able to
// report errors. The result is 1 or 0, never the operand: 0|3 gives 1.
double eval_or(const ExprNode& n) { return truth(left(n)) || truth(right(n)) ? 1.0 : 0.0; }
double eval_and(const ExprNode& n) { return truth(left(n)) && truth(right(n)) ? 1.0 : 0.0; }

// Comparisons round both values to single precision first.
template <bool (*Cmp)(float, float)>
double eval_compare(const ExprNode& n)
{
    float l = to_single(left(n));
    float r = to_single(right(n));
    return Cmp(l, r) ? 1.0 : 0.0;
}
// With a NaN on either side this is true, while the five comparisons below are false.
bool cmp_ne(float l, float r) { return l != r; }
bool cmp_eq(float l, float r) { return l == r; }
bool cmp_lt(float l, float r) { return l < r; }
bool cmp_gt(float l, float r) { return l > r; }
bool cmp_le(float l, float r) { return l <= r; }
bool cmp_ge(float l, float r) { return l >= r; }

// Plain arithmetic: the left child first, then the right one.
template <double (*Op)(double, double)>
double eval_left_first(const ExprNode& n)
{
    // Named locals fix the order, which shows when both operands report errors. Written as
    // arguments of one call, their order would be unspecified.
    double l = left(n);
    double r = right(n);
    return Op(l, r);
}
// POW, PX and PT evaluate the right child first.
template <double (*Op)(double, double)>
double eval_right_first(const ExprNode& n)
{
    double r = right(n);
    double l = left(n);
    return Op(l, r);
}
double op_add(double l, double r) { return l + r; }
double op_sub(double l, double r) { return l - r; }
double op_mul(double l, double r) { return l * r; }
double op_div(double l, double r) { return l / r; }

template <double (*Fn)(double)>
double eval_prefix(const ExprNode& n)
{
    return Fn(left(n));
}
// Subtracting from 0.0 turns zero into +0, where a unary minus would give -0 and flip the sign of
// a later division by it.
double fn_negate(double x) { return 0.0 - x; }
double fn_not(double x) { return truth(x) ? 0.0 : 1.0; }

template <Evaluator Fn>
ExprNode* create(int count, char kind)
{
    // When the nothrow operator new returns null, the constructor is skipped and null is passed
    // on.
    return new (std::nothrow) OperatorNode<Fn>(count, kind);
}

struct NodeKind {
    char kind;
    ExprNode* (*make)(int count, char kind);
};

// A code need only be unique within its table: '-' is subtraction here and negation in
// prefix_kinds.
constexpr NodeKind binary_kinds[] = {
    {'|', create<eval_or>},
    {'&', create<eval_and>},
    {'N', create<eval_compare<cmp_ne>>},
    {'=', create<eval_compare<cmp_eq>>},
    {'<', create<eval_compare<cmp_lt>>},
    {'>', create<eval_compare<cmp_gt>>},
    {'L', create<eval_compare<cmp_le>>},
    {'G', create<eval_compare<cmp_ge>>},
    {'-', create<eval_left_first<op_sub>>},
    {'+', create<eval_left_first<op_add>>},
    {'M', create<eval_left_first<operator_mod>>},
    {'/', create<eval_left_first<op_div>>},
    {'*', create<eval_left_first<op_mul>>},
    {'P', create<eval_right_first<operator_pow>>},
    {'X', create<eval_right_first<operator_px>>},
    {'T', create<eval_right_first<operator_pt>>},
};

// PN's code 'n' is also the kind of a number node; child_count tells the two apart.
constexpr NodeKind prefix_kinds[] = {
    {'!', create<eval_prefix<fn_not>>},
    {'-', create<eval_prefix<fn_negate>>},
    {'b', create<eval_prefix<function_abs>>},
    {'g', create<eval_prefix<function_log>>},
    {'l', create<eval_prefix<function_ln>>},
    {'e', create<eval_prefix<function_exp>>},
    {'s', create<eval_prefix<function_sin>>},
    {'i', create<eval_prefix<function_arcsin>>},
    {'c', create<eval_prefix<function_cos>>},
    {'o', create<eval_prefix<function_arccos>>},
    {'t', create<eval_prefix<function_tan>>},
    {'a', create<eval_prefix<function_arctan>>},
    {'n', create<eval_prefix<function_pn>>},
    {'f', create<eval_prefix<function_lfact>>},
};

template <std::size_t N>
ExprNode* make_kind(const NodeKind (&table)[N], char kind, int count)
{
    for (const NodeKind& k : table)
        if (k.kind == kind)
            return k.make(count, kind);
    // Callers see the same null for an unknown kind as for exhausted memory.
    return nullptr;
}

} // namespace

ExprNode* make_binary_node(char kind, ExprNode* left_child, ExprNode* right_child)
{
    ExprNode* node = make_kind(binary_kinds, kind, 2);
    // On null the operands have not been taken over; the caller still owns both and must keep or
    // dispose of them.
    if (node) {
        set_child(*node, 0, left_child);
        set_child(*node, 1, right_child);
    }
    return node;
}

ExprNode* make_prefix_node(char kind, ExprNode* operand)
{
    ExprNode* node = make_kind(prefix_kinds, kind, 1);
    if (node)
        set_child(*node, 0, operand);
    return node;
}
