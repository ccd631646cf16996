#pragma once

#include <juce_core/juce_core.h>

// A slot's preset key comes from a host project, a clipboard or a preset load and goes back into
// the host project. Real keys name a file under the presets folder ("User/" and a name of at most
// 36 characters). A far longer key, or one holding a control character, names no preset and could
// grow the saved state past what a restore reads: the XML writer spends up to ten bytes on each
// character that is not plain ASCII.
inline constexpr int maxPresetKeyLength = 1024;

inline bool isAcceptablePresetKey (const juce::String& key)
{
    int length = 0;
    for (auto p = key.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p < 32 || *p == 127 || ++length > maxPresetKeyLength)
            return false;
    return true;
}
