/*
 * Makes blurred shadow images on first request and returns the stored one afterwards. Requests are
 * normalised, turned into a key and looked up; only a miss draws and blurs. Nothing is evicted, so
 * each new size or style adds an image for good.
 */
#include "ui/ShadowCache.h"

#include "ui/StackBlur.h"

#include <map>
#include <tuple>

namespace
{
// width, height, corner radius x 100, blur, colour as signed ARGB
using ShadowKey = std::tuple<int, int, int, int, int>;

std::map<ShadowKey, juce::Image>& shadowImages()
{
    // Never destroyed: the images outlive every editor and are shared by all instances.
    static auto* images = new std::map<ShadowKey, juce::Image>();
    return *images;
}

juce::Image makeShadowImage (int width, int height, juce::Colour colour, int blur, float cornerRadius)
{
    const auto padding = shadowPadding (blur);
    juce::Image image (juce::Image::ARGB, width + 2 * padding, height + 2 * padding, true);

    {
        // Scoped so that the Graphics is finished with the image before the blur works on its
        // pixels.
        juce::Graphics g (image);
        g.setColour (colour);
        g.fillRoundedRectangle ((float) padding, (float) padding, (float) width, (float) height, cornerRadius);
    }

    // The padding follows the uncapped blur: a blur of 300 is applied as 254 but padded by 606.
    applyStackBlur (image, juce::jmin (blur, 254));
    return image;
}
} // namespace

const juce::Image& getCachedShadowImage (int width, int height, juce::Colour colour, int blur, float cornerRadius)
{
    // Raised before the key is built, so that blur 0 and blur 2 share an entry.
    width = juce::jmax (1, width);
    height = juce::jmax (1, height);
    blur = juce::jmax (minimumShadowBlur, blur);

    const ShadowKey key { width, height, juce::roundToInt (cornerRadius * 100.0f), blur, (int) colour.getARGB() };
    auto& images = shadowImages();

    if (auto found = images.find (key); found != images.end())
        return found->second;

    // The returned reference stays valid as the map grows, because std::map doesn't move its
    // elements.
    return images.emplace (key, makeShadowImage (width, height, colour, blur, cornerRadius)).first->second;
}

int getShadowCacheEntryCount()
{
    return (int) shadowImages().size();
}
