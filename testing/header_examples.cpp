/*
 * Runs a header's examples against the checks a test supplies, and gives those checks their
 * helpers. CheckHeaderExamples reads the header, reports its unreadable lines, then looks up each
 * example's check by name and calls it. Units, Bytes and Value turn the text of an example into
 * values, and SettingsNamed turns a name into settings.
 */
#include "testing/header_examples.h"

#include <sstream>

#include <gtest/gtest.h>

#include "testing/example_settings.h"

namespace korveline::testing {

void CheckHeaderExamples(std::string_view header,
                         const std::map<std::string, ExampleChecker, std::less<>>& checks) {
    const HeaderExampleLines lines = ReadExampleLines(header);
    // Ends the call here, as the later steps need the lines that were read.
    ASSERT_TRUE(lines.read) << "cannot read " << header;
    EXPECT_FALSE(lines.examples.empty()) << "no examples in " << header;
    for (const std::string& line : lines.unreadable) {
        ADD_FAILURE() << header << ":" << line << ": looks like an example but is none";
    }
    for (const HeaderExample& example : lines.examples) {
        std::ostringstream where;
        where << header << ":" << example.line << ": " << example.text;
        SCOPED_TRACE(where.str());
        const auto check = checks.find(example.name);
        if (check == checks.end()) {
            ADD_FAILURE() << "no check for the examples of " << example.name;
            continue;
        }
        // Tested before the call, so a check may index args up to its declared count without a
        // test of its own.
        if (example.args.size() != check->second.arguments) {
            ADD_FAILURE() << example.name << " takes " << check->second.arguments
                          << " arguments, not " << example.args.size();
            continue;
        }
        check->second.check(example);
    }
}

std::u16string Units(std::string_view literal) {
    // An ASSERT needs a function returning void, so a bad literal is recorded as a failure and the
    // check goes on with empty text.
    const std::optional<std::u16string> units = Literal16(literal);
    EXPECT_TRUE(units.has_value()) << "not a literal: " << literal;
    return units.value_or(u"");
}

std::string Bytes(std::string_view literal) {
    const std::optional<std::string> bytes = LiteralBytes(literal);
    EXPECT_TRUE(bytes.has_value()) << "not a literal: " << literal;
    return bytes.value_or("");
}

long double Value(std::string_view number) {
    const std::optional<ExampleNumber> value = NumberOf(number);
    EXPECT_TRUE(value.has_value()) << "not a number: " << number;
    // The kind is dropped here; a check that needs it calls NumberOf itself.
    return value ? value->value : 0;
}

std::optional<numtext::TFormatSettings> SettingsNamed(std::string_view name) {
    if (name == "point") {
        return PointSettings();
    }
    if (name == "comma") {
        return CommaSettings();
    }
    if (name == "en_US") {
        return EnUsSettings();
    }
    if (name == "de_DE") {
        return DeDeSettings();
    }
    return std::nullopt;
}

}  // namespace korveline::testing
