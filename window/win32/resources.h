#pragma once

// Resource IDs shared by the resource script and the code.
#define RENZOKU_ICON 1
