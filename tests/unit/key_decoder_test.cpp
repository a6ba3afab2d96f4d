// Terminal bytes to PC key codes: every dialect of every key, modifiers,
// sequences split across reads, unknown sequences, and the lone ESC by fake time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/terminal/key_decoder.h"
#include "support/case_names.h"

namespace {

using case_printing::PrintTo;  // NOLINT(misc-unused-using-decls): GoogleTest finds it by the case type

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
        decode_key_pause(decoder, 29);
        for (int code : drain(decoder)) codes.push_back(code);
    }
    decode_key_pause(decoder, 30);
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
                    // Caps Lock (64) turns a letter's case; Num Lock (128) changes nothing.
                    sequence_case{"kitty_lock_keys_ignored", esc + "[113;129u", {113}},
                    sequence_case{"kitty_caps_and_num_lock", esc + "[113;193u", {81}},
                    sequence_case{"kitty_keypad_zero", esc + "[57399u", {'0'}},
                    // "あ" typed as the character it is, in the terminal's encoding (UTF-8 here).
                    sequence_case{"kitty_beyond_ascii", esc + "[12354u", {-29, -127, -126}}),
    by_case_name());

// Enter as CR, LF or CR LF (new-line mode, telnet-style clients): one Enter each.
INSTANTIATE_TEST_SUITE_P(
    Enter, KeyDecoder,
    testing::Values(sequence_case{"cr_lf_is_one_enter", "\r\n", {13}},
                    sequence_case{"cr_lf_twice_is_two_enters", "\r\n\r\n", {13, 13}},
                    sequence_case{"cr_cr_is_two_enters", "\r\r", {13, 13}},
                    sequence_case{"lf_lf_is_two_enters", "\n\n", {13, 13}},
                    sequence_case{"lf_cr_is_two_enters", "\n\r", {13, 13}},
                    sequence_case{"cr_lf_lf_is_two_enters", "\r\n\n", {13, 13}},
                    sequence_case{"cr_then_a_letter", "\rq", {13, 'q'}},
                    sequence_case{"cr_then_an_arrow", "\r" + esc + "[B", {13, 0, 80}},
                    sequence_case{"alt_enter_in_new_line_mode", esc + "\r\n", {0, 28}},
                    sequence_case{"rxvt_alt_escape_then_cr_lf", esc + esc + "\r\n", {0, 1, 13}},
                    sequence_case{"sequence_broken_by_cr_lf", esc + "[1\r\n", {0, unknown, 13}},
                    // Only a CR the terminal sent as such: kitty's Enter is no CR.
                    sequence_case{"kitty_enter_then_lf", esc + "[13u\n", {13, 13}}),
    by_case_name());

// The kitty keyboard protocol with its flags: lock keys on (Caps Lock 64,
// Num Lock 128), the keypad's own codes, events (press 1, repeat 2, release
// 3), modifier keys alone, alternate keys and the text a key types.
INSTANTIATE_TEST_SUITE_P(
    KittyProtocol, KeyDecoder,
    testing::Values(sequence_case{"num_lock_up", esc + "[1;129A", {0, 72}},
                    sequence_case{"caps_lock_down", esc + "[1;65B", {0, 80}},
                    sequence_case{"both_locks_ctrl_up", esc + "[1;197A", {0, 141}},
                    sequence_case{"meta_and_caps_lock_with_alt_up", esc + "[1;99A", {0, 152}},
                    sequence_case{"num_lock_f1", esc + "[1;129P", {0, 59}},
                    sequence_case{"num_lock_shift_f2", esc + "[1;130Q", {0, 85}},
                    sequence_case{"num_lock_delete", esc + "[3;129~", {0, 83}},
                    sequence_case{"num_lock_f5", esc + "[15;129~", {0, 63}},
                    sequence_case{"f1", esc + "[P", {0, 59}},
                    sequence_case{"f3", esc + "[13~", {0, 61}},
                    sequence_case{"keypad_enter", esc + "[57414u", {13}},
                    sequence_case{"keypad_enter_num_lock", esc + "[57414;129u", {13}},
                    sequence_case{"keypad_ctrl_enter", esc + "[57414;5u", {10}},
                    sequence_case{"keypad_up", esc + "[57419u", {0, 72}},
                    sequence_case{"keypad_down", esc + "[57420u", {0, 80}},
                    sequence_case{"keypad_left", esc + "[57417u", {0, 75}},
                    sequence_case{"keypad_ctrl_right", esc + "[57418;5u", {0, 116}},
                    sequence_case{"keypad_page_up", esc + "[57421u", {0, 73}},
                    sequence_case{"keypad_home", esc + "[57423u", {0, 71}},
                    sequence_case{"keypad_delete", esc + "[57426u", {0, 83}},
                    sequence_case{"keypad_nine_num_lock", esc + "[57408;129u", {'9'}},
                    sequence_case{"keypad_decimal", esc + "[57409u", {'.'}},
                    sequence_case{"keypad_plus", esc + "[57413u", {'+'}},
                    sequence_case{"keypad_equals", esc + "[57415u", {'='}},
                    sequence_case{"keypad_separator", esc + "[57416u", {','}},
                    sequence_case{"keypad_begin_gives_nothing", esc + "[57427u", {}},
                    sequence_case{"left_shift_alone_gives_nothing", esc + "[57441u", {}},
                    sequence_case{"shift_alone_held_gives_nothing", esc + "[57441;2u", {}},
                    sequence_case{"right_alt_alone_gives_nothing", esc + "[57449;3u", {}},
                    sequence_case{"caps_lock_key_gives_nothing", esc + "[57358u", {}},
                    sequence_case{"num_lock_key_gives_nothing", esc + "[57360;129u", {}},
                    sequence_case{"f13_gives_nothing", esc + "[57376u", {}},
                    sequence_case{"media_play_gives_nothing", esc + "[57428u", {}},
                    sequence_case{"release_of_a_letter_gives_nothing", esc + "[113;1:3u", {}},
                    sequence_case{"release_of_up_gives_nothing", esc + "[1;1:3A", {}},
                    sequence_case{"release_of_delete_gives_nothing", esc + "[3;1:3~", {}},
                    sequence_case{"release_of_enter_gives_nothing", esc + "[13;1:3u", {}},
                    sequence_case{"release_of_shift_gives_nothing", esc + "[57441;2:3u", {}},
                    sequence_case{"press_told", esc + "[113;1:1u", {113}},
                    sequence_case{"repeat_of_up", esc + "[1;1:2A", {0, 72}},
                    sequence_case{"repeat_of_page_down", esc + "[6;1:2~", {0, 81}},
                    sequence_case{"press_then_release", esc + "[97u" + esc + "[97;1:3u", {'a'}},
                    sequence_case{"all_keys_enter", esc + "[13u", {13}},
                    sequence_case{"all_keys_tab", esc + "[9u", {9}},
                    sequence_case{"all_keys_typed_text", esc + "[97u" + esc + "[98u" + esc + "[12354u" + esc + "[99u",
                                  {'a', 'b', -29, -127, -126, 'c'}},
                    sequence_case{"caps_lock_letter", esc + "[97;65u", {'A'}},
                    sequence_case{"caps_lock_shift_letter", esc + "[97;66u", {'a'}},
                    sequence_case{"caps_lock_digit", esc + "[49;65u", {'1'}},
                    sequence_case{"caps_lock_ctrl_letter", esc + "[97;69u", {1}},
                    sequence_case{"caps_lock_alt_letter", esc + "[113;67u", {0, 16}},
                    sequence_case{"shifted_key_told", esc + "[49:33;2u", {'!'}},
                    sequence_case{"shifted_letter_told", esc + "[97:65;2u", {'A'}},
                    sequence_case{"shifted_letter_with_caps_lock", esc + "[97:65;66u", {'a'}},
                    sequence_case{"base_layout_key_for_ctrl", esc + "[1092::97;5u", {1}},
                    sequence_case{"base_layout_key_for_alt", esc + "[1092::113;3u", {0, 16}},
                    sequence_case{"base_layout_key_when_typed", esc + "[1092::97u", {-47, -124}},
                    sequence_case{"text_told", esc + "[97;2;65u", {'A'}},
                    sequence_case{"text_of_several_characters", esc + "[97;1;97:12354u", {'a', -29, -127, -126}},
                    sequence_case{"text_without_a_key", esc + "[0;;12354u", {-29, -127, -126}},
                    sequence_case{"text_with_ctrl_is_the_key", esc + "[97;5;97u", {1}},
                    sequence_case{"text_of_a_control_character", esc + "[97;1;1u", {0, unknown}},
                    sequence_case{"japanese_with_alt", esc + "[12354;3u", {-29, -127, -126}}),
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
                    sequence_case{"modifier_out_of_range", esc + "[1;257A", {0, unknown}},
                    sequence_case{"linux_console_not_listed", esc + "[[F", {0, unknown}},
                    sequence_case{"overlong_parameters", esc + "[" + std::string(200, '1') + "~", {0, unknown}},
                    sequence_case{"rxvt_lower_case_not_listed", esc + "[e", {0, unknown}},
                    sequence_case{"marked_with_other_marker", esc + "[<1;2A", {0, unknown}},
                    sequence_case{"other_keys_wrong_final", esc + "[27;2;81^", {0, unknown}},
                    sequence_case{"other_keys_four_numbers", esc + "[27;2;81;1~", {0, unknown}},
                    sequence_case{"other_keys_modifier_out_of_range", esc + "[27;300;113~", {0, unknown}},
                    sequence_case{"kitty_event_type_out_of_range", esc + "[113;1:4u", {0, unknown}},
                    sequence_case{"kitty_four_numbers", esc + "[113;2;81;1u", {0, unknown}},
                    sequence_case{"kitty_four_key_fields", esc + "[113:81:113:1u", {0, unknown}},
                    sequence_case{"kitty_three_modifier_fields", esc + "[1;1:1:1A", {0, unknown}},
                    sequence_case{"kitty_surrogate", esc + "[55296u", {0, unknown}},
                    sequence_case{"kitty_beyond_unicode", esc + "[1114112u", {0, unknown}},
                    sequence_case{"kitty_control_character", esc + "[1u", {0, unknown}},
                    sequence_case{"kitty_c1_control", esc + "[133u", {0, unknown}},
                    // A report ("CSI ? Ps ; Pm $ y") is read to its end: "$" is no final byte there.
                    sequence_case{"mode_report_read_whole", esc + "[?2026;2$y" + "q", {0, unknown, 'q'}},
                    sequence_case{"ansi_mode_report_read_whole", esc + "[4;2$y" + "q", {0, unknown, 'q'}},
                    sequence_case{"broken_by_ctrl_c", esc + "[1;\x03", {0, unknown, 3}},
                    sequence_case{"broken_by_escape", esc + "[1" + esc + "[B", {0, unknown, 0, 80}},
                    sequence_case{"broken_by_high_byte", esc + "O\xe3", {0, unknown, -29}}),
    by_case_name());

// Reports a terminal sends that are no key (a mouse left in a reporting mode
// by another program, focus, replies to a program's earlier query) are read
// whole and give nothing; the key after them counts.
const std::vector<sequence_case> report_cases = {
    sequence_case{"x10_mouse_click", esc + "[M Q!" + "q", {'q'}},
    sequence_case{"x10_mouse_press_and_release", esc + "[M @A" + esc + "[M#@A", {}},
    sequence_case{"x10_mouse_far_right", esc + "[M \xe3\xff", {}},
    sequence_case{"x10_mouse_raw_escape_byte", esc + "[M " + esc + "q" + "Q", {'Q'}},
    sequence_case{"sgr_mouse_press_and_release", esc + "[<0;12;7M" + esc + "[<0;12;7m" + "q", {'q'}},
    sequence_case{"sgr_mouse_wheel", esc + "[<65;81;17M", {}},
    sequence_case{"urxvt_mouse", esc + "[32;12;7M" + "Q", {'Q'}},
    sequence_case{"focus_in_and_out", esc + "[I" + esc + "[O" + "q", {'q'}},
    sequence_case{"osc_52_to_bel", esc + "]52;c;cQ==\x07" + "q", {'q'}},
    sequence_case{"osc_colour_reply_to_st", esc + "]11;rgb:0000/0000/0000" + esc + "\\", {}},
    sequence_case{"osc_colour_reply_then_enter", esc + "]10;rgb:ffff/ffff/ffff\x07\r", {13}},
    sequence_case{"dcs_reply", esc + "P1$r0;1m" + esc + "\\" + "q", {'q'}},
    sequence_case{"dcs_capability_reply", esc + "P1+r544e=787465726d" + esc + "\\", {}},
    sequence_case{"apc_graphics_reply", esc + "_Gi=1;OK" + esc + "\\" + "Q", {'Q'}},
    sequence_case{"pm_string", esc + "^Qq" + esc + "\\", {}},
    sequence_case{"sos_string", esc + "XQq\x07", {}},
    sequence_case{"string_with_japanese", esc + "]2;\xe3\x81\x82\x07", {}},
    // An ESC in a string that is not ST ends it and starts a key.
    sequence_case{"string_ended_by_an_arrow", esc + "]11;rgb:00" + esc + "[B", {0, 80}},
    sequence_case{"string_ended_by_alt_q", esc + "]11;rgb:00" + esc + "q", {0, 16}},
    // The marks of a bracketed paste give nothing; what it carries is text.
    sequence_case{"bracketed_paste", esc + "[200~" + "Oracle" + esc + "[201~", {'O', 'r', 'a', 'c', 'l', 'e'}},
    sequence_case{"bracketed_paste_of_q", esc + "[200~q" + esc + "[201~", {'q'}},
    // Whatever a paste carries is text: escape sequences, an ESC, a start mark.
    sequence_case{"paste_carrying_a_sequence", esc + "[200~a" + esc + "[Bb" + esc + "[201~", {'a', '[', 'B', 'b'}},
    sequence_case{"paste_carrying_a_start_mark", esc + "[200~" + esc + "[200~a" + esc + "[201~",
                  {'[', '2', '0', '0', '~', 'a'}},
    sequence_case{"paste_carrying_most_of_the_end_mark", esc + "[200~x" + esc + "[201y" + esc + "[20" + esc + "[201~",
                  {'x', '[', '2', '0', '1', 'y', '[', '2', '0'}},
    // A line break in a paste is one blank (CR LF too), never Enter.
    sequence_case{"paste_with_line_breaks", esc + "[200~a\r\nb\nc\rd\r\re" + esc + "[201~",
                  {'a', ' ', 'b', ' ', 'c', ' ', 'd', ' ', ' ', 'e'}},
    sequence_case{"paste_with_tab_and_control_bytes", esc + "[200~a\tb\x03\x7f\x01\bc" + esc + "[201~", {'a', 9, 'b', 'c'}},
    sequence_case{"paste_of_japanese", esc + "[200~\xe3\x81\x82" + esc + "[201~", {-29, -127, -126}},
    sequence_case{"paste_then_enter", esc + "[200~a\r" + esc + "[201~\r", {'a', ' ', 13}},
};

INSTANTIATE_TEST_SUITE_P(Reports, KeyDecoder, testing::ValuesIn(report_cases), by_case_name());

// Alt with a control string's introducer, typed by hand, is that key once the
// window has passed with nothing more.
INSTANTIATE_TEST_SUITE_P(
    AltWithIntroducers, KeyDecoder,
    testing::Values(sequence_case{"alt_shift_p", esc + "P", {0, 25}}, sequence_case{"alt_shift_x", esc + "X", {0, 45}},
                    sequence_case{"alt_bracket", esc + "[", {0, unknown}},
                    sequence_case{"alt_shift_o", esc + "O", {0, 24}},
                    sequence_case{"alt_closing_bracket", esc + "]", {0, unknown}},
                    sequence_case{"alt_underscore", esc + "_", {0, unknown}},
                    sequence_case{"alt_caret", esc + "^", {0, unknown}}),
    by_case_name());

TEST(KeyDecoderReports, SplitAfterTheirEscapeGiveOnlyTheEscKey) {
    // A link stalls after the report's ESC, and the rest comes at once: the
    // ESC was the Esc key, and the rest gives nothing but the text of a paste.
    for (const sequence_case& c : report_cases) {
        if (c.bytes.find_first_of("[]", 1) != 1) continue;  // only reports that "[" or "]" opens
        key_decoder decoder;
        decode_key_byte(decoder, static_cast<unsigned char>(c.bytes[0]));
        decode_key_pause(decoder, 80);
        for (char byte : c.bytes.substr(1)) decode_key_byte(decoder, static_cast<unsigned char>(byte));
        decode_key_pause(decoder, 1000);
        std::vector<int> expected{27};
        expected.insert(expected.end(), c.codes.begin(), c.codes.end());
        EXPECT_EQ(drain(decoder), expected) << c.name;
    }
}

TEST(KeyDecoderReports, RightBehindTheEscKeyGiveTheEscKeyFirst) {
    // No terminal puts an ESC before a report: ESC and then a report, at
    // once or at any pause, is the Esc key and then the report.
    for (const sequence_case& c : report_cases) {
        for (int pause : {0, 1, 29, 30, 99, 100, 1000}) {
            key_decoder decoder;
            decode_key_byte(decoder, 0x1b);
            decode_key_pause(decoder, pause);
            for (char byte : c.bytes) decode_key_byte(decoder, static_cast<unsigned char>(byte));
            decode_key_pause(decoder, 1000);
            std::vector<int> expected{27};
            expected.insert(expected.end(), c.codes.begin(), c.codes.end());
            EXPECT_EQ(drain(decoder), expected) << c.name << " " << pause << " ms after the ESC";
        }
    }
}

TEST(KeyDecoderReports, ParametersWithoutEndTakeNoMoreMemory) {
    // "ESC [" and parameter bytes that never end: held in a bounded string,
    // and still one key no menu acts on when the final byte comes.
    key_decoder decoder;
    for (char byte : esc + "[") decode_key_byte(decoder, static_cast<unsigned char>(byte));
    for (int i = 0; i < 1000000; ++i) decode_key_byte(decoder, i % 2 == 0 ? '1' : ';');
    EXPECT_LE(decoder.parameters.size(), 65u);
    decode_key_byte(decoder, 'A');
    EXPECT_EQ(drain(decoder), (std::vector<int>{0, unknown}));
}

TEST(KeyDecoderStream, KeysTypedAheadComeOutInOrder) {
    EXPECT_EQ(decode_all(esc + "[B" + esc + "OQ" + "q" + esc + "[1;2Q" + "\r" + esc + "[[A" + "Q"),
              (std::vector<int>{0, 80, 0, 60, 113, 0, 85, 13, 0, 59, 81}));
}

TEST(KeyDecoderStream, FunctionKeysNeverLeakTheirLetter) {
    // F2 is "ESC O Q" and Shift+F2 "ESC [ 1 ; 2 Q": none may give "Q", "q" or
    // Enter when a slow link cuts it into reads shorter apart than the
    // window, anywhere, or cuts it after its ESC (or ESC ESC) for less than
    // 100 ms and the rest comes at once.
    for (const std::string& bytes :
         {esc + "OQ", esc + "[1;2Q", esc + "[12~", esc + "Oq", esc + esc + "OQ", esc + "[113;3u", esc + "[27;5;113~",
          esc + "[>1;2Q", esc + "[13;5u", esc + "[1;130Q", esc + "[113;3:1u", esc + "[57414;3u"}) {
        std::string spelled;  // ESC as a word, so that the trace shows it
        for (char byte : bytes) spelled += byte == esc[0] ? std::string("ESC ") : std::string(1, byte);
        SCOPED_TRACE("sequence " + spelled);
        for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
            const bool only_escapes_before_the_cut = bytes.find_first_not_of(esc) >= cut;
            for (int pause : {0, 1, 29, 30, 80, 99}) {
                if (!only_escapes_before_the_cut && pause >= 30) continue;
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

TEST(KeyDecoderTimeout, LoneEscapeWaitsThirtyMilliseconds) {
    key_decoder decoder;
    int code = -1;
    decode_key_byte(decoder, 0x1b);
    EXPECT_TRUE(escape_pending(decoder));
    EXPECT_FALSE(take_key_code(decoder, code));
    decode_key_pause(decoder, 29);
    EXPECT_FALSE(take_key_code(decoder, code));
    EXPECT_TRUE(escape_pending(decoder));
    decode_key_pause(decoder, 30);
    ASSERT_TRUE(take_key_code(decoder, code));
    EXPECT_EQ(code, 27);
    EXPECT_FALSE(escape_pending(decoder));
    EXPECT_FALSE(take_key_code(decoder, code));
}

TEST(KeyDecoderTimeout, ASequenceEndsWhenItStallsForTheWindow) {
    // Shorter than the window, a pause inside "ESC [ 1 ; 5 A" cuts nothing;
    // as long, the sequence has ended and the next byte is a key of its own.
    struct stall_case {
        int pause;
        std::vector<int> codes;
    };
    for (const stall_case& c :
         {stall_case{29, {0, 141}}, stall_case{30, {0, unknown, 'A'}}}) {
        key_decoder decoder;
        for (char byte : esc + "[1;5") decode_key_byte(decoder, static_cast<unsigned char>(byte));
        EXPECT_TRUE(escape_pending(decoder));
        decode_key_pause(decoder, c.pause);
        decode_key_byte(decoder, 'A');
        EXPECT_EQ(drain(decoder), c.codes) << c.pause << " ms";
        EXPECT_FALSE(escape_pending(decoder));
    }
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
                               wait_case{esc + "[", 30, true, false},
                               wait_case{esc + "O", 30, true, false},
                               wait_case{esc + esc, 30, true, true},
                               wait_case{esc + "[", 0, true, false}, wait_case{esc + "[1;", 0, true, false},
                               wait_case{esc + "q", 0, false, false},
                               wait_case{esc + "x", 30, false, false},
                               wait_case{esc + "[1", 30, false, false},
                               wait_case{esc + "]", 0, true, false}, wait_case{esc + "]1", 0, false, false},
                               wait_case{esc + "[M", 0, false, false}, wait_case{esc, 30, false, false},
                               wait_case{"\r", 0, false, false}}) {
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

// Text typed by a person: each character its own burst, ms_apart after it.
std::vector<burst> typed(const std::string& text, int ms_apart) {
    std::vector<burst> bursts;
    for (char c : text) bursts.push_back({std::string(1, c), ms_apart});
    return bursts;
}

INSTANTIATE_TEST_SUITE_P(
    SlowLink, KeyDecoderBursts,
    testing::Values(
        // The ESC came alone and was the Esc key; the rest of its sequence,
        // which comes at once, gives nothing more, so one key press stays one key.
        timed_case{"f2_after_a_stalled_escape", {{esc, 80}, {"OQ", 1000}}, {27}},
        timed_case{"f2_just_within_the_bound", {{esc, 99}, {"OQ", 1000}}, {27}},
        timed_case{"f2_told_at_the_window_then_within_the_bound", {{esc, 30}, {"", 99}, {"OQ", 1000}}, {27}},
        timed_case{"shift_f2_after_a_stalled_escape", {{esc, 80}, {"[1;2Q", 1000}}, {27}},
        timed_case{"up_after_a_stalled_escape", {{esc, 80}, {"[A", 1000}}, {27}},
        timed_case{"linux_f1_after_a_stalled_escape", {{esc, 80}, {"[[A", 1000}}, {27}},
        timed_case{"alt_q_report_after_a_stalled_escape", {{esc, 80}, {"[113;3u", 1000}}, {27}},
        timed_case{"rxvt_alt_up_stalled_after_both_escapes", {{esc + esc, 80}, {"[A", 1000}}, {0, 1}},
        timed_case{"enter_breaking_the_rest", {{esc, 80}, {"[\r", 1000}}, {27, 13}},
        // From 100 ms after the ESC on, bytes are what they are, however they come.
        timed_case{"rest_at_the_bound_is_text", {{esc, 100}, {"OQ", 1000}}, {27, 'O', 'Q'}},
        timed_case{"rest_told_at_the_window_then_at_the_bound", {{esc, 30}, {"", 100}, {"OQ", 1000}}, {27, 'O', 'Q'}},
        timed_case{"rest_long_after_the_escape", {{esc, 60}, {"", 5000}, {"OQ", 1000}}, {27, 'O', 'Q'}},
        // The LF of CR LF comes within the window, or it is Enter again (Ctrl+J).
        timed_case{"lf_soon_after_cr", {{"\r", 29}, {"\n", 1000}}, {13}},
        timed_case{"lf_long_after_cr", {{"\r", 30}, {"\n", 1000}}, {13, 13}},
        // A rest that stalls for the window once it began has ended there.
        timed_case{"rest_stalled_after_it_began",
                   {{esc, 80}, {"[1;", 30}, {"5A", 1000}},
                   {27, '5', 'A'}},
        // A fresh ESC is always a new key.
        timed_case{"rxvt_alt_up_stalled_after_its_first_escape", {{esc, 60}, {esc + "[A", 1000}}, {27, 0, 72}},
        timed_case{"escape_pressed_twice", {{esc, 80}, {esc, 80}}, {27, 27}},
        timed_case{"escape_pressed_twice_then_the_rest", {{esc, 80}, {esc, 99}, {"OQ", 1000}}, {27, 27}},
        timed_case{"escape_pressed_twice_then_text", {{esc, 80}, {esc, 1000}, {"OQ", 1000}}, {27, 27, 'O', 'Q'}},
        timed_case{"a_key_between_ends_the_wait", {{esc, 80}, {"x", 80}, {"OQ", 1000}}, {27, 'x', 'O', 'Q'}},
        // Within the window, "O" and what follows at once cannot be told from
        // the rest of a sequence: they give nothing, the letters after them do.
        timed_case{"paste_within_the_bound", {{esc, 99}, {"Oracle", 1000}}, {27, 'a', 'c', 'l', 'e'}},
        timed_case{"paste_at_the_bound", {{esc, 100}, {"Oracle", 1000}}, {27, 'O', 'r', 'a', 'c', 'l', 'e'}},
        timed_case{"paste_a_second_after_escape",
                   {{esc, 1000}, {"Oracle.test", 1000}},
                   {27, 'O', 'r', 'a', 'c', 'l', 'e', '.', 't', 'e', 's', 't'}},
        timed_case{"paste_after_the_escape_told_at_the_window_then_a_second",
                   {{esc, 30}, {"", 1000}, {"[Oracle", 1000}},
                   {27, '[', 'O', 'r', 'a', 'c', 'l', 'e'}},
        // A bracketed paste after Esc is text whole.
        timed_case{"bracketed_paste_after_escape",
                   {{esc, 80}, {esc + "[200~Oracle" + esc + "[201~", 1000}},
                   {27, 'O', 'r', 'a', 'c', 'l', 'e'}},
        timed_case{"bracketed_paste_that_stalls",
                   {{esc + "[200~Orac", 5000}, {"le\r" + esc + "[201~", 1000}},
                   {'O', 'r', 'a', 'c', 'l', 'e', ' '}},
        timed_case{"bracketed_paste_right_after_escape",
                   {{esc + esc + "[200~Oracle" + esc + "[201~", 1000}},
                   {27, 'O', 'r', 'a', 'c', 'l', 'e'}}),
    by_case_name());

// A person types at 80 to 450 ms a key: after Esc, nothing is lost.
INSTANTIATE_TEST_SUITE_P(
    TypedAfterEscape, KeyDecoderBursts,
    testing::Values(
        timed_case{"address_typed_after_escape",
                   typed("abc" + esc + "Office.example.com", 120),
                   {'a', 'b', 'c', 27, 'O', 'f', 'f', 'i', 'c', 'e', '.', 'e', 'x', 'a', 'm', 'p', 'l', 'e', '.', 'c',
                    'o', 'm'}},
        timed_case{"omron_typed_after_escape", typed(esc + "OMRON", 120), {27, 'O', 'M', 'R', 'O', 'N'}},
        timed_case{"bracket_typed_after_escape", typed(esc + "[A", 100), {27, '[', 'A'}},
        // "O" and a byte behind it 1 ms apart were typed; 0 ms apart they came together.
        timed_case{"o_typed_after_escape_then_q", {{esc, 80}, {"O", 1}, {"q", 1000}},
                   {27, 'O', 'q'}},
        timed_case{"o_and_q_together_after_escape", {{esc, 80}, {"O", 0}, {"q", 1000}}, {27}},
        // Inside a multiplexer that holds an ESC 10 ms, a key typed 60 ms
        // after Esc comes about 50 ms after it: from 30 ms on it is a key of its own.
        timed_case{"letter_29_ms_after_escape_is_alt", {{esc, 29}, {"x", 1000}}, {0, 45}},
        timed_case{"letter_30_ms_after_escape", {{esc, 30}, {"x", 1000}}, {27, 'x'}},
        timed_case{"down_50_ms_after_escape", {{esc, 50}, {esc + "[B", 1000}}, {27, 0, 80}},
        timed_case{"letter_typed_after_escape", {{esc, 80}, {"q", 1000}}, {27, 'q'}},
        timed_case{"down_80_ms_after_escape", {{esc, 80}, {esc + "[B", 1000}}, {27, 0, 80}},
        timed_case{"down_450_ms_after_escape", {{esc, 450}, {esc + "[B", 1000}}, {27, 0, 80}},
        timed_case{"application_down_after_escape", {{esc, 200}, {esc + "OB", 1000}}, {27, 0, 80}},
        timed_case{"f5_after_escape", {{esc, 200}, {esc + "[15~", 1000}}, {27, 0, 63}},
        timed_case{"down_after_a_sequence_ended_by_escape",
                   {{esc + "[1;", 100}, {esc, 200}, {esc + "[B", 1000}},
                   {0, unknown, 27, 0, 80}},
        // "ESC [" and "ESC O" that stall for the window are Alt+[ and Alt+O
        // (the PC keyboard gives Alt+[ no code); the next key counts.
        timed_case{"alt_bracket_then_q", {{esc + "[", 1000}, {"q", 1000}}, {0, unknown, 'q'}},
        timed_case{"alt_o_then_q", {{esc + "O", 1000}, {"q", 1000}}, {0, 24, 'q'}},
        timed_case{"alt_o_then_q_at_the_window", {{esc + "O", 30}, {"q", 1000}}, {0, 24, 'q'}},
        timed_case{"o_then_q_within_the_window_is_keypad_1", {{esc + "O", 29}, {"q", 1000}}, {'1'}},
        timed_case{"rxvt_alt_then_alt_bracket", {{esc + esc + "[", 1000}, {"q", 1000}}, {0, unknown, 'q'}},
        timed_case{"linux_prefix_stalled", {{esc + "[[", 1000}, {"q", 1000}}, {0, unknown, 'q'}},
        timed_case{"alt_shift_p_then_q", {{esc + "P", 1000}, {"q", 1000}}, {0, 25, 'q'}},
        timed_case{"x10_mouse_stalled_then_q", {{esc + "[M ", 1000}, {"q", 1000}}, {'q'}},
        timed_case{"osc_stalled_then_q", {{esc + "]11;rgb:00", 1000}, {"q", 1000}}, {'q'}}),
    by_case_name());

TEST(KeyDecoderTimeout, HowLongAPauseMatters) {
    // The platform waits at most this long after the last byte before it
    // tells the decoder the pause; 0: it waits for the next byte however long.
    struct pause_case {
        std::string bytes;
        int pause_after_first_byte;
        int matters_ms;
    };
    for (const pause_case& c :
         {pause_case{"q", 0, 0}, pause_case{esc, 0, 30}, pause_case{esc + esc, 0, 30},
          pause_case{"\r", 0, 30}, pause_case{"\r\n", 0, 0}, pause_case{"\n", 0, 0},
          pause_case{"\r", 30, 0}, pause_case{esc, 30, 100}, pause_case{esc, 99, 100}, pause_case{esc, 100, 0},
          pause_case{esc + "O", 30, 1},
          pause_case{esc + "]", 30, 1},
          pause_case{esc + "P", 30, 0},
          pause_case{esc + "[1", 30, 30}, pause_case{esc + "[", 0, 30},
          pause_case{esc + "[M", 0, 30}, pause_case{esc + "]0;", 0, 30},
          pause_case{esc + "x", 30, 0}}) {
        key_decoder decoder;
        decode_key_byte(decoder, static_cast<unsigned char>(c.bytes[0]));
        decode_key_pause(decoder, c.pause_after_first_byte);
        for (char byte : c.bytes.substr(1)) decode_key_byte(decoder, static_cast<unsigned char>(byte));
        EXPECT_EQ(pause_that_matters_ms(decoder), c.matters_ms) << c.bytes.size() << " bytes, " << c.pause_after_first_byte;
    }
}

// st sends Delete as "ESC [ P" (outside keypad-transmit mode), the kitty
// protocol F1: in st it is Delete until a key shows that protocol.
struct terminal_case {
    const char* name;
    const char* term;
    std::string bytes;
    std::vector<int> codes;
};

class KeyDecoderTerminal : public testing::TestWithParam<terminal_case> {};

TEST_P(KeyDecoderTerminal, GivesTheKeysOfThatTerminal) {
    const terminal_case& c = GetParam();
    key_decoder decoder = decoder_for_terminal(c.term, nullptr);
    for (char byte : c.bytes) decode_key_byte(decoder, static_cast<unsigned char>(byte));
    decode_key_pause(decoder, 1000);
    EXPECT_EQ(drain(decoder), c.codes);
}

INSTANTIATE_TEST_SUITE_P(
    CsiP, KeyDecoderTerminal,
    testing::Values(terminal_case{"st_delete", "st-256color", esc + "[P", {0, 83}},
                    terminal_case{"plain_st_delete", "st", esc + "[P", {0, 83}},
                    terminal_case{"st_alt_delete", "st-256color", esc + esc + "[P", {0, 163}},
                    terminal_case{"st_keypad_transmit_delete", "st-256color", esc + "[3~", {0, 83}},
                    terminal_case{"st_f1", "st-256color", esc + "OP", {0, 59}},
                    terminal_case{"st_shift_f1", "st-256color", esc + "[1;2P", {0, 84}},
                    terminal_case{"st_delete_then_f1", "st-256color", esc + "[P" + esc + "OP", {0, 83, 0, 59}},
                    terminal_case{"kitty_f1", "xterm-kitty", esc + "[P", {0, 59}},
                    terminal_case{"xterm_f1", "xterm-256color", esc + "[P", {0, 59}},
                    terminal_case{"no_term", nullptr, esc + "[P", {0, 59}},
                    terminal_case{"a_name_starting_with_st", "stterm", esc + "[P", {0, 59}},
                    // A key only the kitty protocol sends shows it: "ESC [ P" is F1 from then on.
                    terminal_case{"kitty_protocol_under_st_name", "st-256color", esc + "[27u" + esc + "[P", {27, 0, 59}},
                    terminal_case{"num_lock_shows_kitty_protocol", "st-256color", esc + "[1;129A" + esc + "[P",
                                  {0, 72, 0, 59}},
                    terminal_case{"event_shows_kitty_protocol", "st-256color", esc + "[1;1:1B" + esc + "[P",
                                  {0, 80, 0, 59}},
                    terminal_case{"xterm_modifiers_show_nothing", "st-256color", esc + "[1;5A" + esc + "[P",
                                  {0, 141, 0, 83}}),
    by_case_name());

// A character named by its code point, in the terminal's encoding.
std::string euc_jp_a(std::string_view utf8) { return utf8 == "\xe3\x81\x82" ? "\xa4\xa2" : "?"; }
std::string lacks_everything(std::string_view) { return "?"; }
std::string gives_nothing(std::string_view) { return ""; }

TEST(KeyDecoderText, CharactersOfKeyReportsComeInTheTerminalsEncoding) {
    struct encoding_case {
        text_encoder encode;
        std::string bytes;
        std::vector<int> codes;
    };
    for (const encoding_case& c :
         {encoding_case{euc_jp_a, esc + "[12354u", {-92, -94}}, encoding_case{euc_jp_a, esc + "[0;;12354u", {-92, -94}},
          encoding_case{euc_jp_a, esc + "[27;1;12354~", {-92, -94}}, encoding_case{euc_jp_a, esc + "[113u", {'q'}},
          encoding_case{lacks_everything, esc + "[12354u", {0, unknown}},
          encoding_case{gives_nothing, esc + "[12354u", {0, unknown}},
          encoding_case{nullptr, esc + "[233u", {-61, -87}}}) {
        key_decoder decoder = decoder_for_terminal("xterm-kitty", c.encode);
        for (char byte : c.bytes) decode_key_byte(decoder, static_cast<unsigned char>(byte));
        EXPECT_EQ(drain(decoder), c.codes) << c.bytes.substr(1);
    }
}

}  // namespace
