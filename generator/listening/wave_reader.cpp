#include "listening/wave_reader.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "failure.h"
#include "messages.h"
#include "platform/platform.h"

namespace renzoku {
namespace {

// Reads of this size keep a bank of a few hundred recordings to a few system calls per
// file, and the block always holds one whole frame: a frame is at most 65535 bytes.
constexpr std::size_t kBlockSize = 64 * 1024;

// What a WAVE file's format chunk can tell beyond its code: the first 16 bytes of every
// format, then the 24 of WAVE_FORMAT_EXTENSIBLE.
constexpr std::size_t kPlainFormatSize = 16;
constexpr std::size_t kExtensibleFormatSize = 40;

constexpr unsigned kFormatPcm = 0x0001;
constexpr unsigned kFormatFloat = 0x0003;
constexpr unsigned kFormatExtensible = 0xFFFE;
// The sub-format GUID of an extensible file is the plain format code followed by these
// 14 bytes (KSDATAFORMAT_SUBTYPE_PCM, _IEEE_FLOAT).
constexpr unsigned char kSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                              0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

std::uint32_t Le16(const unsigned char* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8;
}

std::uint32_t Le32(const unsigned char* p) {
  return Le16(p) | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

bool IsId(const unsigned char* p, const char (&id)[5]) {
  return std::memcmp(p, id, 4) == 0;
}

// The file's bytes, read ahead a block at a time and handed out in place.
class BlockReader {
 public:
  // The block is left unfilled: only bytes the source wrote are ever looked at.
  explicit BlockReader(ByteSource& source)
      : source_(source), block_(std::make_unique_for_overwrite<unsigned char[]>(kBlockSize)) {}

  // Makes at least `count` bytes (no more than a block) ready in one piece; fewer only at
  // the end of the file. Gives how many are ready.
  std::size_t Ready(std::size_t count) {
    if (end_ - begin_ >= count) return end_ - begin_;
    std::memmove(block_.get(), block_.get() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
    while (end_ < count && !at_end_) {
      const std::size_t read =
          source_.Read(reinterpret_cast<char*>(block_.get()) + end_, kBlockSize - end_);
      at_end_ = read == 0;
      end_ += read;
    }
    return end_;
  }

  const unsigned char* Data() const { return block_.get() + begin_; }
  void Consume(std::size_t count) {
    begin_ += count;
    position_ += count;
  }

  // How many bytes of the file lie beyond those handed out, when the source knows its size.
  std::optional<std::uint64_t> Remaining() const {
    const std::optional<std::uint64_t> size = source_.Size();
    if (!size || *size < position_) return std::nullopt;
    return *size - position_;
  }

  // Passes over `count` bytes, or to the end of the file if it comes first.
  void Skip(std::uint64_t count) {
    while (count > 0) {
      const std::size_t ready = Ready(1);
      if (ready == 0) return;
      const std::size_t step = static_cast<std::size_t>(std::min<std::uint64_t>(count, ready));
      Consume(step);
      count -= step;
    }
  }

 private:
  ByteSource& source_;
  std::unique_ptr<unsigned char[]> block_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::uint64_t position_ = 0;
  bool at_end_ = false;
};

enum class Encoding { Unsigned8, Signed16, Signed24, Signed32, Float32 };

struct Format {
  Encoding encoding = Encoding::Signed16;
  unsigned channels = 0;
  unsigned block_align = 0;
  int sample_rate = 0;
};

Format ParseFormat(const unsigned char* chunk, std::size_t size) {
  unsigned code = Le16(chunk);
  const unsigned channels = Le16(chunk + 2);
  const std::uint32_t rate = Le32(chunk + 4);
  const unsigned block_align = Le16(chunk + 12);
  const unsigned bits = Le16(chunk + 14);
  if (code == kFormatExtensible) {
    if (size < kExtensibleFormatSize) throw DamagedWaveFailure(WaveDamage::FormatTooShort);
    // The valid bits and channel mask are left aside: samples fill their container from
    // its top, so reading the container whole gives the right level.
    const unsigned char* guid = chunk + 24;
    code = Le16(guid);
    if ((code != kFormatPcm && code != kFormatFloat) ||
        std::memcmp(guid + 2, kSubFormatTail, sizeof kSubFormatTail) != 0) {
      throw UnsupportedWaveFailure(WaveUnsupported::ExtensibleSubFormat);
    }
  }
  if (code != kFormatPcm && code != kFormatFloat) throw UnsupportedWaveCodeFailure(code);
  if (channels == 0) throw DamagedWaveFailure(WaveDamage::NoChannels);
  if (rate == 0) throw DamagedWaveFailure(WaveDamage::NoSampleRate);
  if (rate > INT_MAX) throw DamagedWaveFailure(WaveDamage::SampleRateOutOfRange);

  Format format;
  if (code == kFormatFloat) {
    if (bits != 32) throw UnsupportedWaveBitsFailure(bits, true);
    format.encoding = Encoding::Float32;
  } else {
    switch (bits) {
      case 8:
        format.encoding = Encoding::Unsigned8;
        break;
      case 16:
        format.encoding = Encoding::Signed16;
        break;
      case 24:
        format.encoding = Encoding::Signed24;
        break;
      case 32:
        format.encoding = Encoding::Signed32;
        break;
      default:
        throw UnsupportedWaveBitsFailure(bits, false);
    }
  }
  if (block_align != channels * (bits / 8)) {
    throw WaveBlockAlignFailure(block_align, channels, bits);
  }
  format.channels = channels;
  format.block_align = block_align;
  format.sample_rate = static_cast<int>(rate);
  return format;
}

float Unsigned8(const unsigned char* p) {
  return static_cast<float>(int{p[0]} - 128) * (1.0f / 128);
}

float Signed16(const unsigned char* p) {
  return static_cast<float>(static_cast<std::int16_t>(Le16(p))) * (1.0f / 32768);
}

float Signed24(const unsigned char* p) {
  const auto raw = static_cast<std::int32_t>(Le16(p) | std::uint32_t{p[2]} << 16);
  return static_cast<float>((raw ^ 0x800000) - 0x800000) * (1.0f / 8388608);
}

float Signed32(const unsigned char* p) {
  return static_cast<float>(static_cast<std::int32_t>(Le32(p))) * (1.0f / 2147483648.0f);
}

// Float files may hold any value; a recording keeps to [-1, 1], and a NaN is silence.
float Float32(const unsigned char* p) {
  const float value = std::bit_cast<float>(Le32(p));
  return std::isnan(value) ? 0.0f : std::clamp(value, -1.0f, 1.0f);
}

template <float (*Sample)(const unsigned char*), unsigned kWidth>
void Mix(const unsigned char* frames, std::size_t count, unsigned channels, float* out) {
  if (channels == 1) {
    for (std::size_t i = 0; i < count; ++i) out[i] = Sample(frames + i * kWidth);
    return;
  }
  // Dividing rather than multiplying by 1/channels keeps an average of full-scale
  // samples at exactly full scale.
  const auto divisor = static_cast<float>(channels);
  for (std::size_t i = 0; i < count; ++i) {
    float sum = 0.0f;
    for (unsigned c = 0; c < channels; ++c, frames += kWidth) sum += Sample(frames);
    out[i] = sum / divisor;
  }
}

void Decode(const Format& format, const unsigned char* frames, std::size_t count, float* out) {
  switch (format.encoding) {
    case Encoding::Unsigned8:
      return Mix<Unsigned8, 1>(frames, count, format.channels, out);
    case Encoding::Signed16:
      return Mix<Signed16, 2>(frames, count, format.channels, out);
    case Encoding::Signed24:
      return Mix<Signed24, 3>(frames, count, format.channels, out);
    case Encoding::Signed32:
      return Mix<Signed32, 4>(frames, count, format.channels, out);
    case Encoding::Float32:
      return Mix<Float32, 4>(frames, count, format.channels, out);
  }
}

// A data chunk that claims more than the file holds is read as far as the file goes: a
// recorder that was cut off leaves such a size behind, and the take is still worth
// listening to. The samples grow with the bytes that really arrive, never with the claim,
// so a header claiming gigabytes costs no more than the file it sits in. A frame cut off
// at the end is left out.
Recording ReadSamples(BlockReader& bytes, const Format& format, std::uint32_t size) {
  Recording recording;
  recording.sample_rate = format.sample_rate;
  std::uint64_t left = size - size % format.block_align;
  // Sized at once by what the file really holds: growing block by block costs several
  // times the reading itself in fresh pages. The claim can only make it smaller.
  if (const std::optional<std::uint64_t> remaining = bytes.Remaining()) {
    recording.samples.reserve(
        static_cast<std::size_t>(std::min(left, *remaining) / format.block_align));
  }
  while (left > 0) {
    const std::size_t ready = bytes.Ready(format.block_align);
    if (ready < format.block_align) break;
    const std::size_t count =
        static_cast<std::size_t>(std::min<std::uint64_t>(ready, left) / format.block_align);
    const std::size_t before = recording.samples.size();
    recording.samples.resize(before + count);
    Decode(format, bytes.Data(), count, recording.samples.data() + before);
    bytes.Consume(count * format.block_align);
    left -= count * format.block_align;
  }
  return recording;
}

}  // namespace

// The RIFF size is not checked: banks are full of files whose size field disagrees with
// the file (editors that appended a chunk without updating it), and every chunk carries
// its own size anyway. Reading stops at the data chunk, so whatever follows it, however
// damaged, does not matter.
Recording ReadWave(ByteSource& source) {
  BlockReader bytes(source);
  const std::size_t header = bytes.Ready(12);
  const unsigned char* start = bytes.Data();
  if (header >= 4 && IsId(start, "RIFX")) {
    throw UnsupportedWaveFailure(WaveUnsupported::BigEndian);
  }
  if (header >= 4 && IsId(start, "RF64")) throw UnsupportedWaveFailure(WaveUnsupported::Rf64);
  if (header < 4 || !IsId(start, "RIFF")) throw NotWaveFailure();
  if (header < 12) throw DamagedWaveFailure(WaveDamage::HeaderCutShort);
  if (!IsId(start + 8, "WAVE")) throw NotWaveFailure();
  bytes.Consume(12);

  std::optional<Format> format;
  for (;;) {
    const std::size_t ready = bytes.Ready(8);
    if (ready == 0) {
      throw DamagedWaveFailure(format ? WaveDamage::NoData : WaveDamage::NoFormat);
    }
    if (ready < 8) throw DamagedWaveFailure(WaveDamage::HeaderCutShort);
    const unsigned char* chunk = bytes.Data();
    const bool is_format = IsId(chunk, "fmt ");
    const bool is_data = IsId(chunk, "data");
    const std::uint32_t size = Le32(chunk + 4);
    bytes.Consume(8);
    const std::uint64_t padded = std::uint64_t{size} + (size & 1);
    if (is_data) {
      if (!format) throw DamagedWaveFailure(WaveDamage::DataBeforeFormat);
      return ReadSamples(bytes, *format, size);
    }
    if (is_format) {
      if (size < kPlainFormatSize) throw DamagedWaveFailure(WaveDamage::FormatTooShort);
      const std::size_t wanted = std::min<std::size_t>(size, kExtensibleFormatSize);
      if (bytes.Ready(wanted) < wanted) throw DamagedWaveFailure(WaveDamage::FormatCutShort);
      format = ParseFormat(bytes.Data(), wanted);
      bytes.Consume(wanted);
      bytes.Skip(padded - wanted);
    } else {
      bytes.Skip(padded);
    }
  }
}

Recording ReadWaveFile(const std::u16string& path) {
  platform::InputFile file(path);
  return ReadWave(file);
}

}  // namespace renzoku
