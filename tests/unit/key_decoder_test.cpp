// Terminal bytes to PC key codes: every dialect of every key, modifiers,
// sequences split across reads, unknown sequences, and the lone ESC by fake time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/key_decoder.h"

namespace {

std::vector<int> drain(key_decoder& decoder) {
    std::vector<int> codes;
    for (int code; take_key_code(decoder, code);) codes.push_back(code);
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

std::string case_name(const testing::TestParamInfo<sequence_case>& case_info) {
    return case_info.param.name;
}

const std::string esc = "\x1b";
constexpr int unknown = unknown_key_code;

INSTANTIATE_TEST_SUITE_P(
    Characters, KeyDecoder,
    testing::Values(sequence_case{"letter_q", "q", {113}}, sequence_case{"letter_shift_q", "Q", {81}},
                    sequence_case{"enter_is_13", "\r", {13}}, sequence_case{"ctrl_c_is_3", "\x03", {3}},
                    sequence_case{"delete_byte_is_backspace", "\x7f", {8}},
                    sequence_case{"backspace_stays_8", "\b", {8}},
                    // "あ" in UTF-8: each byte taken as signed, never 224.
                    sequence_case{"high_bytes_are_negative", "\xe3\x81\x82", {-29, -127, -126}},
                    sequence_case{"byte_ff_is_minus_one", "\xff", {-1}}),
    case_name);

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
    case_name);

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
    case_name);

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
                    sequence_case{"rxvt_ctrl_shift_f1", esc + "[11@", {0, 94}}),
    case_name);

INSTANTIATE_TEST_SUITE_P(
    AltAndEscape, KeyDecoder,
    testing::Values(sequence_case{"alt_q", esc + "q", {0, 16}}, sequence_case{"alt_shift_q", esc + "Q", {0, 16}},
                    sequence_case{"alt_m", esc + "m", {0, 50}}, sequence_case{"alt_1", esc + "1", {0, 120}},
                    sequence_case{"alt_0", esc + "0", {0, 129}}, sequence_case{"alt_minus", esc + "-", {0, 130}},
                    sequence_case{"alt_equals", esc + "=", {0, 131}}, sequence_case{"alt_tab", esc + "\t", {0, 165}},
                    sequence_case{"alt_without_pc_code", esc + "!", {0, unknown}},
                    sequence_case{"alt_enter_without_pc_code", esc + "\r", {0, unknown}},
                    sequence_case{"lone_escape", esc, {27}}, sequence_case{"escape_twice", esc + esc, {27, 27}},
                    sequence_case{"escape_then_arrow", esc + esc + "[A", {27, 0, 72}},
                    sequence_case{"keypad_enter_in_application_mode", esc + "OM", {13}},
                    sequence_case{"keypad_digit_in_application_mode", esc + "Oq", {49}}),
    case_name);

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
                    sequence_case{"rxvt_shift_arrow", esc + "[a", {0, unknown}},
                    sequence_case{"broken_by_ctrl_c", esc + "[1;\x03", {0, unknown, 3}},
                    sequence_case{"broken_by_escape", esc + "[1" + esc + "[B", {0, unknown, 0, 80}},
                    sequence_case{"broken_by_high_byte", esc + "O\xe3", {0, unknown, -29}}),
    case_name);

TEST(KeyDecoderStream, KeysTypedAheadComeOutInOrder) {
    EXPECT_EQ(decode_all(esc + "[B" + esc + "OQ" + "q" + esc + "[1;2Q" + "\r" + esc + "[[A" + "Q"),
              (std::vector<int>{0, 80, 0, 60, 113, 0, 85, 13, 0, 59, 81}));
}

TEST(KeyDecoderStream, FunctionKeysNeverLeakTheirLetter) {
    // F2 is "ESC O Q" and Shift+F2 "ESC [ 1 ; 2 Q": cut at any point, neither may give "Q" or "q".
    for (const std::string& bytes : {esc + "OQ", esc + "[1;2Q", esc + "[12~", esc + "Oq"}) {
        for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
            key_decoder decoder;
            std::vector<int> codes;
            for (std::size_t i = 0; i < bytes.size(); ++i) {
                decode_key_byte(decoder, static_cast<unsigned char>(bytes[i]));
                if (i + 1 == cut) decode_key_pause(decoder, escape_timeout_ms - 1);
                for (int code : drain(decoder)) codes.push_back(code);
            }
            for (int code : codes) {
                EXPECT_NE(code, 'Q') << "cut after byte " << cut;
                EXPECT_NE(code, 'q') << "cut after byte " << cut;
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

TEST(KeyDecoderTimeout, AnEscapeAfterTheTimeoutStartsAfresh) {
    key_decoder decoder;
    decode_key_byte(decoder, 0x1b);
    decode_key_pause(decoder, escape_timeout_ms);
    for (char byte : std::string("[A")) decode_key_byte(decoder, static_cast<unsigned char>(byte));
    // The Esc key, then "[" and "A" typed as characters.
    EXPECT_EQ(drain(decoder), (std::vector<int>{27, '[', 'A'}));
}

}  // namespace
