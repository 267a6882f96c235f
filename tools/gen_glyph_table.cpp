// Writes the glyph table of the rasteriser as C++ source: one 16-row bitmap
// for every Shift-JIS character that has a glyph, so that the program needs
// no font file at run time. Each glyph is kept at its own width: 16 bytes for
// an 8x16 one, 32 for a 16x16 one.
//
// For the browser, where every byte is downloaded, also a table of the
// glyphs the program's own texts use (every character of the given source
// files, and every one-byte character), and the rest of the font as a
// binary file that the page loads on the first character that needs it:
// "SJF1", then for each glyph its code (two bytes, little-endian) and its
// 16 or 32 bytes, in the order of the codes.
//
// Glyphs come from GNU Unifont's Japanese hex font: 8x16 for the one-byte
// characters, 16x16 for the two-byte ones. A few hundred two-byte characters
// (the star, line drawing, Greek, Cyrillic, most symbols) have only a narrow
// 8x16 glyph there, although they fill two cells on the screen; those take the
// 16x16 glyph of the Shinonome 16-dot JIS font (a PCF file) instead, and the
// few that font lacks too (the NEC and IBM extensions) are centred.
//
// Usage: gen_glyph_table UNIFONT_JP.hex SHINONOME16.pcf.gz OUTPUT.inc
//          [SUBSET.inc REST.bin SOURCE...]
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/shift_jis.h"

namespace {

using Rows = std::array<std::uint16_t, 16>;  // bit 15 is the leftmost pixel

struct HexGlyph {
  bool wide;
  Rows rows;
};

// Reads "CODEPOINT:HEX" lines; 32 hex digits are an 8x16 glyph, 64 a 16x16 one.
std::map<char32_t, HexGlyph> ReadHexFont(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::map<char32_t, HexGlyph> font;
  std::string line;
  while (std::getline(in, line)) {
    std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string bits = line.substr(colon + 1);
    if (bits.size() != 32 && bits.size() != 64) continue;
    HexGlyph glyph{bits.size() == 64, {}};
    std::size_t digits = glyph.wide ? 4 : 2;
    for (std::size_t row = 0; row < 16; ++row) {
      unsigned long value = std::stoul(bits.substr(row * digits, digits), nullptr, 16);
      glyph.rows[row] = static_cast<std::uint16_t>(glyph.wide ? value : value << 8);
    }
    font[static_cast<char32_t>(std::stoul(line.substr(0, colon), nullptr, 16))] = glyph;
  }
  return font;
}

// ---- A reader for the PCF files of X11 bitmap fonts (gzip-compressed) ----

std::vector<std::uint8_t> ReadGzip(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) throw std::runtime_error("cannot read " + path);
  std::vector<std::uint8_t> data;
  std::array<std::uint8_t, 65536> buffer;
  int n;
  while ((n = gzread(file, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0) {
    data.insert(data.end(), buffer.begin(), buffer.begin() + n);
  }
  gzclose(file);
  if (n < 0) throw std::runtime_error("cannot decompress " + path);
  return data;
}

// One table of a PCF file: its format word says the byte order of what follows.
class PcfTable {
 public:
  PcfTable(const std::vector<std::uint8_t>& data, std::size_t offset) : data_(data), pos_(offset) {
    format_ = Read32Le();
  }
  std::uint32_t format() const { return format_; }
  std::uint32_t U32() { return big_endian() ? Read(4) : Read32Le(); }
  std::int16_t I16() { return static_cast<std::int16_t>(big_endian() ? Read(2) : ReadLe(2)); }
  std::uint8_t U8() { return static_cast<std::uint8_t>(Read(1)); }
  std::size_t pos() const { return pos_; }
  void Skip(std::size_t n) { pos_ += n; }

 private:
  bool big_endian() const { return (format_ & 4) != 0; }
  std::uint32_t Read32Le() { return ReadLe(4); }
  std::uint32_t Read(int n) {
    std::uint32_t value = 0;
    for (int i = 0; i < n; ++i) value = (value << 8) | At(pos_++);
    return value;
  }
  std::uint32_t ReadLe(int n) {
    std::uint32_t value = 0;
    for (int i = 0; i < n; ++i) value |= std::uint32_t{At(pos_++)} << (8 * i);
    return value;
  }
  std::uint8_t At(std::size_t i) const {
    if (i >= data_.size()) throw std::runtime_error("PCF file cut short");
    return data_[i];
  }

  const std::vector<std::uint8_t>& data_;
  std::size_t pos_;
  std::uint32_t format_;
};

struct PcfMetric {
  int left, right, ascent, descent;
};

// The 16x16 glyphs of a PCF font, by its two-byte encoding (byte1 << 8 | byte2).
class PcfFont {
 public:
  explicit PcfFont(const std::string& path) : data_(ReadGzip(path)) {
    if (data_.size() < 8 || data_[0] != 1 || data_[1] != 'f' || data_[2] != 'c' ||
        data_[3] != 'p') {
      throw std::runtime_error(path + " is not a PCF font");
    }
    // The table of contents, little-endian: a count, then type, format,
    // size and offset of each table.
    std::uint32_t count = Le32(4);
    for (std::size_t entry = 8; entry < 8 + 16 * std::size_t{count}; entry += 16) {
      offsets_[Le32(entry)] = Le32(entry + 12);
    }
    ReadAscent();
    ReadMetrics();
    ReadBitmaps();
    ReadEncodings();
  }

  std::optional<Rows> Glyph(unsigned encoding) const {
    auto it = glyph_of_.find(encoding);
    if (it == glyph_of_.end()) return std::nullopt;
    return rows_[it->second];
  }

 private:
  enum : std::uint32_t { kAccelerators = 2, kMetrics = 4, kBitmaps = 8, kEncodings = 32 };

  std::uint32_t Le32(std::size_t pos) const { return PcfTable(data_, pos).format(); }

  PcfTable Table(std::uint32_t type) const {
    auto it = offsets_.find(type);
    if (it == offsets_.end()) throw std::runtime_error("PCF table missing");
    return PcfTable(data_, it->second);
  }

  void ReadAscent() {
    PcfTable table = Table(kAccelerators);
    table.Skip(8);  // the eight flag bytes
    ascent_ = static_cast<int>(table.U32());
  }

  void ReadMetrics() {
    PcfTable table = Table(kMetrics);
    bool compressed = (table.format() & 0x100) != 0;
    std::size_t count = compressed ? static_cast<std::uint16_t>(table.I16()) : table.U32();
    for (std::size_t i = 0; i < count; ++i) {
      PcfMetric m{};
      if (compressed) {
        m.left = table.U8() - 0x80;
        m.right = table.U8() - 0x80;
        table.U8();  // width
        m.ascent = table.U8() - 0x80;
        m.descent = table.U8() - 0x80;
      } else {
        m.left = table.I16();
        m.right = table.I16();
        table.I16();
        m.ascent = table.I16();
        m.descent = table.I16();
        table.I16();  // attributes
      }
      metrics_.push_back(m);
    }
  }

  // Places each glyph's bitmap in a 16x16 cell whose baseline lies `ascent_`
  // rows down; a glyph that does not fit is left blank.
  void ReadBitmaps() {
    PcfTable table = Table(kBitmaps);
    std::uint32_t format = table.format();
    std::size_t pad = std::size_t{1} << (format & 3);
    bool msb_bit_first = (format & 8) != 0;
    std::size_t count = table.U32();
    std::vector<std::uint32_t> offsets(count);
    for (auto& offset : offsets) offset = table.U32();
    table.Skip(16);  // the bitmap sizes for the four paddings
    std::size_t base = table.pos();
    rows_.assign(count, Rows{});
    for (std::size_t g = 0; g < count && g < metrics_.size(); ++g) {
      const PcfMetric& m = metrics_[g];
      int width = m.right - m.left;
      int top = ascent_ - m.ascent;
      if (m.left < 0 || m.right > 16 || top < 0 || top + m.ascent + m.descent > 16) continue;
      std::size_t stride = (static_cast<std::size_t>(width) + 7) / 8;
      stride = (stride + pad - 1) / pad * pad;
      for (int y = 0; y < m.ascent + m.descent; ++y) {
        std::size_t row_start = base + offsets[g] + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
          std::uint8_t byte = data_.at(row_start + static_cast<std::size_t>(x / 8));
          int bit = msb_bit_first ? 7 - x % 8 : x % 8;
          if ((byte >> bit) & 1) {
            rows_[g][static_cast<std::size_t>(top + y)] |=
                static_cast<std::uint16_t>(0x8000 >> (m.left + x));
          }
        }
      }
    }
  }

  void ReadEncodings() {
    PcfTable table = Table(kEncodings);
    int min2 = table.I16(), max2 = table.I16(), min1 = table.I16(), max1 = table.I16();
    table.I16();  // default character
    for (int b1 = min1; b1 <= max1; ++b1) {
      for (int b2 = min2; b2 <= max2; ++b2) {
        auto index = static_cast<std::uint16_t>(table.I16());
        if (index != 0xFFFF && index < rows_.size()) {
          glyph_of_[static_cast<unsigned>(b1 << 8 | b2)] = index;
        }
      }
    }
  }

  std::vector<std::uint8_t> data_;
  std::map<std::uint32_t, std::uint32_t> offsets_;
  int ascent_ = 0;
  std::vector<PcfMetric> metrics_;
  std::vector<Rows> rows_;
  std::map<unsigned, std::size_t> glyph_of_;
};

// ---- Choosing the glyph of each character ----

// The JIS X 0208 code of a two-byte Shift-JIS character; nullopt past row 94.
std::optional<unsigned> SjisToJis(savings::SjisCode code) {
  unsigned lead = code >> 8, trail = code & 0xFF;
  if (lead > 0xEF) return std::nullopt;
  unsigned row2 = (lead - (lead <= 0x9F ? 0x70u : 0xB0u)) * 2;
  if (trail >= 0x9F) return row2 << 8 | (trail - 0x7E);
  return (row2 - 1) << 8 | (trail - (trail >= 0x80 ? 0x20u : 0x1Fu));
}

Rows Centred(const Rows& narrow) {
  Rows rows{};
  for (std::size_t y = 0; y < 16; ++y) rows[y] = static_cast<std::uint16_t>(narrow[y] >> 4);
  return rows;
}

struct Counts {
  int narrow = 0, wide = 0, shinonome = 0, centred = 0;
};

// The Shinonome glyph of a two-byte character, by its own JIS code or, for
// the NEC and IBM duplicates of JIS characters, by that of its canonical code.
std::optional<Rows> JisGlyph(savings::SjisCode code, char32_t cp, const PcfFont& jis) {
  std::optional<savings::SjisCode> canonical = savings::UnicodeToSjis(cp);
  for (std::optional<savings::SjisCode> sjis : {std::optional(code), canonical}) {
    std::optional<unsigned> jis_code = sjis ? SjisToJis(*sjis) : std::nullopt;
    std::optional<Rows> rows = jis_code ? jis.Glyph(*jis_code) : std::nullopt;
    if (rows) return rows;
  }
  return std::nullopt;
}

std::optional<Rows> ChooseGlyph(savings::SjisCode code, const std::map<char32_t, HexGlyph>& hex,
                                const PcfFont& jis, Counts& counts) {
  std::optional<char32_t> cp = savings::SjisToUnicode(code);
  if (!cp) return std::nullopt;  // no character: the replacement box
  auto it = hex.find(*cp);
  bool found = it != hex.end();
  if (!savings::IsTwoByte(code)) {
    if (!found || it->second.wide) return std::nullopt;
    ++counts.narrow;
    return it->second.rows;
  }
  if (found && it->second.wide) {
    ++counts.wide;
    return it->second.rows;
  }
  if (std::optional<Rows> rows = JisGlyph(code, *cp, jis)) {
    ++counts.shinonome;
    return rows;
  }
  if (!found) return std::nullopt;
  ++counts.centred;
  return Centred(it->second.rows);
}

struct Glyph {
  savings::SjisCode code;
  Rows rows;
};

// A glyph's bytes, top row first, bit 7 the leftmost pixel: one byte a row
// for a one-byte character, two (left half first) for a two-byte one.
std::vector<std::uint8_t> Packed(const Glyph& glyph) {
  std::vector<std::uint8_t> bytes;
  for (std::uint16_t row : glyph.rows) {
    bytes.push_back(static_cast<std::uint8_t>(row >> 8));
    if (savings::IsTwoByte(glyph.code)) bytes.push_back(static_cast<std::uint8_t>(row));
  }
  return bytes;
}

void WriteBytes(std::FILE* out, const std::vector<std::uint8_t>& bytes) {
  std::fprintf(out, "{");
  for (std::size_t i = 0; i < bytes.size(); ++i) std::fprintf(out, i ? ",%u" : "%u", bytes[i]);
  std::fprintf(out, "},\n");
}

// The table as C++ source: the one-byte characters' codes and glyphs, then
// the two-byte characters'.
void WriteTable(const std::string& path, const std::string& origin,
                const std::vector<Glyph>& glyphs) {
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (out == nullptr) throw std::runtime_error("cannot write " + path);
  std::fprintf(out, "// Generated by gen_glyph_table from %s.\n", origin.c_str());
  for (bool wide : {false, true}) {
    std::fprintf(out, "inline constexpr std::uint%d_t k%sCodes[] = {\n", wide ? 16 : 8,
                 wide ? "Wide" : "Narrow");
    for (const Glyph& glyph : glyphs) {
      if (savings::IsTwoByte(glyph.code) == wide) std::fprintf(out, "0x%X,\n", glyph.code);
    }
    std::fprintf(out, "};\ninline constexpr std::uint8_t k%sGlyphs[][%d] = {\n",
                 wide ? "Wide" : "Narrow", wide ? 32 : 16);
    for (const Glyph& glyph : glyphs) {
      if (savings::IsTwoByte(glyph.code) == wide) WriteBytes(out, Packed(glyph));
    }
    std::fprintf(out, "};\n");
  }
  if (std::fclose(out) != 0) throw std::runtime_error("cannot write " + path);
}

void WriteBinary(const std::string& path, const std::vector<Glyph>& glyphs) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) throw std::runtime_error("cannot write " + path);
  std::fputs("SJF1", out);
  for (const Glyph& glyph : glyphs) {
    std::fputc(glyph.code & 0xFF, out);
    std::fputc(glyph.code >> 8, out);
    std::vector<std::uint8_t> bytes = Packed(glyph);
    std::fwrite(bytes.data(), 1, bytes.size(), out);
  }
  if (std::fclose(out) != 0) throw std::runtime_error("cannot write " + path);
}

// The two-byte characters of UTF-8 source files, as Shift-JIS codes.
std::set<savings::SjisCode> CharactersOf(char** first, char** last) {
  std::set<savings::SjisCode> codes;
  for (char** path = first; path != last; ++path) {
    std::ifstream in(*path, std::ios::binary);
    if (!in) throw std::runtime_error(std::string("cannot read ") + *path);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    for (std::size_t pos = 0; pos < text.size();) {
      std::optional<char32_t> cp = savings::DecodeUtf8(text, pos);
      if (!cp || *cp < 0x80) continue;
      if (std::optional<savings::SjisCode> code = savings::UnicodeToSjis(*cp)) codes.insert(*code);
    }
  }
  return codes;
}

// Every code the screen can hold: one-byte codes from the space on, then the
// two-byte codes in order, so that the table comes out sorted.
std::vector<savings::SjisCode> AllCodes() {
  std::vector<savings::SjisCode> codes;
  for (unsigned byte = 0x20; byte <= 0xFF; ++byte) {
    if (!savings::IsLeadByte(static_cast<std::uint8_t>(byte))) {
      codes.push_back(static_cast<savings::SjisCode>(byte));
    }
  }
  for (unsigned code = 0x8100; code <= 0xFCFF; ++code) {
    if (savings::IsLeadByte(static_cast<std::uint8_t>(code >> 8))) {
      codes.push_back(static_cast<savings::SjisCode>(code));
    }
  }
  return codes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc < 6) {
    std::fprintf(stderr,
                 "usage: %s UNIFONT_JP.hex SHINONOME16.pcf.gz OUTPUT.inc [SUBSET.inc REST.bin "
                 "SOURCE...]\n",
                 argv[0]);
    return 2;
  }
  try {
    std::map<char32_t, HexGlyph> hex = ReadHexFont(argv[1]);
    PcfFont jis(argv[2]);
    std::string origin = std::string(argv[1]) + " and " + argv[2];
    Counts counts;
    std::vector<Glyph> glyphs;
    for (savings::SjisCode code : AllCodes()) {
      if (std::optional<Rows> rows = ChooseGlyph(code, hex, jis, counts)) {
        glyphs.push_back({code, *rows});
      }
    }
    WriteTable(argv[3], origin, glyphs);
    std::printf("glyphs: %d one-byte, %d two-byte, %d from Shinonome, %d centred\n", counts.narrow,
                counts.wide, counts.shinonome, counts.centred);
    if (argc > 4) {
      std::set<savings::SjisCode> used = CharactersOf(argv + 6, argv + argc);
      std::vector<Glyph> subset, rest;
      for (const Glyph& glyph : glyphs) {
        bool kept = !savings::IsTwoByte(glyph.code) || used.contains(glyph.code);
        (kept ? subset : rest).push_back(glyph);
      }
      WriteTable(argv[4], origin + ", the characters of the program's texts", subset);
      WriteBinary(argv[5], rest);
      std::printf("glyphs of the program's texts: %zu, the rest: %zu\n", subset.size(),
                  rest.size());
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "gen_glyph_table: %s\n", error.what());
    return 1;
  }
  return 0;
}
