// Terminal bytes to PC key codes: every dialect of every key, modifiers,
// sequences split across reads, unknown sequences, and the lone ESC by fake time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/posix/pure/key_decoder.h"
#include "support/case_names.h"

namespace {

std::vector<int> drain(key_decoder& decoder) {
    std::vector<int> codes;
    for (int code = 0; take_key_code(decoder, code);) codes.push_back(code);
    return codes;
}

// Feeds all bytes, then says that nothing came for a long time.
std::vector<int> decode_all(const std::string& bytes) {
    key_decoder decoder;
    for (char byte : bytes) decode_key_byte(decoder, static_cast<unsigned char>(byte));
    decode_key_pause(decoder, 1000);
    return drain(decoder);
}

struct sequence_case {
    const char* name;
    std::string bytes;
    std::vector<int> codes;
};

class KeyDecoder : public testing::TestWithParam<sequence_case> {};

TEST_P(KeyDecoder, GivesThePcCodes) {
    const sequence_case& c = GetParam();
    EXPECT_EQ(decode_all(c.bytes), c.codes);
}

TEST_P(KeyDecoder, GivesTheSameCodesWhenEveryByteComesInItsOwnRead) {
    // A pause shorter than the ESC timeout between bytes must not cut a sequence.
    const sequence_case& c = GetParam();
    key_decoder decoder;
    std::vector<int> codes;
    for (char byte : c.bytes) {
        decode_key_byte(decoder, static_cast<unsigned char>(byte));
        decode_key_pause(decoder, escape_timeout_ms - 1);
        for (int code : drain(decoder)) codes.push_back(code);
    }
    decode_key_pause(decoder, escape_timeout_ms);
    for (int code : drain(decoder)) codes.push_back(code);
    EXPECT_EQ(codes, c.codes);
}

const std::string esc = "\x1b";
constexpr int unknown = unknown_key_code;

INSTANTIATE_TEST_SUITE_P(
    Characters, KeyDecoder,
    testing::Values(sequence_case{"letter_q", "q", {113}}, sequence_case{"letter_shift_q", "Q", {81}},
                    sequence_case{"enter_is_13", "\r", {13}}, sequence_case{"ctrl_c_is_3", "\x03", {3}},
                    // Keypad Enter on alacritty, Ctrl+J elsewhere: read as Enter.
                    sequence_case{"line_feed_is_enter", "\n", {13}},
                    sequence_case{"delete_byte_is_backspace", "\x7f", {8}},
                    sequence_case{"backspace_stays_8", "\b", {8}},
                    // "あ" in UTF-8: each byte taken as signed, never 224.
                    sequence_case{"high_bytes_are_negative", "\xe3\x81\x82", {-29, -127, -126}},
                    sequence_case{"byte_ff_is_minus_one", "\xff", {-1}},
                    // Ctrl+Space sends NUL: a lone 0 would take the next key (here Enter) as its second code.
                    sequence_case{"nul_byte_is_a_whole_key", std::string("\0\r", 2), {0, unknown, 13}},
                    sequence_case{"nul_breaking_a_sequence", esc + "O" + std::string(1, '\0') + "q",
                                  {0, unknown, 0, unknown, 113}}),
    by_case_name());

INSTANTIATE_TEST_SUITE_P(
    CursorKeys, KeyDecoder,
    testing::Values(sequence_case{"csi_up", esc + "[A", {0, 72}}, sequence_case{"csi_down", esc + "[B", {0, 80}},
                    sequence_case{"csi_right", esc + "[C", {0, 77}}, sequence_case{"csi_left", esc + "[D", {0, 75}},
                    sequence_case{"ss3_up", esc + "OA", {0, 72}}, sequence_case{"ss3_down", esc + "OB", {0, 80}},
                    sequence_case{"ss3_right", esc + "OC", {0, 77}}, sequence_case{"ss3_left", esc + "OD", {0, 75}},
                    sequence_case{"home_csi_h", esc + "[H", {0, 71}}, sequence_case{"home_ss3_h", esc + "OH", {0, 71}},
                    sequence_case{"home_vt220", esc + "[1~", {0, 71}}, sequence_case{"home_rxvt", esc + "[7~", {0, 71}},
                    sequence_case{"end_csi_f", esc + "[F", {0, 79}}, sequence_case{"end_ss3_f", esc + "OF", {0, 79}},
                    sequence_case{"end_vt220", esc + "[4~", {0, 79}}, sequence_case{"end_rxvt", esc + "[8~", {0, 79}},
                    sequence_case{"insert", esc + "[2~", {0, 82}}, sequence_case{"delete", esc + "[3~", {0, 83}},
                    sequence_case{"page_up", esc + "[5~", {0, 73}}, sequence_case{"page_down", esc + "[6~", {0, 81}},
                    sequence_case{"back_tab", esc + "[Z", {0, 15}}),
    by_case_name());

INSTANTIATE_TEST_SUITE_P(
    FunctionKeys, KeyDecoder,
    testing::Values(sequence_case{"f1_xterm", esc + "OP", {0, 59}}, sequence_case{"f2_xterm", esc + "OQ", {0, 60}},
                    sequence_case{"f3_xterm", esc + "OR", {0, 61}}, sequence_case{"f4_xterm", esc + "OS", {0, 62}},
                    sequence_case{"f1_rxvt", esc + "[11~", {0, 59}}, sequence_case{"f2_rxvt", esc + "[12~", {0, 60}},
                    sequence_case{"f3_rxvt", esc + "[13~", {0, 61}}, sequence_case{"f4_rxvt", esc + "[14~", {0, 62}},
                    sequence_case{"f1_linux", esc + "[[A", {0, 59}}, sequence_case{"f2_linux", esc + "[[B", {0, 60}},
                    sequence_case{"f3_linux", esc + "[[C", {0, 61}}, sequence_case{"f4_linux", esc + "[[D", {0, 62}},
                    sequence_case{"f5_linux", esc + "[[E", {0, 63}}, sequence_case{"f5", esc + "[15~", {0, 63}},
                    sequence_case{"f6", esc + "[17~", {0, 64}}, sequence_case{"f7", esc + "[18~", {0, 65}},
                    sequence_case{"f8", esc + "[19~", {0, 66}}, sequence_case{"f9", esc + "[20~", {0, 67}},
                    sequence_case{"f10", esc + "[21~", {0, 68}}, sequence_case{"f11", esc + "[23~", {0, 133}},
                    sequence_case{"f12", esc + "[24~", {0, 134}}),
    by_case_name());

INSTANTIATE_TEST_SUITE_P(
    Modifiers, KeyDecoder,
    testing::Values(sequence_case{"ctrl_up", esc + "[1;5A", {0, 141}},
                    sequence_case{"ctrl_down", esc + "[1;5B", {0, 145}},
                    sequence_case{"alt_up", esc + "[1;3A", {0, 152}},
                    sequence_case{"shift_up_keeps_plain_code", esc + "[1;2A", {0, 72}},
                    sequence_case{"shift_down_keeps_plain_code", esc + "[1;2B", {0, 80}},
                    sequence_case{"alt_wins_over_ctrl", esc + "[1;7C", {0, 157}},
                    sequence_case{"ctrl_wins_over_shift", esc + "[1;6D", {0, 115}},
                    sequence_case{"shift_f1", esc + "[1;2P", {0, 84}},
                    sequence_case{"shift_f2", esc + "[1;2Q", {0, 85}},
                    sequence_case{"ctrl_f4", esc + "[1;5S", {0, 97}},
                    sequence_case{"old_xterm_ss3_shift_f2", esc + "O2Q", {0, 85}},
                    sequence_case{"ctrl_home", esc + "[1;5H", {0, 119}},
                    sequence_case{"alt_end", esc + "[1;3F", {0, 159}},
                    sequence_case{"ctrl_page_up", esc + "[5;5~", {0, 132}},
                    sequence_case{"alt_delete", esc + "[3;3~", {0, 163}},
                    sequence_case{"shift_f5", esc + "[15;2~", {0, 88}},
                    sequence_case{"ctrl_f10", esc + "[21;5~", {0, 103}},
                    sequence_case{"alt_f12", esc + "[24;3~", {0, 140}},
                    sequence_case{"shift_f11", esc + "[23;2~", {0, 135}},
                    sequence_case{"ctrl_shift_f12", esc + "[24;6~", {0, 138}},
                    sequence_case{"rxvt_shift_f5", esc + "[15$", {0, 88}},
                    sequence_case{"rxvt_ctrl_insert", esc + "[2^", {0, 146}},
                    sequence_case{"rxvt_ctrl_shift_f1", esc + "[11@", {0, 94}},
                    sequence_case{"rxvt_shift_up", esc + "[a", {0, 72}},
                    sequence_case{"rxvt_shift_down", esc + "[b", {0, 80}},
                    sequence_case{"rxvt_shift_right", esc + "[c", {0, 77}},
                    sequence_case{"rxvt_shift_left", esc + "[d", {0, 75}},
                    sequence_case{"rxvt_ctrl_up", esc + "Oa", {0, 141}},
                    sequence_case{"rxvt_ctrl_down", esc + "Ob", {0, 145}},
                    sequence_case{"rxvt_ctrl_left", esc + "Od", {0, 115}},
                    sequence_case{"rxvt_ctrl_home", esc + "[7^", {0, 119}},
                    sequence_case{"old_xterm_csi_shift_up", esc + "[2A", {0, 72}},
                    sequence_case{"old_xterm_csi_ctrl_down", esc + "[5B", {0, 145}},
                    sequence_case{"old_xterm_csi_alt_end", esc + "[3F", {0, 159}},
                    sequence_case{"marked_shift_up", esc + "[>1;2A", {0, 72}},
                    sequence_case{"marked_ctrl_home", esc + "[>1;5H", {0, 119}},
                    sequence_case{"marked_alt_down", esc + "[>1;3B", {0, 160}}),
    by_case_name());

// xterm's modifyOtherKeys ("ESC [ 27 ; m ; c ~") and kitty's keyboard
// protocol ("ESC [ c ; m u"): the character with the modifiers applied as a
// PC keyboard applies them.
INSTANTIATE_TEST_SUITE_P(
    CharacterReports, KeyDecoder,
    testing::Values(sequence_case{"other_keys_shift_q", esc + "[27;2;81~", {81}},
                    sequence_case{"other_keys_alt_q", esc + "[27;3;113~", {0, 16}},
                    sequence_case{"other_keys_ctrl_alt_q", esc + "[27;7;113~", {0, 16}},
                    sequence_case{"other_keys_ctrl_q", esc + "[27;5;113~", {17}},
                    sequence_case{"other_keys_ctrl_shift_q", esc + "[27;6;81~", {17}},
                    sequence_case{"other_keys_shift_enter", esc + "[27;2;13~", {13}},
                    sequence_case{"other_keys_ctrl_enter", esc + "[27;5;13~", {10}},
                    sequence_case{"other_keys_alt_enter", esc + "[27;3;13~", {0, 28}},
                    sequence_case{"other_keys_shift_tab", esc + "[27;2;9~", {0, 15}},
                    sequence_case{"other_keys_digit_keeps_itself", esc + "[27;2;49~", {'1'}},
                    sequence_case{"kitty_q", esc + "[113u", {113}},
                    sequence_case{"kitty_shift_q", esc + "[113;2u", {81}},
                    sequence_case{"kitty_shift_q_reported_shifted", esc + "[81;2u", {81}},
                    sequence_case{"kitty_alt_q", esc + "[113;3u", {0, 16}},
                    sequence_case{"kitty_alt_shift_q", esc + "[81;4u", {0, 16}},
                    sequence_case{"kitty_ctrl_c", esc + "[99;5u", {3}},
                    sequence_case{"kitty_ctrl_m_is_enter", esc + "[109;5u", {13}},
                    sequence_case{"kitty_ctrl_j", esc + "[106;5u", {10}},
                    sequence_case{"kitty_ctrl_bracket", esc + "[91;5u", {27}},
                    sequence_case{"kitty_ctrl_minus", esc + "[45;5u", {31}},
                    sequence_case{"kitty_ctrl_digit_gives_nothing", esc + "[49;5u", {0, unknown}},
                    sequence_case{"kitty_alt_digit", esc + "[49;3u", {0, 120}},
                    sequence_case{"kitty_escape", esc + "[27u", {27}},
                    sequence_case{"kitty_alt_escape", esc + "[27;3u", {0, 1}},
                    sequence_case{"kitty_enter", esc + "[13u", {13}},
                    sequence_case{"kitty_ctrl_enter", esc + "[13;5u", {10}},
                    sequence_case{"kitty_alt_enter", esc + "[13;3u", {0, 28}},
                    sequence_case{"kitty_ctrl_tab", esc + "[9;5u", {0, 148}},
                    sequence_case{"kitty_alt_tab", esc + "[9;3u", {0, 165}},
                    sequence_case{"kitty_backspace", esc + "[127u", {8}},
                    sequence_case{"kitty_ctrl_backspace", esc + "[127;5u", {127}},
                    sequence_case{"kitty_alt_backspace", esc + "[127;3u", {0, 14}},
                    sequence_case{"kitty_lock_keys_ignored", esc + "[113;193u", {113}},
                    sequence_case{"kitty_private_use_key", esc + "[57399u", {0, unknown}},
                    sequence_case{"kitty_beyond_ascii", esc + "[12354u", {0, unknown}}),
    by_case_name());

INSTANTIATE_TEST_SUITE_P(
    AltAndEscape, KeyDecoder,
    testing::Values(sequence_case{"alt_q", esc + "q", {0, 16}}, sequence_case{"alt_shift_q", esc + "Q", {0, 16}},
                    sequence_case{"alt_m", esc + "m", {0, 50}}, sequence_case{"alt_1", esc + "1", {0, 120}},
                    sequence_case{"alt_0", esc + "0", {0, 129}}, sequence_case{"alt_minus", esc + "-", {0, 130}},
                    sequence_case{"alt_equals", esc + "=", {0, 131}}, sequence_case{"alt_tab", esc + "\t", {0, 165}},
                    sequence_case{"alt_without_pc_code", esc + "!", {0, unknown}},
                    sequence_case{"alt_enter", esc + "\r", {0, 28}},
                    sequence_case{"alt_keypad_enter_as_line_feed", esc + "\n", {0, 28}},
                    sequence_case{"alt_backspace", esc + "\x7f", {0, 14}},
                    sequence_case{"alt_backspace_as_bs", esc + "\b", {0, 14}},
                    // Alt with a character beyond ASCII: the character's bytes, which the menus take whole.
                    sequence_case{"alt_with_japanese_character", esc + "\xe3\x81\x82", {-29, -127, -126}},
                    sequence_case{"lone_escape", esc, {27}},
                    sequence_case{"alt_escape", esc + esc, {0, 1}},
                    sequence_case{"alt_escape_then_escape", esc + esc + esc, {0, 1, 27}},
                    sequence_case{"alt_escape_then_q", esc + esc + "q", {0, 1, 113}},
                    // rxvt: ESC before a whole sequence is Alt with that key.
                    sequence_case{"rxvt_alt_up", esc + esc + "[A", {0, 152}},
                    sequence_case{"rxvt_alt_down", esc + esc + "[B", {0, 160}},
                    sequence_case{"rxvt_alt_up_application_mode", esc + esc + "OA", {0, 152}},
                    sequence_case{"rxvt_alt_shift_up", esc + esc + "[a", {0, 152}},
                    sequence_case{"rxvt_alt_ctrl_down", esc + esc + "Ob", {0, 160}},
                    sequence_case{"rxvt_alt_home", esc + esc + "[7~", {0, 151}},
                    sequence_case{"rxvt_alt_page_down", esc + esc + "[6~", {0, 161}},
                    sequence_case{"rxvt_alt_f1", esc + esc + "[11~", {0, 104}},
                    sequence_case{"rxvt_alt_f2_xterm_style", esc + esc + "OQ", {0, 105}},
                    sequence_case{"rxvt_alt_shift_f5", esc + esc + "[15$", {0, 108}},
                    sequence_case{"rxvt_alt_f12", esc + esc + "[24~", {0, 140}},
                    sequence_case{"alt_before_linux_f1", esc + esc + "[[A", {0, 104}},
                    sequence_case{"alt_before_ctrl_up", esc + esc + "[1;5A", {0, 152}},
                    sequence_case{"alt_before_back_tab", esc + esc + "[Z", {0, 165}},
                    sequence_case{"alt_before_shift_q_report", esc + esc + "[113;2u", {0, 16}},
                    sequence_case{"alt_before_keypad_enter", esc + esc + "OM", {0, 28}},
                    sequence_case{"alt_before_keypad_digit", esc + esc + "Oq", {0, 120}},
                    sequence_case{"alt_before_unknown_sequence", esc + esc + "[99~", {0, unknown}},
                    sequence_case{"keypad_enter_in_application_mode", esc + "OM", {13}},
                    sequence_case{"keypad_digit_in_application_mode", esc + "Oq", {49}}),
    by_case_name());

// A sequence outside the table is taken whole: none of its bytes may come
// back as a character, least of all as "q" or "Q".
INSTANTIATE_TEST_SUITE_P(
    Unknown, KeyDecoder,
    testing::Values(sequence_case{"csi_letter_not_listed", esc + "[E", {0, unknown}},
                    sequence_case{"ss3_letter_not_listed", esc + "Oz", {0, unknown}},
                    sequence_case{"csi_tilde_not_listed", esc + "[99~", {0, unknown}},
                    sequence_case{"f13_of_rxvt", esc + "[25~", {0, unknown}},
                    sequence_case{"private_marker", esc + "[?1;2c", {0, unknown}},
                    sequence_case{"csi_final_q", esc + "[5q", {0, unknown}},
                    sequence_case{"csi_final_shift_q", esc + "[1;2;3Q", {0, unknown}},
                    sequence_case{"modifier_out_of_range", esc + "[1;99A", {0, unknown}},
                    sequence_case{"mouse_report", esc + "[<0;12;7M", {0, unknown}},
                    sequence_case{"linux_console_not_listed", esc + "[[F", {0, unknown}},
                    sequence_case{"overlong_parameters", esc + "[" + std::string(200, '1') + "~", {0, unknown}},
                    sequence_case{"rxvt_lower_case_not_listed", esc + "[e", {0, unknown}},
                    sequence_case{"marked_with_other_marker", esc + "[<1;2A", {0, unknown}},
                    sequence_case{"other_keys_wrong_final", esc + "[27;2;81$", {0, unknown}},
                    sequence_case{"other_keys_four_numbers", esc + "[27;2;81;1~", {0, unknown}},
                    sequence_case{"other_keys_modifier_out_of_range", esc + "[27;300;113~", {0, unknown}},
                    sequence_case{"kitty_event_type_field", esc + "[113;1:3u", {0, unknown}},
                    sequence_case{"kitty_three_numbers", esc + "[113;2;81u", {0, unknown}},
                    sequence_case{"broken_by_ctrl_c", esc + "[1;\x03", {0, unknown, 3}},
                    sequence_case{"broken_by_escape", esc + "[1" + esc + "[B", {0, unknown, 0, 80}},
                    sequence_case{"broken_by_high_byte", esc + "O\xe3", {0, unknown, -29}}),
    by_case_name());

TEST(KeyDecoderStream, KeysTypedAheadComeOutInOrder) {
    EXPECT_EQ(decode_all(esc + "[B" + esc + "OQ" + "q" + esc + "[1;2Q" + "\r" + esc + "[[A" + "Q"),
              (std::vector<int>{0, 80, 0, 60, 113, 0, 85, 13, 0, 59, 81}));
}

TEST(KeyDecoderStream, FunctionKeysNeverLeakTheirLetter) {
    // F2 is "ESC O Q" and Shift+F2 "ESC [ 1 ; 2 Q": cut at any point, for
    // any time (a slow link), none may give "Q", "q" or Enter.
    for (const std::string& bytes : {esc + "OQ", esc + "[1;2Q", esc + "[12~", esc + "Oq", esc + esc + "OQ",
                                     esc + "[113;3u", esc + "[27;5;113~", esc + "[>1;2Q", esc + "[13;5u"}) {
        for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
            for (int pause : {escape_timeout_ms - 1, escape_timeout_ms, 80, 5000}) {
                key_decoder decoder;
                std::vector<int> codes;
                for (std::size_t i = 0; i < bytes.size(); ++i) {
                    decode_key_byte(decoder, static_cast<unsigned char>(bytes[i]));
                    if (i + 1 == cut) decode_key_pause(decoder, pause);
                    for (int code : drain(decoder)) codes.push_back(code);
                }
                decode_key_pause(decoder, 1000);
                for (int code : drain(decoder)) codes.push_back(code);
                for (int code : codes) {
                    for (int acting : {int{'Q'}, int{'q'}, 13}) {
                        EXPECT_NE(code, acting) << "cut after byte " << cut << " for " << pause << " ms";
                    }
                }
            }
        }
    }
}

TEST(KeyDecoderTimeout, LoneEscapeWaitsFiftyMilliseconds) {
    key_decoder decoder;
    int code = -1;
    decode_key_byte(decoder, 0x1b);
    EXPECT_TRUE(escape_pending(decoder));
    EXPECT_FALSE(take_key_code(decoder, code));
    decode_key_pause(decoder, 49);
    EXPECT_FALSE(take_key_code(decoder, code));
    EXPECT_TRUE(escape_pending(decoder));
    decode_key_pause(decoder, 50);
    ASSERT_TRUE(take_key_code(decoder, code));
    EXPECT_EQ(code, 27);
    EXPECT_FALSE(escape_pending(decoder));
    EXPECT_FALSE(take_key_code(decoder, code));
}

TEST(KeyDecoderTimeout, APauseInsideASequenceDoesNotEndIt) {
    // Only a lone ESC times out; "ESC [" waits for its final byte.
    key_decoder decoder;
    for (char byte : esc + "[1;5") decode_key_byte(decoder, static_cast<unsigned char>(byte));
    decode_key_pause(decoder, 5000);
    EXPECT_TRUE(drain(decoder).empty());
    EXPECT_FALSE(escape_pending(decoder));
    decode_key_byte(decoder, 'A');
    EXPECT_EQ(drain(decoder), (std::vector<int>{0, 141}));
}

TEST(KeyDecoderTimeout, PausesWithoutEscapeChangeNothing) {
    key_decoder decoder;
    decode_key_pause(decoder, 1000);
    EXPECT_TRUE(drain(decoder).empty());
    decode_key_byte(decoder, 'x');
    decode_key_pause(decoder, 1000);
    EXPECT_EQ(drain(decoder), (std::vector<int>{'x'}));
}

TEST(KeyDecoderTimeout, WhatThePlatformWaitsFor) {
    // escape_pending: the platform waits for a pause; lone_escape_pending:
    // the next two bytes may be read at once.
    struct wait_case {
        std::string bytes;
        int pause_after_first_byte;
        bool pending, lone;
    };
    for (const wait_case& c : {wait_case{esc, 0, true, true}, wait_case{esc + esc, 0, true, false},
                               wait_case{esc + "[", escape_timeout_ms, true, false},
                               wait_case{esc + "O", escape_timeout_ms, true, false},
                               wait_case{esc + "[", 0, false, false}, wait_case{esc + "q", 0, false, false},
                               wait_case{esc + "x", escape_timeout_ms, false, false}}) {
        key_decoder decoder;
        decode_key_byte(decoder, static_cast<unsigned char>(c.bytes[0]));
        decode_key_pause(decoder, c.pause_after_first_byte);
        for (char byte : c.bytes.substr(1)) decode_key_byte(decoder, static_cast<unsigned char>(byte));
        EXPECT_EQ(escape_pending(decoder), c.pending) << c.bytes.size() << " bytes, " << c.pause_after_first_byte;
        EXPECT_EQ(lone_escape_pending(decoder), c.lone) << c.bytes.size() << " bytes, " << c.pause_after_first_byte;
    }
}

// Bytes that arrive in bursts with pauses between them, as from a slow link
// or from a hand that types Esc and then more.
struct burst {
    std::string bytes;
    int pause_ms;  // after the burst, with nothing arriving
};

struct timed_case {
    const char* name;
    std::vector<burst> bursts;
    std::vector<int> codes;
};

class KeyDecoderBursts : public testing::TestWithParam<timed_case> {};

TEST_P(KeyDecoderBursts, GivesTheKeysOfEachBurst) {
    key_decoder decoder;
    for (const burst& b : GetParam().bursts) {
        for (char byte : b.bytes) decode_key_byte(decoder, static_cast<unsigned char>(byte));
        decode_key_pause(decoder, b.pause_ms);
    }
    EXPECT_EQ(drain(decoder), GetParam().codes);
    EXPECT_FALSE(escape_pending(decoder));
}

INSTANTIATE_TEST_SUITE_P(
    SlowLink, KeyDecoderBursts,
    testing::Values(
        // The ESC came alone and was the Esc key; the rest of its sequence
        // gives nothing more, so one key press stays one key.
        timed_case{"f2_after_a_stalled_escape", {{esc, 80}, {"OQ", 1000}}, {27}},
        timed_case{"shift_f2_after_a_stalled_escape", {{esc, 80}, {"[1;2Q", 1000}}, {27}},
        timed_case{"up_after_a_stalled_escape", {{esc, 80}, {"[A", 1000}}, {27}},
        timed_case{"linux_f1_after_a_stalled_escape", {{esc, 80}, {"[[A", 1000}}, {27}},
        timed_case{"alt_q_report_after_a_stalled_escape", {{esc, 80}, {"[113;3u", 1000}}, {27}},
        timed_case{"rest_stalled_again_after_it_began", {{esc, 80}, {"[1", 5000}, {";2Q", 1000}}, {27}},
        timed_case{"rxvt_alt_up_stalled_after_both_escapes", {{esc + esc, 80}, {"[A", 1000}}, {0, 1}},
        timed_case{"enter_breaking_the_rest", {{esc, 80}, {"[\r", 1000}}, {27, 13}},
        // Typed by hand after Esc: a pause follows "[" or "O" before the next key.
        timed_case{"bracket_typed_after_escape", {{esc, 80}, {"[", 80}, {"A", 1000}}, {27, '[', 'A'}},
        timed_case{"o_typed_after_escape", {{esc, 80}, {"O", 80}, {"q", 1000}}, {27, 'O', 'q'}},
        timed_case{"letter_typed_after_escape", {{esc, 80}, {"q", 1000}}, {27, 'q'}},
        timed_case{"arrow_pressed_after_escape", {{esc, 80}, {esc + "[B", 1000}}, {27, 0, 80}},
        timed_case{"escape_pressed_twice", {{esc, 80}, {esc, 80}}, {27, 27}},
        timed_case{"a_key_between_ends_the_wait", {{esc, 80}, {"x", 80}, {"OQ", 1000}}, {27, 'x', 'O', 'Q'}}),
    by_case_name());

}  // namespace
