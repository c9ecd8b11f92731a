// How sure a place is: the regression's evidence, and the signs that disagree.

#include "listening/place_confidence.h"

#include <gtest/gtest.h>

namespace renzoku {
namespace {

// A place as sure as any: the recording's strongest candidate of its kind, no rival, a
// change of 15 dB over 40 ms, a dip before it.
PlaceEvidence Sure(double moved_ms) {
  PlaceEvidence evidence;
  evidence.candidate = true;
  evidence.strength = 1.0;
  evidence.change_db = 15.0;
  evidence.move_ms = 40.0;
  evidence.moved_ms = moved_ms;
  return evidence;
}

struct SignsCase {
  const char* name;
  SyllableKind kind;
  double moved_ms;
  bool doubtful;
};

// A nasal is placed at its change unless its rise out of the murmur says otherwise; where
// the two lie more than 30 ms apart, one of them is wrong. A plosive's vowel lies after
// its burst by as much as its breath lasts, so its move tells nothing.
TEST(PlaceConfidence, ANasalWhoseSignsLieFarApartIsDoubtful) {
  const SignsCase cases[] = {
      {"a nasal at its change", SyllableKind::Nasal, 0.0, false},
      {"a nasal near its change", SyllableKind::Nasal, 25.0, false},
      {"a nasal far from its change", SyllableKind::Nasal, 55.0, true},
      {"a plosive after a long breath", SyllableKind::Plosive, 55.0, false},
  };
  for (const SignsCase& c : cases) {
    SCOPED_TRACE(c.name);
    const double confidence = PlaceConfidence(c.kind, Sure(c.moved_ms));
    EXPECT_EQ(confidence < kDoubtfulBelow, c.doubtful) << confidence;
  }
}

}  // namespace
}  // namespace renzoku
