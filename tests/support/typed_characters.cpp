/*
 * Turns byte strings into the key codes a scripted keyboard delivers, and builds from them the
 * table of multibyte characters that tests type at a menu. The shorter table is copied from the
 * first two entries of the full one, so it has to stay below it: objects in one source file are
 * initialised from top to bottom.
 */
#include "support/typed_characters.h"

key_press typed(std::string_view bytes) {
    key_press codes;
    // Going through signed char gives the same codes whether plain char is signed or not: 0x82
    // becomes -126, while "q" stays 113.
    for (char byte : bytes) codes.push_back(static_cast<signed char>(byte));
    return codes;
}

namespace {

constexpr character_encoding shift_jis = character_encoding::shift_jis;

}  // namespace

const std::vector<typed_character> characters_with_key_bytes = {
    {"full_width_r", shift_jis, typed("\x82\x71")},       // Ｒ
    {"kanji_san", shift_jis, typed("\x8e\x51")},          // 参
    {"full_width_two", shift_jis, typed("\x82\x51")},     // ２
    {"katakana_hi", shift_jis, typed("\x83\x71")},        // ヒ
    {"katakana_ge", shift_jis, typed("\x83\x51")},        // ゲ
    {"kanji_ko", shift_jis, typed("\x8e\x71")},           // 子
    {"kanji_kyaku", shift_jis, typed("\x8b\x71")},        // 客
    {"kanji_kou", shift_jis, typed("\x8d\x71")},          // 航
    {"full_width_low_line", shift_jis, typed("\x81\x51")},  // ＿
    {"utf8_hiragana_a", character_encoding::utf8, typed("\xe3\x81\x82")},
    {"euc_three_bytes", character_encoding::euc, typed("\x8f\xb0\xa1")},
    {"cut_short_by_page_down", shift_jis, keys({typed("\x82"), {0, 81}})},
};

const std::vector<typed_character> characters_with_q_bytes(characters_with_key_bytes.begin(),
                                                           characters_with_key_bytes.begin() + 2);
