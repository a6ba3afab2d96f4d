// Standard input as the address prompt reads it.
#pragma once

// Throws away what remains of the line read_token last read.
void drop_typed_line();
