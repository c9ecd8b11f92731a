// Where the singing of a recording lies, on sound features drawn by hand: which quiet
// frames are a room to sing over, and which are the singing's own.

#include "listening/sung_span.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "listening/humming_room.h"
#include "listening/sound_features.h"

namespace renzoku {
namespace {

// One stretch of frames alike: its length, level, how far its formant band lies under its
// low band, and how periodic it is.
struct Stretch {
  double ms;
  float level_db;
  float formants_under_db;
  float voicing;
};

SoundFeatures Drawn(const std::vector<Stretch>& stretches) {
  SoundFeatures features;
  for (const Stretch& stretch : stretches) {
    for (double ms = 0.0; ms < stretch.ms; ms += features.hop_ms) {
      features.level.push_back(stretch.level_db);
      features.low.push_back(stretch.level_db);
      features.mid.push_back(stretch.level_db - stretch.formants_under_db);
      features.high.push_back(stretch.level_db - 20.0f);
      features.voicing.push_back(stretch.voicing);
    }
  }
  return features;
}

// Vowels (formants as strong as the low band) and the murmurs between them (periodic, no
// formants: to a level meter, as a hum is).
const Stretch kVowel{420.0, -25.0f, 0.0f, 0.8f};
const Stretch kMurmur{80.0, -31.0f, 15.0f, 0.6f};

TEST(SungSpan, ATakeCutTightHasNoRoomToHearAsAHum) {
  // Cut around its singing: its quietest tenth is its own murmurs, 6 dB under its vowels.
  const SoundFeatures take = Drawn({kVowel, kMurmur, kVowel, kMurmur, kVowel, kMurmur, kVowel});
  const std::optional<SungSpan> span = FindSungSpan(take, 500.0);
  ASSERT_TRUE(span.has_value());
  EXPECT_DOUBLE_EQ(span->from_ms, 0.0);
  EXPECT_NEAR(span->until_ms, 1920.0, 10.0);
}

TEST(SungSpan, OverAHummingRoomOnlyTheSingingSings) {
  // The same take with a second of hum 25 dB under the vowels before and after it.
  const Stretch hum{1000.0, -50.0f, 15.0f, 0.7f};
  const SoundFeatures take =
      Drawn({hum, kVowel, kMurmur, kVowel, kMurmur, kVowel, kMurmur, kVowel, hum});
  const std::optional<SungSpan> span = FindSungSpan(take, 500.0);
  ASSERT_TRUE(span.has_value());
  EXPECT_NEAR(span->from_ms, 1000.0, 10.0);
  EXPECT_NEAR(span->until_ms, 2920.0, 10.0);
}

// What opens the singing, at a beat of 500 ms: a beep of a guide's count-in (brief, faint
// beside the singing, then silence) does not; a first syllable does, however briefly it
// reads periodic or however softly it is sung.
struct Opening {
  const char* name;
  std::vector<Stretch> before;  // what comes before the take's first vowel
  double from_ms;
};

TEST(SungSpan, ACountInsBeepsDoNotOpenTheSinging) {
  const Stretch silence{400.0, -90.0f, 0.0f, 0.0f};
  const Stretch short_silence{150.0, -90.0f, 0.0f, 0.0f};
  const Stretch beep{100.0, -45.0f, 30.0f, 0.9f};
  const Stretch close_vowel{100.0, -30.0f, 8.0f, 0.6f};   // sung high, periodic only in part
  const Stretch held_murmur{300.0, -40.0f, 25.0f, 0.6f};  // a first ん, sung softly
  const Stretch brief_murmur{100.0, -40.0f, 25.0f, 0.6f};
  const Opening cases[] = {
      {"three beeps", {beep, silence, beep, silence, beep, silence}, 1500.0},
      {"a brief vowel before a voiceless consonant", {close_vowel, silence}, 0.0},
      {"a held murmur before a voiceless consonant", {held_murmur, silence}, 0.0},
      {"a brief murmur before a brief consonant", {brief_murmur, short_silence}, 0.0},
  };
  for (const Opening& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Stretch> take = c.before;
    for (const Stretch& s : {kVowel, kMurmur, kVowel, kMurmur, kVowel}) take.push_back(s);
    const std::optional<SungSpan> span = FindSungSpan(Drawn(take), 500.0);
    ASSERT_TRUE(span.has_value());
    EXPECT_NEAR(span->from_ms, c.from_ms, 10.0);
  }
}

// Over a humming room the frames that hold nothing but the hum are periodic; a murmur that
// rises out of them would look like one rising out of a vowel, and a first m or n be taken
// at its murmur. They lose their voicing; the singing, murmurs too, keeps its own.
TEST(HummingRoom, TheHumIsNotTheVoice) {
  const Stretch hum{1000.0, -50.0f, 15.0f, 0.7f};
  const SoundFeatures take = Drawn({hum, kMurmur, kVowel, kMurmur, kVowel, kMurmur, kVowel, hum});
  ASSERT_TRUE(HummingRoomDb(take).has_value());
  EXPECT_NEAR(*HummingRoomDb(take), -50.0f, 0.1f);
  const SoundFeatures voice = WithoutTheHum(take);
  ASSERT_EQ(voice.size(), take.size());
  for (std::size_t f = 0; f < take.size(); ++f) {
    SCOPED_TRACE(take.TimeMs(f));
    EXPECT_EQ(voice.voicing[f], take.level[f] == hum.level_db ? 0.0f : take.voicing[f]);
  }
}

TEST(HummingRoom, AQuietRoomOrATightTakeIsLeftAsItIs) {
  const Stretch quiet_room{1000.0, -70.0f, 5.0f, 0.1f};
  const Stretch periodic_but_with_formants{1000.0, -50.0f, 0.0f, 0.7f};
  for (const SoundFeatures& take :
       {Drawn({quiet_room, kVowel, kMurmur, kVowel, quiet_room}),
        Drawn({periodic_but_with_formants, kVowel, kMurmur, kVowel, periodic_but_with_formants}),
        Drawn({kVowel, kMurmur, kVowel, kMurmur, kVowel, kMurmur, kVowel})}) {
    EXPECT_FALSE(HummingRoomDb(take).has_value());
    EXPECT_EQ(WithoutTheHum(take).voicing, take.voicing);
  }
}

}  // namespace
}  // namespace renzoku
