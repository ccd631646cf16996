/*
 * Paints a two-pixel strip behind button pairs that meet edge to edge and skips pairs with a null
 * side.
 */
#include "rescale/JoinedUnderlay.h"

namespace qorRescale
{
void JoinedUnderlay::paint (juce::Graphics& g)
{
    g.setColour (colour);

    for (auto& [left, right] : pairs)
    {
        if (left == nullptr || right == nullptr)
            continue;

        const auto a = left->getBounds(), b = right->getBounds();
        // Buttons spanning 0-40 and 40-80 get a strip from 39 to 41.
        if (a.getRight() == b.getX() && a.getY() == b.getY() && a.getHeight() == b.getHeight())
            g.fillRect (a.getRight() - 1, a.getY(), 2, a.getHeight());
    }
}
} // namespace qorRescale
