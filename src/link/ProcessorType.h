#pragma once
// Reading the processor's hardware-type text: the product line (the processor type code and
// the screens of one splicing module) and the counts of the modules it names.
//
// The text is a series of parts in angle brackets, e.g.
//     <this machine is dual_mode>
//     <quorlin380 is 2><velmora is 1><quorlin980 is:4><ostrel is:3><vessa_ctrl is 1>

// The type code and screens per module the text gives: the first of
// "<this machine is two_mode>" (4, 4), "dual_mode" (4, 2), "quad_mode" (4, 4),
// "mix_matrix" (5, 4), "sim_matrix" (2, 4), "sdi_matrix" (4, 1) and "fiber_matrix" (4, 1)
// found in that order decides; a text naming none of them (an empty one too) gives 4, 4.
struct tagHardwareKind {
    int nType = 4;
    int nModeScreenCount = 4;
};
tagHardwareKind ClassifyHardwareType(const char* pszText);

// Model counts of the text into counts[0..4]: "quorlin380 is", "velmora is", "quorlin980 is",
// "ostrel is", "vessa_ctrl is". Each is written only when its key is found; the number is read
// as a decimal after the key (blanks skipped), for "quorlin980 is" and "ostrel is" after one
// further character (the ':'). Returns 0.
int ParseModelCounts(const char* pszText, int counts[5]);

// The version and date words of the control card's version text
// "<The Software Version is %x,DATE is %x>", read as the C library's scanf reads that form
// (a blank of the form stands for any run of blanks, also none; what follows the date is not
// looked at). False, and nothing written, unless both numbers are there and fit 32 bits.
bool ParseVersionText(const char* pszText, unsigned* pVersion, unsigned* pDate);
