#pragma once

#include <string>

namespace kavro::lv2
{
// Mends what JUCE's LV2 generator writes wrongly about a plug-in's parameters, in its own text
// form (one statement a line):
// - scale points are written normalised (0..1) while the range is the plain one: each point
//   moves into the range, so a three-way choice reads 0, 1, 2 and not 0, 0.5, 1;
// - lv2:portProperty belongs to ports, not parameters: a switch (toggled) becomes a parameter of
//   range atom:Bool and a choice (enumeration) one of range atom:Int, which is how LV2 hosts
//   tell them apart;
// - an empty maintainer e-mail (<>) resolves to the file's own path: it is left out.
std::string mendTurtle (const std::string& turtle);
} // namespace kavro::lv2
