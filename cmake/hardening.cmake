# Release builds for Linux get the hardening Debian builds its own packages with: checked
# string and memory calls, stack canaries, and relocations made read-only before main().
# Debug builds are left alone: the sanitizers replace the same calls themselves.
if(NOT WIN32 AND NOT MSVC)
  add_compile_options("$<$<CONFIG:Release>:-D_FORTIFY_SOURCE=2;-fstack-protector-strong>")
  add_link_options("$<$<CONFIG:Release>:LINKER:-z,relro;LINKER:-z,now>")
endif()
