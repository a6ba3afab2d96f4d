// The program's widths held to the C library's wcwidth in a UTF-8 locale,
// which xterm, VTE and tmux follow: for every assigned code point they agree,
// but where a range below says why they do not.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cwchar>
#include <string>

#include "assigned_code_points.h"
#include "console/character_encoding.h"
#include "console/width_table.h"

namespace {

std::string utf8_of(char32_t code) {
    std::string bytes;
    const auto continuation = [&bytes](char32_t bits) { bytes += static_cast<char>(0x80 | (bits & 0x3F)); };
    if (code < 0x80) {
        bytes += static_cast<char>(code);
    } else if (code < 0x800) {
        bytes += static_cast<char>(0xC0 | (code >> 6));
        continuation(code);
    } else if (code < 0x10000) {
        bytes += static_cast<char>(0xE0 | (code >> 12));
        continuation(code >> 6);
        continuation(code);
    } else {
        bytes += static_cast<char>(0xF0 | (code >> 18));
        continuation(code >> 12);
        continuation(code >> 6);
        continuation(code);
    }
    return bytes;
}

std::string hex(char32_t code) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code));
    return text;
}

// Characters new in a Unicode version after the C library's: it calls them
// not printable (-1) until it knows them, and then must give what we give.
constexpr const char* newer_unicode = "new in Unicode 15.0; glibc 2.36 has the data of 14.0";

struct disagreement {
    char32_t first;
    char32_t last;
    int ours;
    int libc;
    const char* reason;
};

constexpr disagreement disagreements[] = {
    // Control characters are no text: wcwidth gives -1 (0 for NUL). The
    // editor shows the ones a line keeps as a blank, one column.
    {0x0000, 0x0000, 1, 0, "NUL, a control character"},
    {0x0001, 0x001F, 1, -1, "C0 control characters"},
    {0x007F, 0x009F, 1, -1, "DEL and the C1 control characters"},
    {0x2028, 0x2029, 1, -1, "the line and paragraph separators, not printable for the C library; the prompt shows them as a blank"},
    {0x0CF3, 0x0CF3, 1, -1, newer_unicode},   // Kannada sign combining anusvara above right (Mc)
    {0x0ECE, 0x0ECE, 0, -1, newer_unicode},   // Lao yamakkan
    {0x10EFD, 0x10EFF, 0, -1, newer_unicode}, // Arabic small low word marks
    {0x1123F, 0x11240, 1, -1, newer_unicode}, // Khojki letters
    {0x11241, 0x11241, 0, -1, newer_unicode}, // Khojki vowel sign vocalic R
    {0x11B00, 0x11B09, 1, -1, newer_unicode}, // Devanagari Extended-A
    {0x11F00, 0x11F01, 0, -1, newer_unicode}, // Kawi
    {0x11F02, 0x11F10, 1, -1, newer_unicode},
    {0x11F12, 0x11F35, 1, -1, newer_unicode},
    {0x11F36, 0x11F3A, 0, -1, newer_unicode},
    {0x11F3E, 0x11F3F, 1, -1, newer_unicode},
    {0x11F40, 0x11F40, 0, -1, newer_unicode},
    {0x11F41, 0x11F41, 1, -1, newer_unicode},
    {0x11F42, 0x11F42, 0, -1, newer_unicode},
    {0x11F43, 0x11F59, 1, -1, newer_unicode},
    {0x1342F, 0x1342F, 1, -1, newer_unicode}, // Egyptian hieroglyph V011D
    {0x13439, 0x13440, 0, -1, newer_unicode}, // Egyptian hieroglyph format controls
    {0x13441, 0x13446, 1, -1, newer_unicode},
    {0x13447, 0x13455, 0, -1, newer_unicode},
    {0x1B132, 0x1B132, 2, -1, newer_unicode}, // small hiragana ko
    {0x1B155, 0x1B155, 2, -1, newer_unicode}, // small katakana ko
    {0x1D2C0, 0x1D2D3, 1, -1, newer_unicode}, // Kaktovik numerals
    {0x1DF25, 0x1DF2A, 1, -1, newer_unicode}, // Latin Extended-G
    {0x1E030, 0x1E06D, 1, -1, newer_unicode}, // Cyrillic Extended-D
    {0x1E08F, 0x1E08F, 0, -1, newer_unicode},
    {0x1E4D0, 0x1E4EB, 1, -1, newer_unicode}, // Nag Mundari
    {0x1E4EC, 0x1E4EF, 0, -1, newer_unicode},
    {0x1E4F0, 0x1E4F9, 1, -1, newer_unicode},
    {0x1F6DC, 0x1F6DC, 2, -1, newer_unicode}, // wireless emoji
    {0x1F774, 0x1F776, 1, -1, newer_unicode}, // alchemical symbols
    {0x1F77B, 0x1F77F, 1, -1, newer_unicode},
    {0x1F7D9, 0x1F7D9, 1, -1, newer_unicode},
    {0x1FA75, 0x1FA77, 2, -1, newer_unicode}, // emoji
    {0x1FA87, 0x1FA88, 2, -1, newer_unicode},
    {0x1FAAD, 0x1FAAF, 2, -1, newer_unicode},
    {0x1FABB, 0x1FABD, 2, -1, newer_unicode},
    {0x1FABF, 0x1FABF, 2, -1, newer_unicode},
    {0x1FACE, 0x1FACF, 2, -1, newer_unicode},
    {0x1FADA, 0x1FADB, 2, -1, newer_unicode},
    {0x1FAE8, 0x1FAE8, 2, -1, newer_unicode},
    {0x1FAF7, 0x1FAF8, 2, -1, newer_unicode},
    {0x2B739, 0x2B739, 2, -1, newer_unicode}, // CJK Unified Ideographs Extension B
    {0x31350, 0x323AF, 2, -1, newer_unicode}, // CJK Unified Ideographs Extension H
};

const disagreement* listed_disagreement(char32_t code) {
    for (const disagreement& range : disagreements) {
        if (code >= range.first && code <= range.last) return &range;
    }
    return nullptr;
}

// The C library's widths in the first UTF-8 locale this machine has, the
// locale the tests found put back at the end.
class CharacterWidth : public testing::Test {
protected:
    void SetUp() override {
        found = std::setlocale(LC_CTYPE, nullptr);
        for (const char* name : {"C.UTF-8", "ja_JP.UTF-8"}) {
            if (std::setlocale(LC_CTYPE, name) != nullptr) return;
        }
        FAIL() << "no UTF-8 locale (C.UTF-8 or ja_JP.UTF-8): scripts/install-missing tests generates ja_JP.UTF-8";
    }
    void TearDown() override { std::setlocale(LC_CTYPE, found.c_str()); }
    std::string found;
};

TEST_F(CharacterWidth, AgreesWithTheCLibraryForEveryAssignedCodePoint) {
    long compared = 0;
    for (const code_point_range& range : assigned_code_points) {
        for (char32_t code = range.first; code <= range.last; ++code) {
            const int ours = display_width(character_encoding::utf8, utf8_of(code));
            const int libc = wcwidth(static_cast<wchar_t>(code));
            const disagreement* listed = listed_disagreement(code);
            if (listed == nullptr) {
                EXPECT_EQ(ours, libc) << hex(code) << ": not listed as a disagreement (the table is of Unicode "
                                      << width_table_unicode_version << ")";
            } else {
                EXPECT_EQ(ours, listed->ours) << hex(code) << ": " << listed->reason;
                if (listed->reason == newer_unicode) {
                    EXPECT_TRUE(libc == -1 || libc == ours) << hex(code) << " is known to the C library now, as " << libc;
                } else {
                    EXPECT_EQ(libc, listed->libc) << hex(code) << ": " << listed->reason;
                }
            }
            if (testing::Test::HasFailure()) return;
            ++compared;
        }
    }
    EXPECT_GT(compared, 280000) << "the table of assigned code points is cut short";
}

// Every listed range holds assigned code points only, so none hides a change.
TEST(CharacterWidthDisagreements, AreRangesOfAssignedCodePoints) {
    for (const disagreement& listed : disagreements) {
        bool inside = false;
        for (const code_point_range& range : assigned_code_points)
            inside = inside || (listed.first >= range.first && listed.last <= range.last);
        EXPECT_TRUE(inside) << hex(listed.first) << ".." << hex(listed.last);
    }
}

}  // namespace
