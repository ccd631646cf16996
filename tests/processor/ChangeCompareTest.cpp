/*
 * Checks, from tables of inputs and expected results, the rounding and tolerance that decide
 * whether two parameter values differ, and the modular 32-bit time arithmetic that decides whether
 * a suppression window is still open. The time rows pass plain numbers, so no clock is read.
 */
#include "StateTestSupport.h"
#include "processor/ChangeCompare.h"
#include "processor/DirtySuppression.h"

#include <gtest/gtest.h>

TEST (ChangeCompare, QuantisesEachParameterAtItsResolution)
{
    // Exact ties go to the even step: 0.125 is 12.5 hundredths and gives 0.12, while 0.135 gives
    // 0.14. The filter ends differ: 9.4 gives 0, and 20000.5 gives 20001 rather than the even
    // 20000.
    struct Row { const char* id; double value; double quantised; };
    const Row rows[] {
        { "inGainDb", -3.004, -3.0 },    { "inGainDb", -3.006, -3.01 },  { "releaseMs", 150.004, 150.0 },
        { "releaseMs", 150.01, 150.01 }, { "clampCeilDb", 0.125, 0.12 }, { "outGainDb", 0.135, 0.14 },
        { "inputHpf", 9.4, 0.0 },        { "inputHpf", 9.5, 10.0 },      { "inputHpf", 10.5, 10.0 },
        { "inputHpf", 11.5, 12.0 },      { "inputLpf", 20000.4, 20000.0 }, { "inputLpf", 20000.5, 20001.0 },
        { "inputLpf", 100.5, 100.0 },    { "mode", 0.5, 0.0 },           { "mode", 1.5, 2.0 },
        { "safeLimiterMode", 2.4, 2.0 }, { "warm", 0.6, 1.0 },
    };
    for (const auto& row : rows)
        EXPECT_DOUBLE_EQ (quantiseForCompare (row.id, row.value), row.quantised) << row.id << " " << row.value;
}

TEST (ChangeCompare, FilterPositionsInsideTheOffZoneAreEquivalent)
{
    KavroAudioProcessor p;
    EXPECT_TRUE (valuesEquivalent (p.apvts, "inputHpf", 0.0f, 0.019f));
    EXPECT_FALSE (valuesEquivalent (p.apvts, "inputHpf", 0.0f, 0.02f));
    EXPECT_TRUE (valuesEquivalent (p.apvts, "inputLpf", 1.0f, 0.985f));
    EXPECT_FALSE (valuesEquivalent (p.apvts, "inputLpf", 1.0f, 0.97f));
}

TEST (DirtySuppression, WindowsSurviveTheCounterWrap)
{
    using namespace DirtySuppression;
    // An end of 100 lies 356 ms after this time: 256 to the wrap and 100 beyond it.
    constexpr juce::uint32 nearWrap = 0xffffff00u;
    struct Row { juce::uint32 end, now; bool active; };
    // An end of 0 seen from 3000000000 is 1294967296 ahead modulo 2^32. A signed difference alone
    // would call that active; the longest window length rules it out.
    const Row rows[] {
        { 1250, 1000, true },                { 1000, 1000, false },          { 999, 1000, false },
        { nearWrap + 250, nearWrap, true },  { 100, nearWrap, true },        { nearWrap, 100, false },
        { 0, 3000000000u, false },           { 0, 0x80000000u, false },      { 1000 + longestWindowMs + 1, 1000, false },
    };
    for (const auto& row : rows)
        EXPECT_EQ (isActive (row.end, row.now), row.active) << row.end << " at " << row.now;

    EXPECT_TRUE (lengthens (100, 200, 50));
    EXPECT_FALSE (lengthens (200, 100, 50));
    EXPECT_TRUE (lengthens (nearWrap + 100, 50, nearWrap));   // 50 lies after the wrap
    EXPECT_FALSE (lengthens (50, nearWrap + 100, nearWrap));
    EXPECT_TRUE (lengthens (0, 10, 3000000000u));             // a stale end is replaced
}
