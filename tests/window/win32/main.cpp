#include <gtest/gtest.h>

#include "dpi.h"

// Scales per monitor, as renzoku.exe does.
int wmain(int argc, wchar_t** argv) {
  renzoku::win32::BecomePerMonitorDpiAware();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
