/*
 * Blurs an image with a weighted moving average whose cost per pixel does not grow with the
 * radius. Each row and then each column of a channel goes through blurLine, which keeps running
 * sums over a ring of recent samples and replaces the division by the total weight with a table
 * lookup, multiply and shift.
 */
#include "ui/StackBlur.h"

#include <array>
#include <vector>

namespace
{
constexpr int maxRadius = 254;

// The classic multiplier and shift tables: mul / 2^shift approximates 1 / (radius + 1)^2,
// with the multiplier kept in 257..512 so that a sum times it fits in 32 bits.
struct BlurTables
{
    std::array<juce::uint32, maxRadius + 1> mul {};
    std::array<int, maxRadius + 1> shift {};

    constexpr BlurTables()
    {
        for (juce::uint64 r = 0; r <= maxRadius; ++r)
        {
            const auto divisor = (r + 1) * (r + 1);
            int s = 0;
            // Takes the first shift whose rounded-up quotient exceeds 256. Radius 1 has divisor 4:
            // shift 10 gives 256, so 11 is taken with multiplier 512, and 512 / 2048 is exactly
            // 1/4. Rounding up keeps a flat area from darkening by one.
            while (((juce::uint64 { 1 } << s) + divisor - 1) / divisor <= 256)
                ++s;
            mul[r] = (juce::uint32) (((juce::uint64 { 1 } << s) + divisor - 1) / divisor);
            shift[r] = s;
        }
    }
};

constexpr BlurTables tables;

// Blurs `count` samples of one channel spaced `stride` bytes apart.
void blurLine (juce::uint8* first, int count, int stride, int radius, std::vector<juce::uint8>& stack)
{
    const auto div = 2 * radius + 1;
    const auto mul = (juce::uint64) tables.mul[(size_t) radius];
    const auto shift = tables.shift[(size_t) radius];
    const auto last = count - 1;
    auto at = [first, stride] (int i) -> juce::uint8& { return first[(size_t) i * (size_t) stride]; };

    juce::uint32 sum = 0, sumIn = 0, sumOut = 0;

    // Before the first sample the line is taken to continue with its edge value. For radius 1 the
    // weights are 1, 2, 1: the edge counts 1 + 2 times here, its right neighbour once below.
    for (int i = 0; i <= radius; ++i)
    {
        const auto p = at (0);
        stack[(size_t) i] = p;
        sum += p * (juce::uint32) (i + 1);
        sumOut += p;
    }

    for (int i = 1; i <= radius; ++i)
    {
        const auto p = at (juce::jmin (i, last));
        stack[(size_t) (i + radius)] = p;
        sum += p * (juce::uint32) (radius + 1 - i);
        sumIn += p;
    }

    auto sp = radius;

    for (int x = 0; x < count; ++x)
    {
        at (x) = (juce::uint8) ((sum * mul) >> shift);

        // The samples up to the centre each lose one weight and those after it gain one, so two
        // sums move the whole window.
        sum -= sumOut;
        auto& oldest = stack[(size_t) ((sp + div - radius) % div)];
        sumOut -= oldest;

        // Reads ahead of the writes: the pixel just overwritten has its original value in the
        // stack already.
        const auto incoming = at (juce::jmin (x + radius + 1, last));
        oldest = incoming;
        sumIn += incoming;
        sum += sumIn;

        sp = (sp + 1) % div;
        const auto centre = stack[(size_t) sp];
        sumOut += centre;
        sumIn -= centre;
    }
}
} // namespace

void applyStackBlur (juce::Image& image, int radius)
{
    radius = juce::jlimit (1, maxRadius, radius);

    if (! image.isValid())
        return;

    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
    const auto channels = data.pixelStride;
    // One buffer serves every line, as blurLine refills all 2 * radius + 1 slots at its start.
    std::vector<juce::uint8> stack ((size_t) (2 * radius + 1));

    for (int y = 0; y < data.height; ++y)
        for (int c = 0; c < channels; ++c)
            blurLine (data.getLinePointer (y) + c, data.width, data.pixelStride, radius, stack);

    for (int x = 0; x < data.width; ++x)
        for (int c = 0; c < channels; ++c)
            blurLine (data.getPixelPointer (x, 0) + c, data.height, data.lineStride, radius, stack);
}
