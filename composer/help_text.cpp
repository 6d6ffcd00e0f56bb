/*
 * Cuts chosen sections out of a markdown text by comparing whole lines with the headings asked
 * for. The text is split into lines first; each heading is then looked up from the top, and its
 * section is copied up to a heading at the same depth or nearer the top.
 */
#include "help_text.h"

#include <cstddef>

namespace {

// The level of a heading line ("## x" is 2), or 0 for any other line.
std::size_t HeadingLevel(std::string_view line)
{
    std::size_t level = 0;
    while (level < line.size() && line[level] == '#')
        ++level;
    // The space is required: "#tag" and a bare "##" count as ordinary text and so end no section.
    return level > 0 && level < line.size() && line[level] == ' ' ? level : 0;
}

} // namespace

std::vector<std::string> ComposerGuideHeadings()
{
    return { "## The composer window", "## Composer mode and song files",
        "## Entering notes from the keyboard and from MIDI (composer mode)" };
}

std::string HelpSections(std::string_view markdown, const std::vector<std::string>& headings)
{
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < markdown.size();) {
        const std::size_t end = markdown.find('\n', start);
        const std::size_t stop = end == std::string_view::npos ? markdown.size() : end;
        lines.push_back(markdown.substr(start, stop - start));
        start = stop + 1;
    }
    std::string text;
    for (const std::string& heading : headings) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i] != heading)
                continue;
            const std::size_t level = HeadingLevel(lines[i]);
            text.append(lines[i]).append("\n");
            for (std::size_t j = i + 1; j < lines.size(); ++j) {
                const std::size_t next = HeadingLevel(lines[j]);
                // Under "## x", a "### y" is copied along, while "## z" or "# w" ends the section.
                if (next != 0 && next <= level)
                    break;
                text.append(lines[j]).append("\n");
            }
            text.append("\n");
            // A heading that occurs twice gives its first section only.
            break;
        }
    }
    return text;
}
