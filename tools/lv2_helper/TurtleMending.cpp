/*
 * Rewrites Turtle text line by line. mendTurtle copies lines through until the next one declares a
 * parameter, then gathers that statement up to its closing full stop in a ParameterBlock, mends it
 * and writes it out. The block is collected whole because its range and kind may stand after the
 * lines they affect. All matching is on plain text, so it depends on the generator's spacing and
 * line layout.
 */
#include "TurtleMending.h"

#include <cstdlib>
#include <sstream>
#include <vector>

namespace kavro::lv2
{
namespace
{
bool contains (const std::string& text, const std::string& part)
{
    return text.find (part) != std::string::npos;
}

// The number that follows a key on a line such as "\tlv2:maximum 2\t ;".
double numberAfter (const std::string& line, const std::string& key)
{
    // The key must be in the line; callers check that first.
    return std::strtod (line.c_str() + line.find (key) + key.size(), nullptr);
}

std::string formatNumber (double value)
{
    // Default stream formatting writes 2.0 as 2, with at most six significant digits.
    std::ostringstream os;
    os << value;
    return os.str();
}

struct ParameterBlock
{
    std::vector<std::string> lines;

    void mend()
    {
        // Without limits in the block, this range leaves the scale points at their values.
        double minimum = 0.0, maximum = 1.0;
        bool toggled = false, enumeration = false;
        for (const auto& line : lines)
        {
            if (contains (line, "lv2:minimum "))
                minimum = numberAfter (line, "lv2:minimum ");
            if (contains (line, "lv2:maximum "))
                maximum = numberAfter (line, "lv2:maximum ");
            if (contains (line, "lv2:portProperty"))
            {
                toggled = contains (line, "lv2:toggled");
                enumeration = contains (line, "lv2:enumeration");
            }
        }

        std::vector<std::string> mended;
        for (auto line : lines)
        {
            if (contains (line, "lv2:portProperty"))
                continue;
            // A block marked as both becomes a Bool.
            if (contains (line, "rdfs:range atom:Float") && (toggled || enumeration))
                line.replace (line.find ("atom:Float"), 10, toggled ? "atom:Bool" : "atom:Int");
            if (const auto at = line.find ("rdf:value "); at != std::string::npos)
            {
                const auto normalised = numberAfter (line, "rdf:value ");
                // 10 is the length of "rdf:value ". With no space or semicolon after the number,
                // the replacement runs to the end of the line.
                const auto start = at + 10, end = line.find_first_of (" ;", start);
                // In a range of -24 to 24, 0.75 becomes -24 + 0.75 * 48 = 12.
                line.replace (start, end - start, formatNumber (minimum + normalised * (maximum - minimum)));
            }
            mended.push_back (line);
        }
        lines.swap (mended);
    }
};

bool endsStatement (const std::string& line)
{
    const auto last = line.find_last_not_of (" \t");
    return last != std::string::npos && line[last] == '.';
}

bool isEmptyMailbox (const std::string& line)
{
    const auto first = line.find_first_not_of (" \t");
    return first != std::string::npos && line.compare (first, std::string::npos, "foaf:mbox <> ;") == 0;
}

std::vector<std::string> splitLines (const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in (text);
    for (std::string line; std::getline (in, line);)
        lines.push_back (line);
    return lines;
}
} // namespace

std::string mendTurtle (const std::string& turtle)
{
    const auto lines = splitLines (turtle);
    std::ostringstream out;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        // A parameter statement starts with its name, followed by "a lv2:Parameter".
        if (i + 1 < lines.size() && contains (lines[i + 1], "a lv2:Parameter"))
        {
            ParameterBlock block;
            // Shares i with the outer loop and stops on the closing line, which the outer ++i then
            // steps past. Without a full stop the block runs to the end of the text.
            for (; i < lines.size(); ++i)
            {
                block.lines.push_back (lines[i]);
                if (endsStatement (lines[i]))
                    break;
            }
            block.mend();
            for (const auto& mended : block.lines)
                out << mended << '\n';
        }
        else if (! isEmptyMailbox (lines[i]))
        {
            out << lines[i] << '\n';
        }
    }
    return out.str();
}
} // namespace kavro::lv2
