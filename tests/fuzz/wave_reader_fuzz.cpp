// Reads arbitrary bytes as a WAVE file, handed over whole from memory that knows its size
// and a few bytes at a time from a source that does not, as a pipe. Either way the answer
// is the same: samples within full scale, no more of them (nor room for more) than the
// bytes can hold, or a Failure saying why the file is refused; nothing else.
// The same bytes are then taken as samples, written in a format they choose through the
// test writer, and must read back within that format's step, channels averaged.

#include <fuzzer/FuzzedDataProvider.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "failure.h"
#include "listening/wave_reader.h"
#include "pipe_source.h"
#include "platform/byte_source.h"
#include "wave_writer.h"

namespace {

struct Outcome {
  std::optional<renzoku::Recording> recording;
  std::u16string refusal;
};

Outcome Read(renzoku::ByteSource& source) {
  try {
    return {renzoku::ReadWave(source), {}};
  } catch (const renzoku::Failure& failure) {
    return {std::nullopt, failure.message()};
  }
}

bool IsRefusal(std::u16string_view message) {
  return message == u"Not a WAVE file" || message.starts_with(u"Unsupported WAVE format (") ||
         message.starts_with(u"Damaged WAVE file: ");
}

void CheckAnyBytes(const std::string& bytes, std::size_t piece) {
  renzoku::MemorySource whole(bytes);
  renzoku::test::PipeSource pipe(bytes, piece);
  const Outcome first = Read(whole);
  const Outcome second = Read(pipe);
  if (first.recording.has_value() != second.recording.has_value()) std::abort();
  if (!first.recording) {
    if (first.refusal != second.refusal || !IsRefusal(first.refusal)) std::abort();
    return;
  }
  const renzoku::Recording& recording = *first.recording;
  if (recording.sample_rate <= 0 || recording.sample_rate != second.recording->sample_rate) {
    std::abort();
  }
  // Compared bit for bit: a NaN would differ from itself and end the run here too.
  if (recording.samples != second.recording->samples) std::abort();
  if (recording.samples.capacity() > bytes.size()) std::abort();
  for (const float sample : recording.samples) {
    if (!(sample >= -1.0f && sample <= 1.0f)) std::abort();
  }
}

void CheckRoundTrip(const std::string& bytes, std::size_t piece) {
  using renzoku::test::WaveEncoding;
  FuzzedDataProvider provider(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  renzoku::test::WaveLayout layout;
  layout.encoding = static_cast<WaveEncoding>(provider.ConsumeIntegralInRange(0, 4));
  layout.extensible = provider.ConsumeBool();
  layout.extra_chunks = provider.ConsumeBool();
  layout.format_tail = provider.ConsumeIntegralInRange(0u, 3u);
  layout.channels = provider.ConsumeIntegralInRange(1u, 8u);
  layout.sample_rate = provider.ConsumeIntegralInRange<std::uint32_t>(1, INT32_MAX);
  std::vector<float> samples;
  while (provider.remaining_bytes() > 0) {
    samples.push_back(provider.ConsumeFloatingPointInRange(-1.0f, 1.0f));
  }
  samples.resize(samples.size() - samples.size() % layout.channels);
  const std::string file = renzoku::test::WaveFile(layout, samples);

  renzoku::test::PipeSource pipe(file, piece);
  const renzoku::Recording recording = renzoku::ReadWave(pipe);
  if (recording.sample_rate != static_cast<int>(layout.sample_rate)) std::abort();
  if (recording.samples.size() != samples.size() / layout.channels) std::abort();
  // The float sum of several channels rounds on its own, beyond the format's step.
  const double tolerance = renzoku::test::QuantisationStep(layout.encoding) + 4 * FLT_EPSILON;
  for (std::size_t i = 0; i < recording.samples.size(); ++i) {
    double sum = 0;
    for (unsigned c = 0; c < layout.channels; ++c) sum += samples[i * layout.channels + c];
    if (std::abs(recording.samples[i] - sum / layout.channels) > tolerance) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  // Taken from the end of the input, so a seed file is the WAVE file with one byte added.
  const auto piece = provider.ConsumeIntegralInRange<std::size_t>(1, 7);
  const std::string bytes = provider.ConsumeRemainingBytesAsString();
  CheckAnyBytes(bytes, piece);
  CheckRoundTrip(bytes, piece);
  return 0;
}
