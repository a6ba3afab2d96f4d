// How many bytes a typed character has in a console code page.
#pragma once

// The length of the character whose first byte is lead in the code page:
// 2 for a lead byte of a double-byte code page (932, 936, 949, 950), up to 4
// in UTF-8 (65001), else 1.
int code_page_character_length(unsigned code_page, unsigned char lead);
