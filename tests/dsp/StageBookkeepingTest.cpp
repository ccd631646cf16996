#include "dsp/Drift.h"
#include "dsp/StageControl.h"
#include "dsp/StageResetRule.h"

#include <gtest/gtest.h>

using namespace Qorvane::dsp;

TEST (StageResetRule, ResetsASwitchedOnStageWhileItsMixIsLowOrTheInputSilent)
{
    using Flags = StageResetRule::Flags;
    StageResetRule rule;
    const Flags off {}, warmOn { true, false, false, false };

    // Switched on from off with the mix still at 0: reset at once.
    EXPECT_EQ (rule.update (warmOn, { 0.0f, 0, 0, 0 }, 0.5f), warmOn);
    // Staying on: no new reset.
    EXPECT_EQ (rule.update (warmOn, { 0.5f, 0, 0, 0 }, 0.5f), off);

    // Off and on again while the mix is still above 0.001 and the input is loud: pending.
    EXPECT_EQ (rule.update (off, { 0.9f, 0, 0, 0 }, 0.5f), off);
    EXPECT_EQ (rule.update (warmOn, { 0.8f, 0, 0, 0 }, 0.5f), off);
    EXPECT_EQ (rule.update (warmOn, { 0.9f, 0, 0, 0 }, 0.5f), off);
    // ... until the input falls silent.
    EXPECT_EQ (rule.update (warmOn, { 1.0f, 0, 0, 0 }, 0.000001f), warmOn);
    EXPECT_EQ (rule.update (warmOn, { 1.0f, 0, 0, 0 }, 0.0f), off);
}

TEST (StageResetRule, EachStageKeepsItsOwnFlags)
{
    StageResetRule rule;
    const StageResetRule::Flags all { true, true, true, true };
    const StageResetRule::Mixes mixes { 0.0f, 0.5f, 0.001f, 0.0011f };
    EXPECT_EQ (rule.update (all, mixes, 1.0f), (StageResetRule::Flags { true, false, true, false }));
    EXPECT_EQ (rule.update (all, { 0, 0.5f, 0, 0.5f }, 1.0f), (StageResetRule::Flags {}));
    EXPECT_EQ (rule.update (all, { 0, 0.0005f, 0, 0.5f }, 1.0f), (StageResetRule::Flags { false, true, false, false }));

    // Preparation drops what is pending; stages already on do not arm again.
    rule.clearPending();
    EXPECT_EQ (rule.update (all, { 0, 0, 0, 0 }, 0.0f), (StageResetRule::Flags {}));
}

TEST (ModeBlend, MovingAndVintageActive)
{
    const float resting[3] { 0.0f, 0.0f, 0.0f }, moving[3] { 0.1f, 0.2f, 0.3f }, nearlyStill[3] { 0.5f, 0.5f, 0.5000005f };
    EXPECT_FALSE (ModeBlend::isMoving (false, resting, 3));
    EXPECT_TRUE (ModeBlend::isMoving (true, resting, 3));
    EXPECT_TRUE (ModeBlend::isMoving (false, moving, 3));
    EXPECT_FALSE (ModeBlend::isMoving (false, nearlyStill, 3));
    EXPECT_FALSE (ModeBlend::isMoving (false, moving, 1));

    EXPECT_FALSE (ModeBlend::vintageActive (0.00001f, false));
    EXPECT_TRUE (ModeBlend::vintageActive (0.000011f, false));
    EXPECT_TRUE (ModeBlend::vintageActive (0.0f, true));
}

TEST (Drift, StaysWithinItsRangeAndMoves)
{
    // Targets lie within +-0.004 and the drift approaches them one one-pole step per block.
    Drift drift;
    drift.prepare (48000.0);
    EXPECT_EQ (drift.getDrift(), 0.0f);
    bool moved = false;
    for (int block = 0; block < 20000; ++block)
    {
        const auto d = drift.advance (512);
        ASSERT_LE (std::abs (d), 0.004f);
        moved = moved || d != 0.0f;
    }
    EXPECT_TRUE (moved);

    drift.prepare (48000.0);
    EXPECT_EQ (drift.getDrift(), 0.0f);
}
