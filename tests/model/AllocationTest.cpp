// Counts heap allocations on this thread, to show that the posing hot path allocates nothing.

#include "model/figure/FigureTypeRegistry.h"
#include "model/figure/FigureUnit.h"

#include "TestSupport.h"

#include <cstdlib>
#include <new>

namespace {
// thread_local, so allocations made by other threads of the test runner are not counted.
thread_local bool Counting = false;
thread_local long Allocations = 0;

// Counts the allocations made while it lives.
class TAllocationCounter {
public:
    // Resets the shared count, so only one counter should be alive at a time.
    TAllocationCounter() {
        Allocations = 0;
        Counting = true;
    }
    ~TAllocationCounter() { Counting = false; }
    long Count() const { return Allocations; }
};
} // namespace

void* operator new(std::size_t ASize) {
    if (Counting)
        ++Allocations;
    // Asks for at least one byte, since new must return a distinct non-null pointer even for size
    // 0.
    if (void* P = std::malloc(ASize ? ASize : 1))
        return P;
    throw std::bad_alloc();
}

// Memory comes from malloc in the replaced new, so it must go back through free.
void operator delete(void* P) noexcept {
    std::free(P);
}
void operator delete(void* P, std::size_t) noexcept {
    std::free(P);
}

namespace {
class AllocationTest : public TModelTest {};
} // namespace

TEST_F(AllocationTest, CalcPointsFromAnglesAllocatesNothing) {
    auto Big = std::make_unique<TFigureType>();
    // 500 segments, so the figure is far bigger than stick type 1.
    for (uint16_t I = 0; I < 500; ++I)
        Big->AddSegment(I / 2, 10, 2, I * 0.01, TSegmentKind::line, false, 0, 0, 0);
    const uint16_t BigIndex = FigureTypes().Add(std::move(Big));
    TFigure Stick;
    Stick.SetFigType(FigureTypes(), 1);
    TFigure Large;
    Large.SetFigType(FigureTypes(), BigIndex);
    // A bent segment makes the loop run the bend code as well.
    Large.FigSegments[7].Bend = 0.5;

    {
        // All setup happens before this scope, so only the CalcPointsFromAngles calls are counted.
        TAllocationCounter Counter;
        for (int I = 0; I < 10; ++I) {
            Stick.CalcPointsFromAngles({float(I), 3});
            Large.CalcPointsFromAngles({float(I), 3});
        }
        EXPECT_EQ(Counter.Count(), 0);
    }
    // The counter itself works.
    TAllocationCounter Counter;
    // One make_unique is one call of operator new, so the count must be exactly 1.
    auto Probe = std::make_unique<int>(1);
    EXPECT_EQ(Counter.Count(), 1);
}
