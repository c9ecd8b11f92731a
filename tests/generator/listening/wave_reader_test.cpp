/*
 * Builds WAVE files in memory and checks what the reader makes of them: a recording with its
 * channels mixed to one, or a `Failure` with an exact message. `Signal` makes the samples; the
 * test encoder writes them to a file while `Mixed` averages them, so the expected values never
 * pass through the reader. `Read` hands the bytes over whole or through a pipe in small pieces,
 * and `Refusal` wraps it to turn a `Failure` into its message. Two parameterised suites run tables
 * of accepted layouts and refused files, single tests take sample values, cut files and false
 * sizes, and the last two go through the disk.
 */
#include "listening/wave_reader.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "failure.h"
#include "pipe_source.h"
#include "test_files.h"
#include "wave_writer.h"

namespace renzoku {
namespace {

using test::Le16;
using test::Le32;
using test::RiffWave;
using test::WaveChunk;
using test::WaveEncoding;
using test::WaveFormatFields;
using test::WaveFormatPayload;
using test::WaveLayout;

// Whole from memory, whose size is known, or through a pipe `most_per_read` bytes at a time.
Recording Read(const std::string& bytes, std::size_t most_per_read = SIZE_MAX) {
  if (most_per_read == SIZE_MAX) {
    MemorySource source(bytes);
    return ReadWave(source);
  }
  test::PipeSource source(bytes, most_per_read);
  return ReadWave(source);
}

// The message the file is refused with, or "" when it is read.
std::u16string Refusal(const std::string& bytes, std::size_t most_per_read = SIZE_MAX) {
  // The recording is dropped, as only the outcome matters here. An exception of another type is
  // not caught and fails the test by itself.
  try {
    Read(bytes, most_per_read);
  } catch (const Failure& failure) {
    return failure.message();
  }
  return u"";
}

// A few channels of a signal that reaches both ends of full scale and crosses zero, each
// channel its own, so a mix that takes one channel or sums without dividing is caught.
std::vector<float> Signal(std::size_t frames, unsigned channels) {
  std::vector<float> samples;
  samples.reserve(frames * channels);
  for (std::size_t i = 0; i < frames; ++i) {
    for (unsigned c = 0; c < channels; ++c) {
      // Both the frequency and the phase depend on the channel, so no two channels carry the same
      // wave.
      float value = static_cast<float>(std::sin(0.01 * static_cast<double>(i) * (c + 1) + c));
      if (i == 0) value = 1.0f;
      if (i == 1) value = -1.0f;
      // In stereo this frame averages to 0.25, while taking the first channel alone would give
      // 0.75 and a sum without division 0.5.
      if (i == 2) value = c % 2 == 0 ? 0.75f : -0.25f;
      samples.push_back(value);
    }
  }
  return samples;
}

// Computes the expected mono signal in double, so its own rounding stays far below the tolerances
// used. `channels` must be at least 1, since the loop advances by it. Samples left over at the end
// that do not fill a frame are ignored.
std::vector<double> Mixed(const std::vector<float>& samples, unsigned channels) {
  std::vector<double> mixed;
  for (std::size_t i = 0; i + channels <= samples.size(); i += channels) {
    double sum = 0;
    for (unsigned c = 0; c < channels; ++c) sum += samples[i + c];
    mixed.push_back(sum / channels);
  }
  return mixed;
}

// The sizes are compared first because the loop indexes `expected` by the length of `read`. ASSERT
// needs a void function and leaves only this helper, at the first sample that differs, so a wrong
// decode gives one message instead of thousands; the calling test goes on.
void ExpectSamplesNear(const std::vector<float>& read, const std::vector<double>& expected,
                       double tolerance) {
  ASSERT_EQ(read.size(), expected.size());
  for (std::size_t i = 0; i < read.size(); ++i) {
    ASSERT_NEAR(read[i], expected[i], tolerance) << "sample " << i;
  }
}

// One accepted layout. `name` becomes part of the test's name, so it must be unique in the table
// and hold only letters, digits and underscores.
struct FormatCase {
  const char* name;
  WaveLayout layout;
  std::size_t frames;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// `FormatCase`. Without it a failing case would be printed as raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) {
  *os << c.name;
}

// Lets a table row give a layout in one expression. The two flags and the tail are positional, so
// a row that sets only the tail must spell out both flags before it.
WaveLayout Layout(WaveEncoding encoding, unsigned channels, std::uint32_t rate,
                  bool extensible = false, bool extra_chunks = false, unsigned format_tail = 0) {
  WaveLayout layout;
  layout.encoding = encoding;
  layout.channels = channels;
  layout.sample_rate = rate;
  layout.extensible = extensible;
  layout.extra_chunks = extra_chunks;
  layout.format_tail = format_tail;
  return layout;
}

class WaveFormats : public testing::TestWithParam<FormatCase> {};

TEST_P(WaveFormats, ReadBackWithinTheFormatsStepChannelsMixedRateKept) {
  const FormatCase& c = GetParam();
  const std::vector<float> samples = Signal(c.frames, c.layout.channels);
  // The file is encoded from the very samples that `Mixed` averages below, so the only differences
  // allowed are the format's rounding and that of the mix.
  const std::string file = test::WaveFile(c.layout, samples);
  // A mix of several channels adds the float sum's own rounding to the format's step.
  const double tolerance = test::QuantisationStep(c.layout.encoding) + 4 * FLT_EPSILON;
  // Handed over whole and a few bytes at a time, so frames and headers fall across reads.
  for (const std::size_t most_per_read : {SIZE_MAX, std::size_t{7}}) {
    SCOPED_TRACE(most_per_read);
    const Recording recording = Read(file, most_per_read);
    // The cast avoids comparing a signed rate with an unsigned one.
    EXPECT_EQ(recording.sample_rate, static_cast<int>(c.layout.sample_rate));
    ExpectSamplesNear(recording.samples, Mixed(samples, c.layout.channels), tolerance);
  }
}

// The sizes are chosen for their edges. 1001 frames of 8-bit mono make an odd data chunk, and
// 50000 frames of 16-bit mono are 100000 bytes, more than one 64 KiB block. With 9-byte frames, a
// block of 65536 bytes holds 7281 frames and 7 bytes of the next, which must be carried over. A
// file with no frames must give an empty recording, not a refusal.
INSTANTIATE_TEST_SUITE_P(
    Files, WaveFormats,
    testing::Values(
        FormatCase{"Pcm8MonoOddLength", Layout(WaveEncoding::Pcm8, 1, 8000, false, true), 1001},
        FormatCase{"Pcm16MonoAsTheBank", Layout(WaveEncoding::Pcm16, 1, 44100, false, false, 2),
                   50000},
        FormatCase{"Pcm16StereoWithOtherChunks", Layout(WaveEncoding::Pcm16, 2, 48000, false, true),
                   3000},
        // Frames of 9 bytes: the 64 KiB blocks end inside a frame.
        FormatCase{"Pcm24ThreeChannels", Layout(WaveEncoding::Pcm24, 3, 96000), 30000},
        FormatCase{"Pcm32Stereo", Layout(WaveEncoding::Pcm32, 2, 22050), 3000},
        FormatCase{"FloatMonoOddFormatChunk",
                   Layout(WaveEncoding::Float32, 1, 44100, false, false, 3), 3000},
        FormatCase{"ExtensiblePcm8Stereo", Layout(WaveEncoding::Pcm8, 2, 11025, true, true), 3000},
        FormatCase{"ExtensiblePcm16Stereo", Layout(WaveEncoding::Pcm16, 2, 44100, true), 3000},
        FormatCase{"ExtensiblePcm24Mono", Layout(WaveEncoding::Pcm24, 1, 192000, true), 3000},
        FormatCase{"ExtensiblePcm32FiveChannels", Layout(WaveEncoding::Pcm32, 5, 32000, true),
                   3000},
        FormatCase{"ExtensibleFloatSixChannels",
                   Layout(WaveEncoding::Float32, 6, 48000, true, true), 3000},
        FormatCase{"NoSamples", Layout(WaveEncoding::Pcm16, 2, 44100), 0}),
    [](const auto& info) { return std::string(info.param.name); });

// These values and their means are exact in binary, so equality can be asked for: (0.5 + 0.25) / 2
// is 0.375. The last two frames show that full scale in both channels stays at full scale.
TEST(WaveReader, ChannelsAreAveraged) {
  const Recording recording =
      Read(test::WaveFile(Layout(WaveEncoding::Float32, 2, 44100),
                          {1.0f, -1.0f, 0.5f, 0.25f, -1.0f, -1.0f, 1.0f, 1.0f}));
  EXPECT_EQ(recording.samples, (std::vector<float>{0.0f, 0.375f, -1.0f, 1.0f}));
}

// NaN needs its own row because comparisons with it are false, so a plain clamp may let it
// through. Equality would then fail too, as NaN equals nothing.
TEST(WaveReader, FloatSamplesAreKeptWithinFullScaleAndNanIsSilence) {
  const Recording recording =
      Read(test::WaveFile(Layout(WaveEncoding::Float32, 1, 44100),
                          {2.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity(), 0.5f}));
  EXPECT_EQ(recording.samples, (std::vector<float>{1.0f, -1.0f, 0.0f, 1.0f, 0.5f}));
}

// 8-bit samples are unsigned around 128, so 0x40 reads as (64 - 128) / 128 = -0.5. 24-bit ones are
// signed and little-endian, so the bytes 00 00 80 are -8388608, which reads as -1. The divisor is
// the size of the negative end, which is why the positive end stops just below 1.
TEST(WaveReader, IntegerFullScaleReadsAsMinusOneAndJustBelowOne) {
  const auto format = [](std::uint16_t bits) {
    WaveFormatFields fields;
    fields.bits = bits;
    fields.block_align = static_cast<std::uint16_t>(bits / 8);
    return WaveChunk("fmt ", WaveFormatPayload(fields));
  };
  // The explicit length of 4 keeps the leading zero byte, at which a plain literal would end.
  EXPECT_EQ(
      Read(RiffWave(format(8) + WaveChunk("data", std::string("\x00\xFF\x80\x40", 4)))).samples,
      (std::vector<float>{-1.0f, 127.0f / 128, 0.0f, -0.5f}));
  EXPECT_EQ(
      Read(RiffWave(format(24) + WaveChunk("data", std::string("\x00\x00\x80\xFF\xFF\x7F", 6))))
          .samples,
      (std::vector<float>{-1.0f, 8388607.0f / 8388608}));
}

// A recorder cut off mid-take leaves a data size larger than the file: what is there is read.
TEST(WaveReader, DataCutShortGivesTheSamplesThatAreThere) {
  const std::vector<float> samples = Signal(1000, 2);
  // A stereo frame of 16-bit samples is 4 bytes, so the 1000 frames fill the last 4000 bytes of
  // the file. The cut keeps 1002 of them, while the data header goes on claiming 4000.
  const std::string file = test::WaveFile(Layout(WaveEncoding::Pcm16, 2, 44100), samples);
  // Half a frame more than 250 frames: the broken frame is left out.
  const std::string cut = file.substr(0, file.size() - 4000 + 1002);
  const std::vector<double> mixed = Mixed(samples, 2);
  ExpectSamplesNear(Read(cut).samples, {mixed.begin(), mixed.begin() + 250},
                    test::QuantisationStep(WaveEncoding::Pcm16));
}

TEST(WaveReader, ADataSizeEndingInsideAFrameLeavesThatFrameOut) {
  const std::string fmt = WaveChunk("fmt ", WaveFormatPayload(WaveFormatFields{}));
  // Five bytes hold two 16-bit samples, 0x4000 / 32768 = 0.5 and 0xC000 read as -16384 / 32768 =
  // -0.5, and half of a third. That half must not be completed with bytes that follow the chunk.
  const std::string data = WaveChunk("data", Le16(0x4000) + Le16(0xC000) + "\x7F");
  const Recording recording = Read(RiffWave(fmt + data + WaveChunk("LIST", "after")));
  EXPECT_EQ(recording.samples, (std::vector<float>{0.5f, -0.5f}));
}

TEST(WaveReader, AHeaderClaimingGigabytesAllocatesForTheRealFileOnly) {
  const std::string fmt = WaveChunk("fmt ", WaveFormatPayload(WaveFormatFields{}));
  // The header claims 4294967280 bytes, over two thousand million samples, where 200 bytes follow.
  const std::string data =
      "data" + Le32(0xFFFFFFF0) + test::WaveSampleBytes(WaveEncoding::Pcm16, Signal(100, 1));
  const std::string file = RiffWave(fmt + data);
  for (const std::size_t most_per_read : {SIZE_MAX, std::size_t{7}}) {
    SCOPED_TRACE(most_per_read);
    const Recording recording = Read(file, most_per_read);
    EXPECT_EQ(recording.samples.size(), 100u);
    // Capacity counts floats and the file size counts bytes, so the bound leaves room for a vector
    // that grows by doubling from 100 samples, but not for one reserved from the claimed size. The
    // pipe matters here, as it cannot tell its length in advance.
    EXPECT_LE(recording.samples.capacity(), file.size());
  }
}

TEST(WaveReader, ARiffSizeThatDisagreesWithTheFileIsTolerated) {
  const std::string file = test::WaveFile(Layout(WaveEncoding::Pcm16, 1, 44100), Signal(10, 1));
  for (const std::uint32_t riff_size : {0u, 4u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(riff_size);
    // Bytes 4 to 7 hold the RIFF size. A size of 0 or 4 would leave no room for any chunk, yet the
    // ten samples must still be found, so the field may not limit the reading.
    const std::string damaged = file.substr(0, 4) + Le32(riff_size) + file.substr(8);
    EXPECT_EQ(Read(damaged).samples.size(), 10u);
  }
}

// One refused file with its whole message. The text is compared exactly, so rewording a message in
// the reader means changing it here too.
struct RefusalCase {
  const char* name;
  std::string bytes;
  std::u16string message;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
  *os << c.name;
}

// `block_align` is passed in and not worked out from `channels` and `bits`, so that a case can
// make them disagree.
std::string Format(std::uint16_t code, std::uint16_t channels, std::uint32_t rate,
                   std::uint16_t block_align, std::uint16_t bits) {
  return WaveChunk("fmt ",
                   WaveFormatPayload(WaveFormatFields{code, channels, rate, block_align, bits}));
}

// The extension's size of 22 covers the valid bits (2), the channel mask (4) and the GUID (16), so
// `guid` must be 16 bytes long for the chunk to be well formed.
std::string Extensible(std::string_view guid) {
  std::string payload = WaveFormatPayload(WaveFormatFields{0xFFFE, 1, 44100, 2, 16}) + Le16(22) +
                        Le16(16) + Le32(0) + std::string(guid);
  return WaveChunk("fmt ", payload);
}

// The length is given because the bytes include zeros; without it the string would end after the
// first byte.
const std::string kPcmGuid("\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 16);
// Eight bytes are four whole frames of 16-bit mono, so a refused file that holds this chunk is not
// short of samples.
const std::string kData = WaveChunk("data", std::string(8, '\x01'));
// A valid chunk that cases also slice: its first 8 bytes are the id and size, and its fields start
// at offset 8.
const std::string kMono16 = Format(1, 1, 44100, 2, 16);

class WaveRefusals : public testing::TestWithParam<RefusalCase> {};

// Three bytes at a time splits even the four-letter chunk ids across reads, and the message must
// not depend on that.
TEST_P(WaveRefusals, SayWhy) {
  for (const std::size_t most_per_read : {SIZE_MAX, std::size_t{3}}) {
    SCOPED_TRACE(most_per_read);
    EXPECT_EQ(Refusal(GetParam().bytes, most_per_read), GetParam().message);
  }
}

// Most cases break one thing, so the message shows which check answered. Where two are broken, the
// order of the checks counts: 0 bits with frames of 0 bytes is an unsupported format, not a bad
// frame size. Two channels of 16 bits need frames of 4 bytes, so 3 is refused, and 0x80000000 is
// one more than a 32-bit int holds. A chunk claiming gigabytes swallows whatever follows it: an
// unknown one hides the format chunk, while a format chunk still yields its fields and hides only
// the data.
INSTANTIATE_TEST_SUITE_P(
    Files, WaveRefusals,
    testing::Values(
        RefusalCase{"Empty", "", u"Not a WAVE file"},
        RefusalCase{"TextNamedWav", "_あかさ.wav=,,,,,\r\n", u"Not a WAVE file"},
        RefusalCase{"RiffOfAnotherKind", "RIFF" + Le32(4) + "AVI ", u"Not a WAVE file"},
        RefusalCase{"BigEndian", "RIFX" + Le32(4) + "WAVE",
                    u"Unsupported WAVE format (big-endian RIFX)"},
        RefusalCase{"Rf64", "RF64" + Le32(0xFFFFFFFF) + "WAVE", u"Unsupported WAVE format (RF64)"},
        RefusalCase{"Adpcm", RiffWave(Format(2, 1, 44100, 256, 4) + kData),
                    u"Unsupported WAVE format (format code 0x0002)"},
        RefusalCase{"Bits12", RiffWave(Format(1, 1, 44100, 2, 12) + kData),
                    u"Unsupported WAVE format (12-bit integer)"},
        RefusalCase{"Bits0", RiffWave(Format(1, 1, 44100, 0, 0) + kData),
                    u"Unsupported WAVE format (0-bit integer)"},
        RefusalCase{"Float64", RiffWave(Format(3, 1, 44100, 8, 64) + kData),
                    u"Unsupported WAVE format (64-bit float)"},
        RefusalCase{"ExtensibleOfAnotherSubFormat",
                    RiffWave(Extensible(std::string("\x02", 1) + kPcmGuid.substr(1)) + kData),
                    u"Unsupported WAVE format (extensible, with a sub-format other than PCM or "
                    u"float)"},
        RefusalCase{"ExtensibleGuidOfAnotherFamily",
                    RiffWave(Extensible(kPcmGuid.substr(0, 15) + "\x72") + kData),
                    u"Unsupported WAVE format (extensible, with a sub-format other than PCM or "
                    u"float)"},
        RefusalCase{"ExtensibleWithoutItsExtension",
                    RiffWave(Format(0xFFFE, 1, 44100, 2, 16) + kData),
                    u"Damaged WAVE file: the format chunk is too short"},
        RefusalCase{"NoChannels", RiffWave(Format(1, 0, 44100, 0, 16) + kData),
                    u"Damaged WAVE file: it has no channels"},
        RefusalCase{"NoSampleRate", RiffWave(Format(1, 1, 0, 2, 16) + kData),
                    u"Damaged WAVE file: its sample rate is zero"},
        RefusalCase{"SampleRateBeyondAnInt", RiffWave(Format(1, 1, 0x80000000u, 2, 16) + kData),
                    u"Damaged WAVE file: its sample rate is out of range"},
        RefusalCase{"BlockAlignTooSmall", RiffWave(Format(1, 2, 44100, 3, 16) + kData),
                    u"Damaged WAVE file: frames of 3 bytes cannot hold 2 channels of 16 bits"},
        RefusalCase{"BlockAlignPadded", RiffWave(Format(1, 1, 44100, 4, 24) + kData),
                    u"Damaged WAVE file: frames of 4 bytes cannot hold 1 channel of 24 bits"},
        RefusalCase{"FormatChunkTooShort",
                    RiffWave(WaveChunk("fmt ", kMono16.substr(8, 14)) + kData),
                    u"Damaged WAVE file: the format chunk is too short"},
        RefusalCase{"FormatAfterData", RiffWave(kData + kMono16),
                    u"Damaged WAVE file: the data chunk comes before the format chunk"},
        RefusalCase{"NoFormat", RiffWave(WaveChunk("LIST", "abc")),
                    u"Damaged WAVE file: there is no format chunk"},
        RefusalCase{"NoData", RiffWave(kMono16 + WaveChunk("LIST", "abc")),
                    u"Damaged WAVE file: there is no data chunk"},
        // Skipped to the end of the file, not allocated.
        RefusalCase{"UnknownChunkClaimingGigabytes",
                    RiffWave("LIST" + Le32(0xFFFFFFFF) + "tiny" + kMono16 + kData),
                    u"Damaged WAVE file: there is no format chunk"},
        RefusalCase{
            "FormatChunkClaimingGigabytes",
            RiffWave("fmt " + Le32(0xFFFFFFFF) + kMono16.substr(8) + std::string(24, '\0') + kData),
            u"Damaged WAVE file: there is no data chunk"}),
    [](const auto& info) { return std::string(info.param.name); });

// The file cut at every point of its headers says where it broke.
TEST(WaveReader, TruncatedFilesSayWhereTheyBroke) {
  // RIFF header 0-11, "fmt " header 12-19, its fields 20-35, "data" header 36-43.
  const std::string file = RiffWave(kMono16 + kData);
  // The tests run in rising order, each relying on those above having failed. A cut exactly
  // between chunks, at 12 or 36, leaves nothing broken, so the message names the missing chunk; a
  // cut one byte later is a broken header.
  const auto expected = [](std::size_t size) -> std::u16string {
    if (size < 4) return u"Not a WAVE file";
    if (size < 12) return u"Damaged WAVE file: the header is cut short";
    if (size == 12) return u"Damaged WAVE file: there is no format chunk";
    if (size < 20) return u"Damaged WAVE file: the header is cut short";
    if (size < 36) return u"Damaged WAVE file: the file ends inside the format chunk";
    if (size == 36) return u"Damaged WAVE file: there is no data chunk";
    if (size < 44) return u"Damaged WAVE file: the header is cut short";
    return u"";
  };
  // Size 44 is included as the first that is accepted: the data header is whole, though none of
  // its 8 bytes are there.
  for (std::size_t size = 0; size <= 44; ++size) {
    SCOPED_TRACE(size);
    EXPECT_EQ(Refusal(file.substr(0, size)), expected(size));
  }
  // `Refusal` only tells that the file was read, so the empty result is checked here.
  EXPECT_TRUE(Read(file.substr(0, 44)).samples.empty());
}

TEST(WaveReaderFile, ReadsAFileOnDisk) {
  test::TempDir dir;
  // 100000 samples of 16 bits are 200000 bytes, so the file spans several 64 KiB blocks.
  const std::vector<float> samples = Signal(100000, 1);
  test::WriteBytes(dir / "a.wav", test::WaveFile(WaveLayout{}, samples));
  const Recording recording = ReadWaveFile((dir / "a.wav").u16string());
  EXPECT_EQ(recording.sample_rate, 44100);
  ExpectSamplesNear(recording.samples, Mixed(samples, 1),
                    test::QuantisationStep(WaveEncoding::Pcm16));
}

TEST(WaveReaderFile, AMissingFileIsTheInputFailure) {
  test::TempDir dir;
  try {
    ReadWaveFile((dir / "missing.wav").u16string());
    // Without this the test would pass if nothing were thrown, since the message is checked only
    // in the handler.
    FAIL() << "a missing file was read";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.message(), u"File not found");
  }
}

}  // namespace
}  // namespace renzoku
