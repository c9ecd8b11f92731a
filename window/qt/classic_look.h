#pragma once

// Draws every window of the program in the classic look, whatever theme the desktop has:
// the window's bounds were made for it.
void UseClassicLook();
