/*
 * Checks the filter design functions and the two section types that run their results. A table of
 * designs, each a function of the sample rate, goes through a stability test at every listed rate;
 * two more tests pin the angle cap and compare one low-pass with its closed form. The last two
 * assign designs to sections and step them one frame at a time, to see how a tail ends and to
 * compare each lane with a JUCE filter.
 */
#include "dsp/SectionLanes.h"

#include <gtest/gtest.h>

using namespace Qorvane::dsp;

namespace
{
// A second-order section is stable when both poles lie inside the unit circle:
// |a2| < 1 and |a1| < 1 + a2 (after division by a0).
template <typename T>
bool isStable (const FilterDesign::Sections<T>& s)
{
    // With a2 = 0.5, an a1 of -1.4 passes (1.4 < 1.5) and -1.6 fails. A NaN coefficient fails too,
    // as every comparison with it is false.
    const auto a1 = s.a1 / s.a0, a2 = s.a2 / s.a0;
    return std::abs (a2) < 1 && std::abs (a1) < 1 + a2;
}

struct Design
{
    const char* name;
    std::function<FilterDesign::Sections<double> (double)> make;
};

const std::vector<Design>& everyDesign()
{
    using namespace FilterDesign;
    // Built once, on the first call, so the returned reference stays valid for the whole run.
    static const std::vector<Design> designs {
        { "warmShelf130", [] (double fs) { return lowShelf (130.0, fs, 1.4125375, 1.1885022); } },
        { "warmPeak1k", [] (double fs) { return peak (1000.0, fs, 1.0901845, 0.3); } },
        { "warmLowPass4k", [] (double fs) { return lowPass (4000.0, fs, 1.4144271226587684); } },
        { "warmHighPass22", [] (double fs) { return highPass (22.5, fs, 0.5); } },
        { "trafoShelf75", [] (double fs) { return lowShelf (75.0, fs, 1.0901845, 1.044119); } },
        { "fxHighPass175", [] (double fs) { return highPass (175.0, fs, 1.4144272); } },
        { "fxLowPass1500", [] (double fs) { return lowPass (1500.0, fs, 1.4144272); } },
        { "fxHighPass250", [] (double fs) { return highPass (250.0, fs, 1.4144272); } },
        { "fxLowPass1100", [] (double fs) { return lowPass (1100.0, fs, 1.4144272); } },
        { "claraPeak3k", [] (double fs) { return peak (3000.0, fs, 1.1885022, 0.707); } },
        { "claraPeak2k4", [] (double fs) { return peak (2400.0, fs, 1.3335215, 0.9); } },
    };
    return designs;
}
} // namespace

TEST (FilterDesign, EveryDesignIsStableAtEverySampleRate)
{
    // Without a cap, 4 kHz at 12 kHz would give the angle 2 pi / 3, past the pole of tan at pi /
    // 2: k = -0.577 and a2 / a0 = 4.16, far outside the unit circle.
    for (double fs : { 8000.0, 11025.0, 12000.0, 16000.0, 16330.0, 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 })
        for (const auto& design : everyDesign())
            EXPECT_TRUE (isStable (design.make (fs))) << design.name << " at " << fs << " Hz";
}

TEST (FilterDesign, AngleCapLeavesRatesFrom16330HzUntouched)
{
    // The highest design frequency is 4 kHz: 2 pi 4000 / 16330 is just under 0.49 pi.
    for (double fs : { 16330.0, 44100.0, 192000.0 })
        EXPECT_EQ (FilterDesign::angle (4000.0, fs), juce::MathConstants<double>::twoPi * 4000.0 / fs) << fs;

    // Uncapped these would be 0.726 pi and 0.667 pi, so both land on the same limit.
    EXPECT_DOUBLE_EQ (FilterDesign::angle (4000.0, 11025.0), 0.49 * juce::MathConstants<double>::pi);
    EXPECT_DOUBLE_EQ (FilterDesign::angle (4000.0, 12000.0), 0.49 * juce::MathConstants<double>::pi);
}

TEST (FilterDesign, LowPassDesignMatchesTheTanFormulaAt48k)
{
    // k = 1 / tan(2 pi 4000 / 48000) = 1 / tan(pi / 6) = sqrt 3.
    const auto s = FilterDesign::normalised (FilterDesign::lowPass (4000.0, 48000.0, 1.4144271226587684));
    // In numbers a0 = 3 + 2.4499 + 1 = 6.4499, so b0 = 0.1550, a1 = -0.6202 and a2 = 0.2403.
    const auto k = std::sqrt (3.0), a0 = k * k + 1.4144271226587684 * k + 1.0;
    EXPECT_NEAR (s.b0, 1.0 / a0, 1e-12);
    EXPECT_NEAR (s.b1, 2.0 / a0, 1e-12);
    EXPECT_NEAR (s.a1, 2.0 * (1.0 - k * k) / a0, 1e-12);
    EXPECT_NEAR (s.a2, (k * k - 1.4144271226587684 * k + 1.0) / a0, 1e-12);
}

TEST (Biquad, DecayingTailEndsInExactZeros)
{
    Biquad b;
    FilterDesign::assign (b, FilterDesign::highPass (22.5, 48000.0, 0.5));
    b.process (Biquad::Frame { 1.0f, 1.0f, 1.0f, 1.0f });

    // The impulse was frame 0, so the search starts at 1. The lower bound proves that the filter
    // rang at all; the upper one leaves at least the second half of the ten seconds exactly zero.
    int lastNonZero = 0;
    for (int n = 1; n < 48000 * 10; ++n)
        if (b.process (Biquad::Frame {})[0] != 0.0f)
            lastNonZero = n;

    EXPECT_GT (lastNonZero, 0);
    EXPECT_LT (lastNonZero, 48000 * 5);
}

TEST (IirSection, StepsLikeJuceFilters)
{
    // Each lane runs the arithmetic of juce::dsp::IIR::Filter<float>::processSample exactly:
    // lanes 0 and 1 one design, lanes 2 and 3 another, each lane its own signal.
    const auto first = FilterDesign::peak (3000.0f, 48000.0f, 1.1885022f, 0.707f);
    const auto second = FilterDesign::normalised (FilterDesign::highPass (175.0f, 48000.0f, 1.4144272f));
    IirSection lanes;
    FilterDesign::assign (lanes, first, second);
    auto filterFor = [] (const FilterDesign::Sections<float>& d) {
        // JUCE divides the six values by a0 itself, so the peak can be passed without normalising.
        // The filter keeps the new object in a reference-counted pointer, which frees it.
        return juce::dsp::IIR::Filter<float> (new juce::dsp::IIR::Coefficients<float> (d.b0, d.b1, d.b2, d.a0, d.a1, d.a2));
    };
    // One filter per lane, since each holds the state of its own signal.
    juce::dsp::IIR::Filter<float> reference[4] { filterFor (first), filterFor (first), filterFor (second), filterFor (second) };
    juce::Random random (7);
    for (int n = 0; n < 10000; ++n)
    {
        IirSection::Frame x;
        for (size_t k = 0; k < 4; ++k)
            x[k] = random.nextFloat() * 2.0f - 1.0f;
        const auto y = lanes.process (x);
        for (size_t k = 0; k < 4; ++k)
            ASSERT_EQ (y[k], reference[k].processSample (x[k])) << n << ", lane " << k;
    }
}
