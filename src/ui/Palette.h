/*
 * Holds the shared colours as ARGB constants, all fully opaque. Being inline, they have one
 * definition however many files include them. Drawing code that needs translucency sets its own
 * alpha on a copy, as QorvaneHitboxLNF does with nearBlack.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

// The colours every screen of the editor draws with.
namespace Palette
{
inline const juce::Colour nearBlack     { 0xff1c1c1cu };
inline const juce::Colour buttonFace    { 0xff2d2d2du };
inline const juce::Colour textDim       { 0xff6d6e71u };
inline const juce::Colour cream         { 0xfff2f0e9u };
inline const juce::Colour menuFace      { 0xff383838u };
inline const juce::Colour menuFaceHover { 0xff4c4c4cu };
inline const juce::Colour accent        { 0xffea7993u };
inline const juce::Colour accentHover   { 0xffd368acu };
inline const juce::Colour ledHot        { 0xffd864acu };
inline const juce::Colour ledClip       { 0xffc01c2cu };
inline const juce::Colour ledNormal     { 0xffffffffu };
inline const juce::Colour textMuted     { 0xff8e8e8eu };
} // namespace Palette
