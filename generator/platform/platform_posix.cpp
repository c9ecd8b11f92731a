// POSIX side of the platform layer: iconv for code page 932 and UTF-8, plain file
// descriptors for files.

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "messages.h"
#include "platform/platform.h"

namespace renzoku::platform {
namespace {

constexpr const char* kUtf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
// Microsoft's Shift-JIS, as Windows reads and writes it for a Japanese system.
constexpr const char* kAnsiCodePage = "CP932";
constexpr char16_t kSubstitute = u'\u30FB';
constexpr char kDefaultChar = '?';

// One iconv conversion descriptor, closed with its owner.
class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      throw ConversionFailure(errno);
    }
  }
  ~Iconv() { iconv_close(cd_); }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  // Forgets any half-converted input of an earlier call.
  void Reset() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

  // Converts as much as it can; returns false where the input cannot be converted
  // (in then points at the offending bytes).
  bool Convert(const char*& in, std::size_t& in_left, char*& out, std::size_t& out_left) {
    auto* in_bytes = const_cast<char*>(in);
    const std::size_t result = iconv(cd_, &in_bytes, &in_left, &out, &out_left);
    in = in_bytes;
    if (result != static_cast<std::size_t>(-1)) return true;
    if (errno == E2BIG) throw std::logic_error("iconv output buffer too small");
    return false;
  }

 private:
  iconv_t cd_;
};

bool IsLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The single bytes that Windows maps for code page 932 but iconv rejects, and back.
struct SingleByteMapping {
  unsigned char byte;
  char16_t unit;
};
constexpr SingleByteMapping kWindowsSingleBytes[] = {
    {0x80, u'\u0080'}, {0xA0, u'\uF8F0'}, {0xFD, u'\uF8F1'}, {0xFE, u'\uF8F2'}, {0xFF, u'\uF8F3'}};

template <typename Unit>
void Append(Unit unit, char*& out, std::size_t& out_left) {
  std::memcpy(out, &unit, sizeof unit);
  out += sizeof unit;
  out_left -= sizeof unit;
}

// UTF-16 units to UTF-8, appended; a unit that is no character (a lone surrogate)
// becomes U+FFFD.
void AppendUtf8(Iconv& converter, std::u16string_view text, std::string& bytes) {
  converter.Reset();
  const std::size_t start = bytes.size();
  bytes.resize(start + text.size() * 3);
  const char* in = reinterpret_cast<const char*>(text.data());
  std::size_t in_left = text.size() * sizeof(char16_t);
  char* out = bytes.data() + start;
  std::size_t out_left = bytes.size() - start;
  while (!converter.Convert(in, in_left, out, out_left)) {
    for (const char byte : {'\xEF', '\xBF', '\xBD'}) Append(byte, out, out_left);
    in += sizeof(char16_t);
    in_left -= sizeof(char16_t);
  }
  bytes.resize(bytes.size() - out_left);
}

// UTF-8 to UTF-16 units, replacing `units`; each byte that starts no valid sequence
// becomes U+FFFD.
void DecodeUtf8(Iconv& converter, std::string_view text, std::u16string& units) {
  converter.Reset();
  units.resize(text.size());
  const char* in = text.data();
  std::size_t in_left = text.size();
  char* out = reinterpret_cast<char*>(units.data());
  std::size_t out_left = units.size() * sizeof(char16_t);
  while (!converter.Convert(in, in_left, out, out_left)) {
    Append(u'\uFFFD', out, out_left);
    ++in;
    --in_left;
  }
  units.resize(units.size() - out_left / sizeof(char16_t));
}

std::string NativePath(const std::u16string& path) {
  return ToUtf8(path);
}

InputError InputErrorOf(int error, const std::string& path) {
  switch (error) {
    case ENOENT: {
      // Tell a missing file from a missing folder on the way to it.
      const auto parent = std::filesystem::path(path).parent_path();
      struct stat info {};
      if (!parent.empty() && ::stat(parent.c_str(), &info) != 0) return InputError::PathNotFound;
      return InputError::FileNotFound;
    }
    case ENOTDIR:
      return InputError::PathNotFound;
    case EMFILE:
    case ENFILE:
      return InputError::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
      return InputError::AccessDenied;
    default:
      return InputError::Other;
  }
}

Failure InputFailureOf(int error, const std::u16string& path) {
  return InputFailure(InputErrorOf(error, NativePath(path)), path, error);
}

// iconv answers for code page 932, asked once per byte, byte pair or UTF-16 unit and kept:
// the code page is stateless, so converting a line unit by unit gives what iconv gives for
// the whole line, without a call into iconv for every line.
struct Cp932Tables {
  static constexpr char16_t kUnknownUnit = u'\uFFFF';  // a noncharacter: no byte decodes to it
  static constexpr std::uint32_t kUnknownBytes = 0;

  Iconv decoder{kUtf16, kAnsiCodePage};
  Iconv encoder{kAnsiCodePage, kUtf16};
  std::vector<char16_t> decoded = std::vector<char16_t>(0x10000 + 0x100, kUnknownUnit);
  // Encoded form of each UTF-16 unit: the byte count in bits 16 and up, the bytes below.
  std::vector<std::uint32_t> encoded = std::vector<std::uint32_t>(0x10000, kUnknownBytes);

  // The unit for one byte (second == -1) or for a lead byte and the byte after it.
  char16_t Decode(unsigned char first, int second) {
    const std::size_t index = second < 0 ? 0x10000 + first : first << 8 | second;
    char16_t& unit = decoded[index];
    if (unit == kUnknownUnit) unit = AskDecoder(first, second);
    return unit;
  }

  char16_t AskDecoder(unsigned char first, int second) {
    const char bytes[2] = {static_cast<char>(first), static_cast<char>(second)};
    const char* in = bytes;
    std::size_t in_left = second < 0 ? 1 : 2;
    char16_t unit = 0;
    char* out = reinterpret_cast<char*>(&unit);
    std::size_t out_left = sizeof unit;
    if (decoder.Convert(in, in_left, out, out_left) && in_left == 0 && out_left == 0) return unit;
    // What Windows gives where iconv has no character: its own mappings for a few single
    // bytes, else the substitute (a lead byte takes the byte after it along).
    for (const auto& mapping : kWindowsSingleBytes) {
      if (second < 0 && mapping.byte == first) return mapping.unit;
    }
    return kSubstitute;
  }

  std::uint32_t Encode(char16_t unit) {
    std::uint32_t& bytes = encoded[unit];
    if (bytes == kUnknownBytes) bytes = AskEncoder(unit);
    return bytes;
  }

  std::uint32_t AskEncoder(char16_t unit) {
    const char* in = reinterpret_cast<const char*>(&unit);
    std::size_t in_left = sizeof unit;
    unsigned char bytes[4] = {};
    char* out = reinterpret_cast<char*>(bytes);
    std::size_t out_left = sizeof bytes;
    if (encoder.Convert(in, in_left, out, out_left) && in_left == 0) {
      const std::size_t count = sizeof bytes - out_left;
      if (count == 1) return 1u << 16 | bytes[0];
      if (count == 2) return 2u << 16 | bytes[0] << 8 | bytes[1];
    }
    // A character the code page cannot hold is written as its default character, one for
    // each UTF-16 unit (so a surrogate pair gives two), as Windows does.
    for (const auto& mapping : kWindowsSingleBytes) {
      if (mapping.unit == unit) return 1u << 16 | mapping.byte;
    }
    return 1u << 16 | static_cast<unsigned char>(kDefaultChar);
  }
};

}  // namespace

// Only what the charset needs is made: the code page 932 tables are 384 KB.
struct CodePage::State {
  std::unique_ptr<Cp932Tables> cp932;
  std::unique_ptr<Iconv> utf8_decoder;
  std::unique_ptr<Iconv> utf8_encoder;
};

CodePage::CodePage(Charset charset) : state_(std::make_unique<State>()) {
  if (charset == Charset::Utf8) {
    state_->utf8_decoder = std::make_unique<Iconv>(kUtf16, "UTF-8");
    state_->utf8_encoder = std::make_unique<Iconv>("UTF-8", kUtf16);
  } else {
    state_->cp932 = std::make_unique<Cp932Tables>();
  }
}

CodePage::~CodePage() = default;

void CodePage::Decode(std::string_view bytes, std::u16string& text) {
  if (!state_->cp932) return DecodeUtf8(*state_->utf8_decoder, bytes, text);
  Cp932Tables& tables = *state_->cp932;
  // Every byte or byte pair gives one UTF-16 unit.
  text.resize(bytes.size());
  std::size_t length = 0;
  for (std::size_t i = 0; i < bytes.size(); ++length) {
    const auto first = static_cast<unsigned char>(bytes[i]);
    if (IsLeadByte(first) && i + 1 < bytes.size()) {
      text[length] = tables.Decode(first, static_cast<unsigned char>(bytes[i + 1]));
      i += 2;
    } else {
      text[length] = IsLeadByte(first) ? kSubstitute : tables.Decode(first, -1);
      i += 1;
    }
  }
  text.resize(length);
}

void CodePage::Encode(std::u16string_view text, std::string& bytes) {
  if (!state_->cp932) return AppendUtf8(*state_->utf8_encoder, text, bytes);
  Cp932Tables& tables = *state_->cp932;
  // A code page 932 character takes at most two bytes. The cache is read through a local
  // pointer: the byte stores could otherwise alias it and force a reload for every unit.
  std::size_t length = bytes.size();
  bytes.resize(length + text.size() * 2);
  char* const out = bytes.data();
  const std::uint32_t* const cache = tables.encoded.data();
  for (const char16_t unit : text) {
    // Code page 932 keeps ASCII as it is, and most of a result is ASCII.
    if (unit < 0x80) {
      out[length++] = static_cast<char>(unit);
      continue;
    }
    std::uint32_t encoded = cache[unit];
    if (encoded == Cp932Tables::kUnknownBytes) encoded = tables.Encode(unit);
    if (encoded >> 16 == 2) out[length++] = static_cast<char>(encoded >> 8);
    out[length++] = static_cast<char>(encoded);
  }
  bytes.resize(length);
}

std::string ToUtf8(std::u16string_view text) {
  Iconv converter("UTF-8", kUtf16);
  std::string bytes;
  AppendUtf8(converter, text, bytes);
  return bytes;
}

std::u16string FromUtf8(std::string_view text) {
  Iconv converter(kUtf16, "UTF-8");
  std::u16string units;
  DecodeUtf8(converter, text, units);
  return units;
}

struct InputFile::State {
  int fd = -1;
  std::u16string path;
  ~State() {
    if (fd >= 0) ::close(fd);
  }
};

InputFile::InputFile(const std::u16string& path) : state_(std::make_unique<State>()) {
  state_->path = path;
  // A NUL would cut the name short and open another file than the one named.
  if (path.find(u'\0') != std::u16string::npos) throw InputFailureOf(EINVAL, path);
  const std::string native = NativePath(path);
  state_->fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
  if (state_->fd < 0) throw InputFailureOf(errno, path);
  // A folder opens on POSIX but is no file to read.
  struct stat info {};
  if (::fstat(state_->fd, &info) != 0) throw InputFailureOf(errno, path);
  if (S_ISDIR(info.st_mode)) throw InputFailureOf(EISDIR, path);
}

InputFile::~InputFile() = default;

bool IsFile(const std::u16string& path) {
  if (path.find(u'\0') != std::u16string::npos) return false;
  struct stat info {};
  return ::stat(NativePath(path).c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

std::size_t InputFile::Read(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t count = ::read(state_->fd, buffer, size);
    if (count >= 0) return static_cast<std::size_t>(count);
    if (errno != EINTR) throw InputFailureOf(errno, state_->path);
  }
}

std::optional<std::uint64_t> InputFile::Size() const {
  struct stat info {};
  if (::fstat(state_->fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(info.st_size);
}

void InputFile::Rewind() {
  if (::lseek(state_->fd, 0, SEEK_SET) != 0) throw InputFailureOf(errno, state_->path);
}

struct NewFile::State {
  int fd = -1;
};

NewFile::NewFile() : state_(std::make_unique<State>()) {}
NewFile::~NewFile() {
  Close();
}

int NewFile::Create(const std::u16string& path) {
  // Mode 0666 lets the user's umask decide, as for any file the user creates.
  state_->fd = ::open(NativePath(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  return state_->fd >= 0 ? 0 : errno;
}

bool NewFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = ::write(state_->fd, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return true;
}

bool NewFile::FlushAndClose() {
  const bool flushed = ::fsync(state_->fd) == 0;
  return ::close(std::exchange(state_->fd, -1)) == 0 && flushed;
}

void NewFile::Close() {
  if (state_->fd >= 0) ::close(std::exchange(state_->fd, -1));
}

extern const int kInvalidNameError = EINVAL;

bool IsNameTaken(int error) {
  return error == EEXIST;
}

int RenameOver(const std::u16string& from, const std::u16string& to) {
  return ::rename(NativePath(from).c_str(), NativePath(to).c_str()) == 0 ? 0 : errno;
}

void RemoveFile(const std::u16string& path) {
  ::unlink(NativePath(path).c_str());
}

std::size_t FileNameStart(const std::u16string& path) {
  return path.find_last_of(u'/') + 1;
}

std::u16string SystemErrorText(int error) {
  return FromUtf8(std::generic_category().message(error));
}

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  return {argv, argv + argc};
}

bool ChangeToFolderOf(const std::u16string& file_path) {
  if (file_path.find(u'\0') != std::u16string::npos) return false;
  const auto folder = std::filesystem::path(NativePath(file_path)).parent_path();
  return folder.empty() || ::chdir(folder.c_str()) == 0;
}

std::u16string AbsolutePath(const std::u16string& path) {
  std::error_code error;
  const auto absolute = std::filesystem::absolute(NativePath(path), error);
  if (error) return path;
  return FromUtf8(absolute.lexically_normal().string());
}

}  // namespace renzoku::platform
