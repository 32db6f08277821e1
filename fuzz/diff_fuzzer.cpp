// diff_fuzzer.cpp: planscan-view --diff alone, as the view target runs it
// (view_fuzzer.cpp: its input, the two game folders and every check), each
// input read as a comparison of two versions, so that a run spends all its
// time there. Its seeds are the view target's comparisons.
#define PLANSCAN_FUZZ_DIFF_ONLY 1
#include "view_fuzzer.cpp"
