#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace renzoku::test {

// Writes WAVE files of every kind the reader takes, from float samples, for tests and the
// fuzzer. Integer samples are rounded to the nearest step and kept inside full scale.

enum class WaveEncoding { Pcm8, Pcm16, Pcm24, Pcm32, Float32 };

// How far a sample in [-1, 1] may move when written in `encoding` and read back.
float QuantisationStep(WaveEncoding encoding);

struct WaveLayout {
  WaveEncoding encoding = WaveEncoding::Pcm16;
  bool extensible = false;
  unsigned channels = 1;
  std::uint32_t sample_rate = 44100;
  // Zero bytes after the format's own fields: 2 is the empty extension size many recorders
  // write (a chunk of 18 bytes); an odd number makes the chunk odd-sized and padded.
  unsigned format_tail = 0;
  // Chunks the reader does not know, odd-sized ones among them, before the format chunk,
  // between it and the data, and after the data, as editors leave them.
  bool extra_chunks = false;
};

// The fields of a plain format chunk, written as they are, however wrong.
struct WaveFormatFields {
  std::uint16_t code = 1;
  std::uint16_t channels = 1;
  std::uint32_t sample_rate = 44100;
  std::uint16_t block_align = 2;
  std::uint16_t bits = 16;
};

std::string Le16(std::uint16_t value);
std::string Le32(std::uint32_t value);

// An id, the payload's size and the payload, with a pad byte after an odd size.
std::string WaveChunk(std::string_view id, std::string_view payload);
// "RIFF", the size of what follows, "WAVE" and the chunks.
std::string RiffWave(std::string_view chunks);
// The 16 bytes of a plain format chunk.
std::string WaveFormatPayload(const WaveFormatFields& fields);
// The format chunk's payload for a layout: 16 bytes, 40 when extensible, then the tail.
std::string WaveFormatPayload(const WaveLayout& layout);
// Interleaved samples (`channels` per frame) as the data chunk's payload.
std::string WaveSampleBytes(WaveEncoding encoding, const std::vector<float>& samples);

// A whole file of interleaved samples.
std::string WaveFile(const WaveLayout& layout, const std::vector<float>& samples);

}  // namespace renzoku::test
