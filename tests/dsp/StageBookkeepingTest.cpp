#include "dsp/CharacterStage.h"
#include "dsp/Drift.h"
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

TEST (StageRamps, RampMovesAndVintageActive)
{
    const float resting[3] { 0.0f, 0.0f, 0.0f }, moving[3] { 0.1f, 0.2f, 0.3f }, nearlyStill[3] { 0.5f, 0.5f, 0.5000005f };
    EXPECT_FALSE (rampMoves (resting, 3));
    EXPECT_TRUE (rampMoves (moving, 3));
    EXPECT_FALSE (rampMoves (nearlyStill, 3));
    EXPECT_FALSE (rampMoves (moving, 1));

    // Above the floor of 0.00001, or anywhere while the mode moves.
    const Float4 modes { 0.0f, 0.00001f, 0.000011f, 1.0f };
    const auto still = StageRamps { nullptr, nullptr, false }.vintageActive (modes);
    const auto blending = StageRamps { nullptr, nullptr, true }.vintageActive (modes);
    for (int lane = 0; lane < 4; ++lane)
    {
        EXPECT_EQ (still[lane] != 0, lane >= 2) << lane;
        EXPECT_NE (blending[lane], 0) << lane;
    }
}

TEST (Drift, StaysWithinItsRangeAndMoves)
{
    // Targets lie within +-0.004 and the drift approaches them one one-pole step per block.
    Drift drift;
    drift.prepare (48000.0);
    EXPECT_EQ (drift.advance (0), 0.0f);
    bool moved = false;
    for (int block = 0; block < 20000; ++block)
    {
        const auto d = drift.advance (512);
        ASSERT_LE (std::abs (d), 0.004f);
        moved = moved || d != 0.0f;
    }
    EXPECT_TRUE (moved);

    drift.prepare (48000.0);
    EXPECT_EQ (drift.advance (0), 0.0f);
}
