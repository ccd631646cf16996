#pragma once

#include <array>

namespace Qorvane::dsp
{
// Clears a character stage's memory when it is switched on: at once while its mix is still
// near zero, else as soon as the input falls silent.
class StageResetRule
{
public:
    enum Stage
    {
        warm,
        clara,
        grit,
        fx,
        numStages
    };

    using Flags = std::array<bool, numStages>;
    using Mixes = std::array<float, numStages>;

    // Once per block: which stages to reset now. mixAtBlockStart holds each stage's smoother
    // value before the block, inputPeak the largest input magnitude of the block.
    Flags update (const Flags& on, const Mixes& mixAtBlockStart, float inputPeak) noexcept
    {
        Flags resets {};
        for (size_t s = 0; s < numStages; ++s)
        {
            if (on[s] && ! stageWasOn[s])
                stageResetPending[s] = true;
            stageWasOn[s] = on[s];

            if (stageResetPending[s] && (mixAtBlockStart[s] <= 0.001f || inputPeak <= 0.000001f))
            {
                resets[s] = true;
                stageResetPending[s] = false;
            }
        }
        return resets;
    }

    // Preparation drops pending resets and keeps what was on.
    void clearPending() noexcept { stageResetPending = {}; }

private:
    Flags stageWasOn {}, stageResetPending {};
};
} // namespace Qorvane::dsp
