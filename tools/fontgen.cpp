// Renders a scalable font into the game's bitmap-font pair: a picture holding every glyph
// in a full-height cell and the description file that says where each glyph lies.
//
//   fontgen <font file> <pixel size> mask|image <picture.png> <description.xml> [#rrggbb]
//
// A mask font's picture is white coverage on black (RGB): the game fills it with the
// text colour and takes the opacity from its red channel. An image font's picture is
// the colour given (white by default) with the coverage as alpha (RGBA).
//
// Every cell has the same height with the baseline on the same row, because glyphs are
// drawn at the line top with no vertical offset. The characters are printable ASCII,
// Latin-1 and a few common extras (the euro sign, typographic quotes and dashes).
// Kerning pairs between them are listed when the font has a kerning table.

#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kPictureWidth = 512;
// Blank columns between cells, so that bilinear or off-by-one reads never bleed.
constexpr int kCellGap = 1;

struct Glyph {
  uint32_t code = 0;
  int left = 0;  // bitmap_left: ink offset from the pen
  int top = 0;   // bitmap_top: rows from the baseline up to the ink's first row
  int width = 0;
  int rows = 0;
  int advance = 0;  // whole pixels
  std::vector<uint8_t> coverage;
  int x = 0;  // cell position in the picture
  int y = 0;
};

struct Kerning {
  uint32_t first;
  uint32_t second;
  int amount;
};

std::vector<uint32_t> CharacterSet() {
  std::vector<uint32_t> codes;
  for (uint32_t c = 0x21; c <= 0x7E; ++c) codes.push_back(c);
  for (uint32_t c = 0xA0; c <= 0xFF; ++c) codes.push_back(c);
  for (uint32_t c : {0x20AC, 0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2026}) {
    codes.push_back(c);
  }
  return codes;
}

bool RenderGlyph(FT_Face face, uint32_t code, Glyph& glyph) {
  const FT_UInt index = FT_Get_Char_Index(face, code);
  if (index == 0) return false;
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) return false;
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  glyph.code = code;
  glyph.left = slot->bitmap_left;
  glyph.top = slot->bitmap_top;
  glyph.width = static_cast<int>(bitmap.width);
  glyph.rows = static_cast<int>(bitmap.rows);
  glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  glyph.coverage.assign(static_cast<size_t>(glyph.width) * glyph.rows, 0);
  for (int row = 0; row < glyph.rows; ++row) {
    const uint8_t* source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
    std::copy(source, source + glyph.width, glyph.coverage.begin() + row * glyph.width);
  }
  return true;
}

// Places the cells left to right in rows of the picture; returns the picture's height.
int LayOut(std::vector<Glyph>& glyphs, int cellHeight) {
  int x = 0;
  int y = 0;
  for (Glyph& glyph : glyphs) {
    if (x + glyph.width > kPictureWidth) {
      x = 0;
      y += cellHeight + kCellGap;
    }
    glyph.x = x;
    glyph.y = y;
    x += glyph.width + kCellGap;
  }
  return y + cellHeight;
}

std::string Hex(uint32_t code) {
  char text[16];
  std::snprintf(text, sizeof text, "#%x", code);
  return text;
}

// Letters and digits are written as themselves; everything else as "#" and hex, which
// keeps the description ASCII and free of XML specials.
std::string GlyphId(uint32_t code) {
  const bool plain =
      (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
  return plain ? std::string(1, static_cast<char>(code)) : Hex(code);
}

bool WritePicture(const std::string& path, const std::vector<Glyph>& glyphs, int height,
                  int baseline, bool mask, uint32_t color) {
  const int channels = mask ? 3 : 4;
  std::vector<uint8_t> pixels(static_cast<size_t>(kPictureWidth) * height * channels, 0);
  if (!mask) {
    for (size_t i = 0; i < pixels.size(); i += 4) {
      pixels[i] = static_cast<uint8_t>(color >> 16);
      pixels[i + 1] = static_cast<uint8_t>(color >> 8);
      pixels[i + 2] = static_cast<uint8_t>(color);
    }
  }
  for (const Glyph& glyph : glyphs) {
    for (int row = 0; row < glyph.rows; ++row) {
      const int cellRow = baseline - glyph.top + row;
      if (cellRow < 0 || glyph.y + cellRow >= height) continue;
      for (int column = 0; column < glyph.width; ++column) {
        const uint8_t value = glyph.coverage[row * glyph.width + column];
        uint8_t* pixel =
            &pixels[(static_cast<size_t>(glyph.y + cellRow) * kPictureWidth + glyph.x + column) *
                    channels];
        if (mask) {
          pixel[0] = pixel[1] = pixel[2] = value;
        } else {
          pixel[3] = value;
        }
      }
    }
  }

  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, kPictureWidth, height, 8,
               mask ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  for (int row = 0; row < height; ++row) {
    png_write_row(png, &pixels[static_cast<size_t>(row) * kPictureWidth * channels]);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
}

std::vector<Kerning> KerningPairs(FT_Face face, const std::vector<Glyph>& glyphs) {
  std::vector<Kerning> pairs;
  if (!FT_HAS_KERNING(face)) return pairs;
  for (const Glyph& first : glyphs) {
    const FT_UInt left = FT_Get_Char_Index(face, first.code);
    for (const Glyph& second : glyphs) {
      FT_Vector delta{};
      if (FT_Get_Kerning(face, left, FT_Get_Char_Index(face, second.code), FT_KERNING_DEFAULT,
                         &delta) != 0) {
        continue;
      }
      const int amount = static_cast<int>((delta.x + 32) >> 6);
      if (amount != 0) pairs.push_back({first.code, second.code, amount});
    }
  }
  return pairs;
}

bool WriteDescription(const std::string& path, const std::vector<Glyph>& glyphs,
                      const std::vector<Kerning>& kerning, int cellHeight, int baseline,
                      int lineHeight, int spaceWidth) {
  FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) return false;
  std::fprintf(file, "<font>\n");
  std::fprintf(file,
               "  <Node id=\"charsetinfo\" sidepad=\"1\" toppad=\"0\" bottompad=\"0\" "
               "charspacing=\"0\" spacewidth=\"%d\" lineheight=\"%d\" baseline=\"%d\"/>\n",
               spaceWidth, lineHeight, baseline);
  std::fprintf(file, "  <Vector id=\"charset\">\n");
  for (const Glyph& glyph : glyphs) {
    std::fprintf(file,
                 "    <Glyph id=\"%s\" x=\"%d\" y=\"%d\" w=\"%d\" h=\"%d\" width=\"%d\" "
                 "offsetx=\"%d\"/>\n",
                 GlyphId(glyph.code).c_str(), glyph.x, glyph.y, glyph.width, cellHeight,
                 glyph.advance, glyph.left);
  }
  std::fprintf(file, "  </Vector>\n");
  // Pen adjustments between two characters, in whole pixels.
  std::fprintf(file, "  <Vector id=\"kerning\">\n");
  for (const Kerning& pair : kerning) {
    std::fprintf(file, "    <Pair id=\"pair\" first=\"%s\" second=\"%s\" amount=\"%d\"/>\n",
                 Hex(pair.first).c_str(), Hex(pair.second).c_str(), pair.amount);
  }
  std::fprintf(file, "  </Vector>\n");
  std::fprintf(file, "</font>\n");
  return std::fclose(file) == 0;
}

int Fail(const char* message, const std::string& detail) {
  std::fprintf(stderr, "fontgen: %s %s\n", message, detail.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6 || argc > 7) {
    std::fprintf(stderr,
                 "usage: fontgen <font file> <pixel size> mask|image <picture.png> "
                 "<description.xml> [#rrggbb]\n");
    return 2;
  }
  const std::string fontFile = argv[1];
  const int pixelSize = std::atoi(argv[2]);
  const std::string kind = argv[3];
  const bool mask = kind == "mask";
  uint32_t color = 0xFFFFFF;
  if (argc == 7)
    color = static_cast<uint32_t>(std::strtoul(argv[6] + (argv[6][0] == '#'), nullptr, 16));
  if (pixelSize <= 0 || pixelSize > 256 || (!mask && kind != "image")) {
    return Fail("bad size or kind:", std::string(argv[2]) + " " + kind);
  }

  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&library) != 0) return Fail("cannot start FreeType", "");
  if (FT_New_Face(library, fontFile.c_str(), 0, &face) != 0 ||
      FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
    FT_Done_FreeType(library);
    return Fail("cannot open", fontFile);
  }

  std::vector<Glyph> glyphs;
  for (uint32_t code : CharacterSet()) {
    Glyph glyph;
    if (RenderGlyph(face, code, glyph)) glyphs.push_back(std::move(glyph));
  }
  // The cell spans the highest ink above and the deepest ink below the baseline, and at
  // least the font's ascender and descender.
  int baseline = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
  int descent = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
  for (const Glyph& glyph : glyphs) {
    baseline = std::max(baseline, glyph.top);
    descent = std::max(descent, glyph.rows - glyph.top);
  }
  const int cellHeight = baseline + descent;
  const int lineHeight = static_cast<int>((face->size->metrics.height + 32) >> 6);
  int spaceWidth = 0;
  if (FT_Load_Char(face, ' ', FT_LOAD_DEFAULT) == 0) {
    spaceWidth = static_cast<int>((face->glyph->advance.x + 32) >> 6);
  }
  const std::vector<Kerning> kerning = KerningPairs(face, glyphs);
  FT_Done_Face(face);
  FT_Done_FreeType(library);

  const int pictureHeight = LayOut(glyphs, cellHeight);
  if (!WritePicture(argv[4], glyphs, pictureHeight, baseline, mask, color)) {
    return Fail("cannot write", argv[4]);
  }
  if (!WriteDescription(argv[5], glyphs, kerning, cellHeight, baseline, lineHeight, spaceWidth)) {
    return Fail("cannot write", argv[5]);
  }
  return 0;
}
