#pragma once

#include <cstdint>

class CInArchive;
class COutArchive;

// The once-only hints, non-zero while a hint is still to be shown. They live
// for the whole run and are kept between runs in the options file.
extern int g_flipHint;
extern int g_removeHint;
extern int g_newStickerHint;
extern int g_moveHint;

// The options file: the tag "STKROPTN" as a counted string, the version
// 512, then the four hint flags.
const int32_t kOptionsVersion = 512;

void WriteOptionFlags(COutArchive& archive);
// Each flag is stored the moment it is read, so a file cut short keeps the
// flags it held whole. A wrong tag or version is logged and thrown as a
// CArchiveError, a cut as the archive throws it.
void ReadOptionFlags(CInArchive& archive);
