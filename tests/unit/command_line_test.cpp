// The address check and the building of the command line, over plain strings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "screens/command_line.h"
#include "support/addresses.h"

namespace {

// Checks which addresses are accepted and how an accepted one is put into a command template. Both
// accept_address and build_command_line get the template as well as the address, because the room
// left for an address depends on the text around it. Length limits are tried at the exact
// boundary, characters through a parameterized table run against these templates, and a refused
// build is checked for leaving the caller's buffer alone.
const char* const all_templates[] = {"ping %s", "ping -a %s", "tracert %s", "tracert -d %s", "nslookup %s"};

// Every accepted kind of character.
constexpr std::string_view address_characters = "host-1.example_2:Z";

// The longest value counts address characters only; template text and the terminating null use up
// the rest of the buffer.
struct length_case {
    const char* command_template;
    std::size_t longest;
};

// The limits follow from a 128-byte buffer that keeps one byte for the null: "ping " takes 5 of
// the 127 characters and leaves 122, while "tracert -d " takes 11 and leaves 116.
TEST(AcceptAddress, LongestAddressFillsTheCommandLineToItsLastCharacter) {
    for (const length_case& c : {length_case{"ping %s", 122}, length_case{"ping -a %s", 119},
                                 length_case{"tracert %s", 119}, length_case{"tracert -d %s", 116},
                                 length_case{"nslookup %s", 118}}) {
        SCOPED_TRACE(c.command_template);
        const std::string longest = address_of_length(c.longest, address_characters);
        EXPECT_TRUE(accept_address(c.command_template, longest));
        // One character more must already fail, so a limit that is off by one shows up here.
        EXPECT_FALSE(accept_address(c.command_template, address_of_length(c.longest + 1, address_characters)));
        EXPECT_FALSE(accept_address(c.command_template, address_of_length(4096, address_characters)));

        command_line_buffer command_line;
        ASSERT_TRUE(build_command_line(c.command_template, longest, command_line));
        EXPECT_EQ(std::strlen(command_line), command_line_size - 1);
    }
}

// The address is a std::string because some cases hold a null byte, which a C string would cut
// off: "a\0b" would turn into the acceptable "a".
struct character_case {
    std::string address;
    bool accepted;
};

// A failure names the case, not its bytes.
void PrintTo(const character_case& test, std::ostream* out) {
    *out << testing::PrintToString(test.address) << (test.accepted ? " accepted" : " refused");
}

class AddressCharacters : public testing::TestWithParam<character_case> {};

TEST_P(AddressCharacters, OnlyLettersDigitsDotHyphenUnderscoreAndColonPass) {
    const character_case& c = GetParam();
    SCOPED_TRACE("address " + testing::PrintToString(c.address));
    for (const char* command_template : all_templates) {
        EXPECT_EQ(accept_address(command_template, c.address), c.accepted) << command_template;
    }
}

std::vector<character_case> character_cases() {
    // A hyphen is refused only in first place, where a program would read the address as an
    // option: "a-" passes, "-a" does not.
    std::vector<character_case> cases = {
        {"127.0.0.1", true},
        {"www.example.com", true},
        {"Host_Name-2.example", true},
        {"q", true},
        {"Q", true},
        {"0", true},
        {"::1", true},
        {"fe80::1", true},
        {"2001:db8::1", true},
        {"_service", true},
        {"a-", true},
        {"a--b", true},
        {"-", false},
        {"-a", false},
        {"-n", false},
        {"--help", false},
        {"-t127.0.0.1", false},
        {"", false},
        {"fe80::1%eth0", false},
        {"[::1]", false},
        {"a b", false},
        {"a\tb", false},
        {"a\nb", false},
        {"a\rb", false},
        {std::string("a\0b", 3), false},
        {std::string("a\0", 2), false},
        {"a\x1a", false},
        {"a\x7f", false},
        {"/?", false},
        {"a/b", false},
        {"a,b", false},
        {"a+b", false},
        {"user@host", false},
        {"a^b", false},
        {"{a}", false},
        {"\xef\xbd\x81", false},          // full-width a
        {"caf\xc3\xa9", false},           // e with an acute accent
        {"\xe3\x80\x80" "a", false},      // full-width space
        {"\xe4\xbe\x8b.example", false},  // a kanji
        {"a\x80", false},
        {"a\xff", false},
    };
    // Shell and option characters, alone, between letters and at the end.
    for (char c : std::string(";|&$()<>\\`'\"*?!~#%=")) {
        // Three positions catch a check that looks only at the first or the last character.
        const std::string one(1, c);
        cases.push_back({one, false});
        cases.push_back({"a" + one + "b", false});
        cases.push_back({"127.0.0.1" + one, false});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Addresses, AddressCharacters, testing::ValuesIn(character_cases()));

TEST(BuildCommandLine, PutsTheAddressInPlaceOfThePlaceholder) {
    command_line_buffer command_line;
    ASSERT_TRUE(build_command_line("ping -a %s", "192.0.2.1", command_line));
    EXPECT_STREQ(command_line, "ping -a 192.0.2.1");
    ASSERT_TRUE(build_command_line("%s then", "x", command_line));
    EXPECT_STREQ(command_line, "x then");
}

TEST(BuildCommandLine, LeavesTheBufferUntouchedWhenRefused) {
    // One more than the 122 characters that fit after "ping ".
    const std::string too_long = address_of_length(123, address_characters);
    for (const std::string& address : {std::string("a;b"), std::string("-a"), too_long}) {
        command_line_buffer command_line;
        // The fill leaves no terminating null, so the comparison below takes the full size instead
        // of reading the buffer as a C string.
        std::memset(command_line, '#', sizeof command_line);
        EXPECT_FALSE(build_command_line("ping %s", address, command_line)) << address;
        EXPECT_EQ(std::string(command_line, sizeof command_line), std::string(command_line_size, '#'));
    }
}

// With 126 filler characters a one-letter address makes 127 and fits with its null; "ab" makes 128
// and is refused. The 200-character template is too long before an address is added.
TEST(BuildCommandLine, RefusesATemplateWithoutPlaceholderOrTooLongForTheBuffer) {
    command_line_buffer command_line;
    EXPECT_FALSE(build_command_line("ping", "a", command_line));
    EXPECT_FALSE(build_command_line(std::string(127, 'x') + "%s", "a", command_line));
    EXPECT_TRUE(build_command_line(std::string(126, 'x') + "%s", "a", command_line));
    EXPECT_FALSE(build_command_line(std::string(126, 'x') + "%s", "ab", command_line));
    EXPECT_FALSE(build_command_line(std::string(200, 'x') + "%s", "a", command_line));
}

}  // namespace
