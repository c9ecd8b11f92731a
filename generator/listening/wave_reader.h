#pragma once

#include <string>

#include "listening/recording.h"
#include "platform/byte_source.h"

namespace renzoku {

// Reads a RIFF WAVE file: PCM of 8, 16, 24 or 32 bits, 32-bit float, plain or
// WAVE_FORMAT_EXTENSIBLE, any rate and number of channels (mixed to one). Anything else,
// and any damaged file, throws a Failure saying why; only std::bad_alloc besides, when the
// samples of a real file do not fit in memory (a header's claims are never allocated).
// A data chunk cut short by the end of the file gives the samples that are there.
Recording ReadWave(ByteSource& bytes);

// The same for a file on disk; a file that cannot be opened throws the input failure.
Recording ReadWaveFile(const std::u16string& path);

}  // namespace renzoku
