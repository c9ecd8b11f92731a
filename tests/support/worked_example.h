#pragma once

#include <string>
#include <vector>

#include "run/alias_run.h"

namespace renzoku::test {

// The README's example as the bytes of its files in code page 932: the line
// "_あかあ.wav=,,,,," and a configured line (ending in LF alone), the table "あ=a", "か=ka",
// and the result for start offset 100, increment 250, consonant 80, cutoff -300,
// preutterance 120 and overlap 40.
inline const AliasParameters kExampleParameters{
    .start_offset = u"100",
    .offset_increment = u"250",
    .consonant = u"80",
    .cutoff = u"-300",
    .preutterance = u"120",
    .overlap = u"40",
};
// The same values as renzoku-cli takes them.
inline const std::vector<std::string> kExampleArguments{
    "--start-offset=100", "--increment=250",    "--consonant=80",
    "--cutoff=-300",      "--preutterance=120", "--overlap=40",
};
inline const std::string kExampleConfiguration =
    "_\x82\xa0\x82\xa9\x82\xa0.wav=,,,,,\r\nkeep.wav=k,1,2,3,4,5\n";
inline const std::string kExampleTable = "\x82\xa0=a\r\n\x82\xa9=ka\r\n";
inline const std::string kExampleResult =
    "_\x82\xa0\x82\xa9\x82\xa0.wav=- a,100,80,-300,120,40\r\n"
    "_\x82\xa0\x82\xa9\x82\xa0.wav=\x82\xa0 ka,350,80,-300,120,40\r\n"
    "_\x82\xa0\x82\xa9\x82\xa0.wav=\x82\xa9 a,600,80,-300,120,40\r\n"
    "keep.wav=k,1,2,3,4,5\r\n";

}  // namespace renzoku::test
