#include "place_confidence.h"

#include <cmath>

namespace renzoku {

double PlaceConfidence(SyllableKind kind, const PlaceEvidence& evidence) {
  if (!evidence.candidate) return 0.0;
  (void)kind;
  return evidence.strength >= 0.3 ? 1.0 : 0.0;
}

}  // namespace renzoku
