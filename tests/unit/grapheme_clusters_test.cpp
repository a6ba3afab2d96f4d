// Clusters as a person sees characters: every case of Unicode's own test
// file, and the encodings without the Unicode data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/grapheme_clusters.h"
#include "grapheme_break_cases.h"

namespace {

// Rebuilds clusters from single characters and compares them with the expected grouping. The
// Unicode cases come as code points, which are encoded to UTF-8 here, while the handwritten cases
// give their bytes directly. Both go through clusters_of, which asks continues_cluster about one
// character at a time, so the tests exercise that decision and not the splitting of a text into
// characters.
std::string utf8_of(char32_t code) {
    std::string bytes;
    if (code < 0x80) {
        bytes += static_cast<char>(code);
    } else if (code < 0x800) {
        // U+0301 becomes CC 81: the upper five bits go into the lead byte and the lower six into
        // the second.
        bytes += static_cast<char>(0xC0 | (code >> 6));
        bytes += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        // U+200D becomes E2 80 8D.
        bytes += static_cast<char>(0xE0 | (code >> 12));
        bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        // U+1F44D becomes F0 9F 91 8D.
        bytes += static_cast<char>(0xF0 | (code >> 18));
        bytes += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (code & 0x3F));
    }
    return bytes;
}

// The text's characters put together as continues_cluster says.
std::vector<std::string> clusters_of(character_encoding encoding, const std::vector<std::string>& characters) {
    std::vector<std::string> clusters;
    for (const std::string& character : characters) {
        // The whole cluster so far is passed, not just its last character. Two flags need this:
        // the third regional indicator must start a new cluster because the one before it already
        // holds a pair. The empty check comes first because back() needs an element.
        if (!clusters.empty() && continues_cluster(encoding, clusters.back(), character)) {
            clusters.back() += character;
        } else {
            clusters.push_back(character);
        }
    }
    return clusters;
}

TEST(GraphemeClusters, BreakAsUnicodesOwnCasesSay) {
    // Guards against a table that is empty or cut short, with which the loop would prove little.
    ASSERT_GT(grapheme_break_cases.size(), 500u);
    for (const grapheme_break_case& c : grapheme_break_cases) {
        std::vector<std::string> characters;
        std::vector<std::string> expected;
        std::string spelled;
        for (const std::vector<char32_t>& cluster : c.clusters) {
            expected.emplace_back();
            for (char32_t code : cluster) {
                characters.push_back(utf8_of(code));
                expected.back() += characters.back();
                // Code points are spelled in decimal with a bar after each expected cluster, so a
                // failure can be traced to its case.
                spelled += std::to_string(static_cast<unsigned long>(code)) + " ";
            }
            spelled += "| ";
        }
        EXPECT_EQ(clusters_of(character_encoding::utf8, characters), expected) << spelled;
    }
}

TEST(GraphemeClusters, WhatAPersonSeesAsOneCharacter) {
    struct cluster_case {
        const char* name;
        std::vector<std::string> characters;
        std::vector<std::string> clusters;
    };
    // A zero width joiner attaches to what precedes it, but only between emoji does it pull in the
    // next character: the family is one cluster, while "b" after "a" and a joiner starts its own.
    // An incomplete UTF-8 sequence still takes a following accent.
    const cluster_case cases[] = {
        {"thumbs up with a skin tone", {"1", "👍", "🏽", "2"}, {"1", "👍🏽", "2"}},
        {"heart with the emoji selector", {"1", "❤", "\uFE0F", "2"}, {"1", "❤\uFE0F", "2"}},
        {"two flags", {"🇯", "🇵", "🇯", "🇵"}, {"🇯🇵", "🇯🇵"}},
        {"a family", {"👨", "\u200D", "👩", "\u200D", "👧", "2"}, {"👨\u200D👩\u200D👧", "2"}},
        {"kana with a voiced mark", {"か", "\u3099", "た"}, {"か\u3099", "た"}},
        {"a ZWJ after a letter", {"a", "\u200D", "b"}, {"a\u200D", "b"}},
        {"Hangul jamo", {"\u1100", "\u1161", "\u11A8", "a"}, {"\u1100\u1161\u11A8", "a"}},
        {"CR LF", {"\r", "\n", "a"}, {"\r\n", "a"}},
        {"a broken character", {"\xe3\x81", "\u0301"}, {"\xe3\x81\u0301"}},
    };
    for (const cluster_case& c : cases) EXPECT_EQ(clusters_of(character_encoding::utf8, c.characters), c.clusters) << c.name;
}

TEST(GraphemeClusters, WithoutUnicodeACharacterOfNoWidthJoins) {
    // EUC-JP and Shift_JIS characters are all one or two columns: none joins.
    EXPECT_EQ(clusters_of(character_encoding::euc, {"\xa4\xab", "\xa4\xbf", "a"}),
              (std::vector<std::string>{"\xa4\xab", "\xa4\xbf", "a"}));
    EXPECT_EQ(clusters_of(character_encoding::shift_jis, {"\x82\xa9", "a"}), (std::vector<std::string>{"\x82\xa9", "a"}));
    // An empty cluster has nothing to continue, so the first character of a text begins one.
    EXPECT_FALSE(continues_cluster(character_encoding::utf8, "", "a"));
}

}  // namespace
