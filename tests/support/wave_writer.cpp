/*
 * Builds WAVE files in memory as byte strings, from the inside out: samples and format fields
 * become payloads, WaveChunk() frames each payload, and RiffWave() wraps the joined chunks. Sizes
 * are taken from finished strings, so an inner part must be complete before its frame is made.
 * Integer fields and samples go through AppendLittleEndian(), which gives the same bytes on every
 * host.
 */
#include "wave_writer.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace renzoku::test {
namespace {

unsigned Bits(WaveEncoding encoding) {
  switch (encoding) {
    case WaveEncoding::Pcm8:
      return 8;
    case WaveEncoding::Pcm16:
      return 16;
    case WaveEncoding::Pcm24:
      return 24;
    case WaveEncoding::Pcm32:
    case WaveEncoding::Float32:
      break;
  }
  return 32;
}

// The sample as a signed integer of `bits`, rounded and kept within full scale.
std::int64_t Quantised(float sample, unsigned bits) {
  // For 16 bits full scale is 32768: 0.5 becomes 16384 and -1.0 becomes -32768, but 1.0 would
  // become 32768, one more than fits, and is clamped to 32767.
  const double full_scale = std::ldexp(1.0, static_cast<int>(bits) - 1);
  const auto value = std::llround(static_cast<double>(sample) * full_scale);
  return std::clamp<std::int64_t>(value, static_cast<std::int64_t>(-full_scale),
                                  static_cast<std::int64_t>(full_scale) - 1);
}

void AppendLittleEndian(std::string& bytes, std::uint64_t value, unsigned count) {
  for (unsigned i = 0; i < count; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xFF);
}

}  // namespace

float QuantisationStep(WaveEncoding encoding) {
  switch (encoding) {
    case WaveEncoding::Float32:
      return 0.0f;
    case WaveEncoding::Pcm32:
      // Read into a float, whose 24 bits hold less than the file's 32.
      return std::ldexp(1.0f, -24);
    default:
      // A whole step, 2^-15 for 16 bits, rather than the half step of rounding, because 1.0 is
      // clamped to one step below itself.
      return std::ldexp(1.0f, 1 - static_cast<int>(Bits(encoding)));
  }
}

std::string Le16(std::uint16_t value) {
  std::string bytes;
  AppendLittleEndian(bytes, value, 2);
  return bytes;
}

std::string Le32(std::uint32_t value) {
  std::string bytes;
  AppendLittleEndian(bytes, value, 4);
  return bytes;
}

std::string WaveChunk(std::string_view id, std::string_view payload) {
  std::string chunk(id);
  // The size leaves out the pad byte: a payload of 3 bytes is announced as 3 but takes up 4.
  chunk += Le32(static_cast<std::uint32_t>(payload.size()));
  chunk += payload;
  if (payload.size() % 2 == 1) chunk += '\0';
  return chunk;
}

std::string RiffWave(std::string_view chunks) {
  // The 4 counts "WAVE", which lies inside the announced size.
  return "RIFF" + Le32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" +
         std::string(chunks);
}

std::string WaveFormatPayload(const WaveFormatFields& fields) {
  return Le16(fields.code) + Le16(fields.channels) + Le32(fields.sample_rate) +
         Le32(fields.sample_rate * fields.block_align) + Le16(fields.block_align) +
         Le16(fields.bits);
}

std::string WaveFormatPayload(const WaveLayout& layout) {
  const unsigned bits = Bits(layout.encoding);
  const std::uint16_t code = layout.encoding == WaveEncoding::Float32 ? 3 : 1;
  WaveFormatFields fields;
  fields.code = layout.extensible ? 0xFFFE : code;
  fields.channels = static_cast<std::uint16_t>(layout.channels);
  fields.sample_rate = layout.sample_rate;
  fields.block_align = static_cast<std::uint16_t>(layout.channels * bits / 8);
  fields.bits = static_cast<std::uint16_t>(bits);
  std::string payload = WaveFormatPayload(fields);
  // The 22 announced bytes are 2 of valid bits, 4 of mask and 16 of GUID, the code being the
  // GUID's first 2. The literal needs its length of 14 because it begins with a zero byte, where a
  // plain C string would end.
  if (layout.extensible) {
    // Extension size, valid bits, channel mask (none: the speakers are not said), and the
    // sub-format GUID that begins with the plain code.
    payload += Le16(22) + Le16(fields.bits) + Le32(0) + Le16(code) +
               std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
  }
  payload.append(layout.format_tail, '\0');
  return payload;
}

std::string WaveSampleBytes(WaveEncoding encoding, const std::vector<float>& samples) {
  std::string bytes;
  const unsigned bits = Bits(encoding);
  bytes.reserve(samples.size() * bits / 8);
  for (const float sample : samples) {
    if (encoding == WaveEncoding::Float32) {
      AppendLittleEndian(bytes, std::bit_cast<std::uint32_t>(sample), 4);
    } else if (encoding == WaveEncoding::Pcm8) {
      // 8-bit samples are unsigned with silence at 128: -1.0 gives 0 and 1.0 gives 127 + 128 =
      // 255.
      AppendLittleEndian(bytes, static_cast<std::uint64_t>(Quantised(sample, 8) + 128), 1);
    } else {
      // The conversion to unsigned keeps the two's complement pattern, so the low bytes of a
      // negative value are right: -2 in 16 bits is written FE FF.
      AppendLittleEndian(bytes, static_cast<std::uint64_t>(Quantised(sample, bits)), bits / 8);
    }
  }
  return bytes;
}

std::string WaveFile(const WaveLayout& layout, const std::vector<float>& samples) {
  std::string chunks;
  if (layout.extra_chunks) {
    // This payload has 8 + 4 + 5 = 17 bytes, so it gets a pad byte.
    chunks += WaveChunk("LIST", "INFOISFT" + Le32(5) + "renzo");
    chunks += WaveChunk("JUNK", std::string(3, '\0'));
  }
  chunks += WaveChunk("fmt ", WaveFormatPayload(layout));
  if (layout.extra_chunks) {
    chunks += WaveChunk("fact", Le32(static_cast<std::uint32_t>(samples.size())));
    chunks += WaveChunk("cue ", "odd-sized");
  }
  chunks += WaveChunk("data", WaveSampleBytes(layout.encoding, samples));
  if (layout.extra_chunks) chunks += WaveChunk("smpl", "after the data");
  return RiffWave(chunks);
}

}  // namespace renzoku::test
