// Looks characters up in the generated glyph tables, and in the rest of the
// font once it has been added.
#include "frontends/raster/screen_font.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace savings {

namespace {

// Sorted by code, as the generator writes them: kNarrowCodes, kNarrowGlyphs,
// kWideCodes, kWideGlyphs.
#ifdef SAVINGS_FONT_SUBSET
#include "generated/glyph_subset.inc"
constexpr bool kEmbedsAll = false;
#else
#include "generated/glyph_table.inc"
constexpr bool kEmbedsAll = true;
#endif

// An outline one pixel inside the cell, so that neighbouring boxes stay apart.
template <std::size_t N>
constexpr std::array<std::uint8_t, N> MakeBox() {
  constexpr std::size_t per_row = N / 16;
  std::array<std::uint8_t, N> box{};
  for (std::size_t y = 1; y < 15; ++y) {
    bool edge = y == 1 || y == 14;
    if (per_row == 1) {
      box[y] = edge ? 0x7E : 0x42;
    } else {
      box[2 * y] = edge ? 0x7F : 0x40;
      box[2 * y + 1] = edge ? 0xFE : 0x02;
    }
  }
  return box;
}

constexpr std::array<std::uint8_t, 16> kNarrowBox = MakeBox<16>();
constexpr std::array<std::uint8_t, 32> kWideBox = MakeBox<32>();

// The rest of the font, once added: codes and glyphs, sorted by code.
struct AddedGlyphs {
  bool added = false;
  std::vector<SjisCode> narrow_codes, wide_codes;
  std::vector<std::uint8_t> narrow, wide;
};

AddedGlyphs& Added() {
  static AddedGlyphs added;
  return added;
}

template <typename Codes>
std::ptrdiff_t IndexIn(const Codes& codes, SjisCode code) {
  auto it = std::lower_bound(std::begin(codes), std::end(codes), code);
  return it != std::end(codes) && *it == code ? it - std::begin(codes) : -1;
}

const std::uint8_t* Find(SjisCode code) {
  bool wide = IsTwoByte(code);
  std::ptrdiff_t i = wide ? IndexIn(kWideCodes, code) : IndexIn(kNarrowCodes, code);
  auto at = static_cast<std::size_t>(i);
  if (i >= 0) return wide ? kWideGlyphs[at] : kNarrowGlyphs[at];
  const AddedGlyphs& added = Added();
  if (!added.added) return nullptr;
  i = IndexIn(wide ? added.wide_codes : added.narrow_codes, code);
  if (i < 0) return nullptr;
  at = static_cast<std::size_t>(i);
  return wide ? &added.wide[at * 32] : &added.narrow[at * 16];
}

}  // namespace

Glyph GlyphOf(SjisCode code) {
  bool wide = IsTwoByte(code);
  if (const std::uint8_t* bytes = Find(code)) return Glyph(bytes, wide);
  return Glyph(wide ? kWideBox.data() : kNarrowBox.data(), wide);
}

bool HasGlyph(SjisCode code) { return Find(code) != nullptr; }

bool FontComplete() { return kEmbedsAll || Added().added; }

bool GlyphAtHand(SjisCode code) {
  // The embedded part holds every one-byte character.
  return FontComplete() || !IsTwoByte(code) || IndexIn(kWideCodes, code) >= 0;
}

bool AddGlyphs(std::span<const std::uint8_t> file) {
  constexpr std::array<std::uint8_t, 4> kMagic{'S', 'J', 'F', '1'};
  if (file.size() < kMagic.size() || !std::equal(kMagic.begin(), kMagic.end(), file.begin())) {
    return false;
  }
  AddedGlyphs read;
  read.added = true;
  std::optional<SjisCode> last;
  for (std::size_t pos = kMagic.size(); pos < file.size();) {
    if (file.size() - pos < 2) return false;
    auto code = static_cast<SjisCode>(file[pos] | file[pos + 1] << 8);
    std::size_t size = IsTwoByte(code) ? 32 : 16;
    pos += 2;
    // Cut short, or out of order (which the lookup's search needs).
    if (file.size() - pos < size || (last && code <= *last)) return false;
    last = code;
    auto bytes = file.subspan(pos, size);
    (IsTwoByte(code) ? read.wide_codes : read.narrow_codes).push_back(code);
    auto& glyphs = IsTwoByte(code) ? read.wide : read.narrow;
    glyphs.insert(glyphs.end(), bytes.begin(), bytes.end());
    pos += size;
  }
  Added() = std::move(read);
  return true;
}

}  // namespace savings
