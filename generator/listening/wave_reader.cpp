#include "wave_reader.h"

#include "failure.h"
#include "platform.h"

namespace renzoku {

Recording ReadWave(ByteSource&) {
  throw Failure(u"Not a WAVE file");
}

Recording ReadWaveFile(const std::u16string& path) {
  platform::InputFile file(path);
  return ReadWave(file);
}

}  // namespace renzoku
