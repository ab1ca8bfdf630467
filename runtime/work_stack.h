// A walk over nested data keeps its way back here, not on the machine stack, so that it goes to any depth
// that fits in memory, the same on every build and whatever the stack's size. Each frame records how far
// the walk has got in one sequence on that way back. The first few frames need no allocation.
//
// Recursion is quicker still, so the walks that ordinary programs make often (the operators, comparison,
// printing) recurse over the outermost RECURSIVE_LEVELS levels, whose machine stack is bounded, and
// only a sequence nested deeper than that goes to the walk.
#pragma once

#include <cstddef>
#include <type_traits>
#include <vector>

namespace runtime {

constexpr int RECURSIVE_LEVELS = 8;

template <typename Frame>
class WorkStack {
    static_assert(std::is_trivially_copyable_v<Frame>);

public:
    WorkStack() = default;
    WorkStack(const WorkStack&) = delete;
    WorkStack& operator=(const WorkStack&) = delete;

    bool empty() const { return depth == 0; }

    void push(const Frame& frame) {
        if (depth < NEAR) {
            near[depth] = frame;
        } else {
            far.push_back(frame);
        }
        ++depth;
    }

    Frame pop() {
        --depth;
        if (depth < NEAR) return near[depth];
        const Frame frame = far.back();
        far.pop_back();
        return frame;
    }

private:
    static constexpr std::size_t NEAR = 8;

    std::size_t depth = 0;
    Frame near[NEAR];
    std::vector<Frame> far;
};

}  // namespace runtime
