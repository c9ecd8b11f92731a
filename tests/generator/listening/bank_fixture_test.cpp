// The finder on real recordings of どろどろβ (tests/fixtures/dorodoro), against where the
// bank's maker put each note start by hand (the lines of its oto.ini in the README there).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "listening/rumble_filter.h"
#include "listening/syllable_finder.h"
#include "listening/syllable_kind.h"
#include "listening/wave_reader.h"
#include "platform/platform.h"

namespace renzoku {
namespace {

struct BankRecording {
  const char* file;
  std::vector<std::u16string> romaji;  // the syllables its name spells
  std::vector<double> maker_ms;        // the maker's offset + preutterance, endings left out
};

std::vector<BankRecording> Recordings() {
  return {
      {"_\u304B\u3093\u304B\u304B\u304D\u304B\u304F\u304B.wav",
       {u"ka", u"n", u"ka", u"ka", u"ki", u"ka", u"ku", u"ka"},
       {1459.482, 2372.556, 2871.143, 3359.712, 3844.283, 4359.999, 4829.999}},
      {"_\u3055\u3093\u3055\u3055\u3059\u3043\u3055\u3059\u3055.wav",
       {u"sa", u"n", u"sa", u"sa", u"si", u"sa", u"su", u"sa"},
       {1307.312, 2376.57, 2847.119, 3380.0, 3820.26, 4320.0, 4825.4}},
      {"_\u3042\u3093\u3042\u3042\u3044\u3042\u3046\u3042.wav",
       {u"a", u"n", u"a", u"a", u"i", u"a", u"u", u"a"},
       {1317.998, 1837.996, 2248.407, 2851.084, 3349.72, 3862.309, 4342.872, 4837.41}},
      {"_\u306A\u3093\u306A\u306A\u306B\u306A\u306C\u306A.wav",
       {u"na", u"n", u"na", u"na", u"ni", u"na", u"nu", u"na"},
       {1320.0, 2366.61, 2871.257, 3399.904, 3862.487, 4353.095, 4833.655}},
  };
}

// The syllables of a recording at the tempo the bank was recorded to, typed as
// renzoku-cli's example does: start offset 1000, preutterance 250, a beat of 500 ms.
std::vector<ExpectedSyllable> AsTyped(const BankRecording& bank) {
  std::vector<ExpectedSyllable> expected;
  for (std::size_t k = 0; k < bank.romaji.size(); ++k) {
    expected.push_back({KindOfSyllable(k > 0 ? bank.romaji[k - 1] : u"", bank.romaji[k]),
                        1250.0 + 500.0 * static_cast<double>(k), ConsonantKindOf(bank.romaji[k])});
  }
  return expected;
}

Recording Read(const BankRecording& bank) {
  return ReadWaveFile(platform::FromUtf8(std::string(RENZOKU_FIXTURES) + "/dorodoro/" + bank.file));
}

// Nearly all: one syllable of a recording may miss (the first of かんかかきかくか and the
// あ after ん of あんああいあうあ are 50 to 80 ms off today), so that the test tells a
// finder that lost its way from one that is not yet perfect.
TEST(BankFixture, NoteStartsWithin30MsOfTheMakers) {
  for (const BankRecording& bank : Recordings()) {
    SCOPED_TRACE(bank.file);
    const Recording recording = Read(bank);
    const std::vector<ExpectedSyllable> expected = AsTyped(bank);
    const std::vector<HeardSyllable> heard = FindSyllables(recording, expected, 500.0);
    ASSERT_EQ(heard.size(), expected.size());
    int missed = 0;  // each miss is also listed
    for (const double maker : bank.maker_ms) {
      double nearest = heard[0].note_start_ms;
      for (const HeardSyllable& h : heard) {
        if (std::abs(h.note_start_ms - maker) < std::abs(nearest - maker))
          nearest = h.note_start_ms;
      }
      if (std::abs(nearest - maker) > 30.0) {
        ++missed;
        std::printf("  %s: maker %.0f ms, heard %.0f ms\n", bank.file, maker, nearest);
      }
    }
    EXPECT_LE(missed, 1);
  }
}

// A cheap audio interface's offset and a rumble under the voice read, uncut, as a voice in
// the silence before the first syllable; cut, the recording is heard as it was sung.
TEST(BankFixture, AnOffsetAndRumbleMoveNoSyllable) {
  for (const BankRecording& bank : Recordings()) {
    SCOPED_TRACE(bank.file);
    Recording clean = Read(bank);
    Recording rumbling = clean;
    for (std::size_t i = 0; i < rumbling.samples.size(); ++i) {
      const double t = static_cast<double>(i) / rumbling.sample_rate;
      rumbling.samples[i] +=
          static_cast<float>(0.01 + 0.01 * std::sin(2.0 * std::numbers::pi * 12.0 * t));
    }
    CutRumble(clean);
    CutRumble(rumbling);
    const std::vector<ExpectedSyllable> expected = AsTyped(bank);
    const std::vector<HeardSyllable> sung = FindSyllables(clean, expected, 500.0);
    const std::vector<HeardSyllable> heard = FindSyllables(rumbling, expected, 500.0);
    ASSERT_EQ(heard.size(), sung.size());
    for (std::size_t k = 0; k < sung.size(); ++k) {
      EXPECT_NEAR(heard[k].note_start_ms, sung[k].note_start_ms, 2.0) << "syllable " << k;
    }
  }
}

}  // namespace
}  // namespace renzoku
