// Standard input, read a line at a time for read_token.
#pragma once

// Throws away what remains of the line read_token last read.
void drop_typed_line();
