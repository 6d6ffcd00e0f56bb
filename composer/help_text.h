#pragma once

#include <string>
#include <string_view>
#include <vector>

// The composer window's help is the README's own text: the sections that describe composer
// mode, found by their headings, so there is one home for what the help says.

// The key chart's heading (F1 shows this section).
inline constexpr const char* kKeyChartHeading = "### Keys of the composer window";
// The sections of the composer guide, in order.
std::vector<std::string> ComposerGuideHeadings();

// Each section whose heading line is one of `headings` (exactly, with its "#" marks), from
// that line to the next heading of the same or a higher level, in the order asked for; a
// heading not found is skipped.
std::string HelpSections(std::string_view markdown, const std::vector<std::string>& headings);
