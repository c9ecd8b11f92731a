# Windows: renzoku.exe is a native window linked statically, so the install needs no DLLs
# beside it.
set(CPACK_GENERATOR ZIP)
