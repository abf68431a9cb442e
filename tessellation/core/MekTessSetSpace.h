#pragma once

// A constant string of `count` blanks for indenting traces. The count is brought into the range 0 to 100.
const char* MekTessSetSpace(int count);
