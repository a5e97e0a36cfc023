#pragma once

// The Lottie export as the menu and the command line run it: checked first,
// then written whole through the safe save.

#include "export/lottie/LottieWriter.h"

// Writes the played frames of AProject to APath: Lottie JSON, or a chat sticker
// when AOptions.Sticker. Returns why nothing was written (no frames, a
// sticker's limit or what a sticker may not hold, a picture too large, a
// failing disk);
// empty once the file is there.
QString WriteLottieFile(const TProject& AProject, const QString& APath, const TLottieOptions& AOptions);
