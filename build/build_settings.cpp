/*
 * Turns the Intro and Tempo texts into numbers for a build. Tempo is rewritten in place, and
 * TempoTextAfterBuild runs the same steps on a copy.
 */
#include "build_settings.h"

#include "header_bytes.h"
#include "song/field_rules.h"
#include "song/numeric_value.h"

std::int32_t BuildIntro(std::string_view intro) { return FloorToInt32(NumericValue(intro)); }

double SettleBuildTempo(
    std::string& tempo, const std::function<void(const std::string&)>& rewritten)
{
    const auto rewrite = [&](std::string text) {
        if (text == tempo)
            return;
        tempo = std::move(text);
        if (rewritten)
            rewritten(tempo);
    };
    if (TempoNeedsRule(NumericValue(tempo)))
        rewrite(TempoRuleText(tempo));
    if (NumericValue(tempo) == 64)
        rewrite("0");
    // Read between the two rewrites: "64" has become "0" here, so 0 is returned though the text
    // ends as "64".
    const double value = NumericValue(tempo);
    if (NumericValue(tempo) == 0)
        rewrite("64");
    return value;
}

std::string TempoTextAfterBuild(std::string_view tempo)
{
    std::string text(tempo);
    SettleBuildTempo(text);
    return text;
}
