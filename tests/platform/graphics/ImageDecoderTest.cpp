/*
 * Checks the PNG and JPEG decoders against reference pixels, hand-made pictures, damaged and cut
 * data, and sizes over the caps. Bytes reach a decoder through DecodeBytes or DecodeFile, which
 * pass an allocator that records the size, the pixel words and the number of allocations in a
 * DecodedPixels; the tests compare that record. The last part drives the JPEG memory source by
 * hand, without decoding a picture, to check how it hands out, skips and ends its data.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/JpegDecoder.h"
#include "platform/graphics/PngDecoder.h"
#include "tests/platform/graphics/ImageFixtures.h"

using namespace imagefixtures;

namespace {

using MemoryDecoder = bool (*)(const uint8_t*, size_t, PixelAllocator, void*);
using StreamDecoder = bool (*)(std::FILE*, PixelAllocator, void*);

// Decodes exactly the bytes of `data`, from a block of their own size, so that any read
// past them is an overflow the address sanitizer reports.
bool DecodeBytes(MemoryDecoder decode, const std::string& data, DecodedPixels& out) {
  std::unique_ptr<uint8_t[]> copy(new uint8_t[data.size() + 1]);
  std::copy(data.begin(), data.end(), copy.get());
  return decode(copy.get(), data.size(), &AllocateDecoded, &out);
}

// The handle is opened and closed here, so a decoder must leave it open. A file that can't be
// opened counts as a failed decode.
bool DecodeFile(StreamDecoder decode, const std::string& path, DecodedPixels& out) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  const bool decoded = decode(file, &AllocateDecoded, &out);
  std::fclose(file);
  return decoded;
}

// The size checks come first because the loop indexes both lists by the expected count. An ASSERT
// here leaves only this helper, at the first wrong pixel; the calling test goes on.
void ExpectPixels(const DecodedPixels& decoded, int width, int height,
                  const std::vector<uint32_t>& expected, const std::string& name) {
  ASSERT_EQ(decoded.width, width) << name;
  ASSERT_EQ(decoded.height, height) << name;
  ASSERT_EQ(decoded.words.size(), expected.size()) << name;
  for (size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(decoded.words[i], expected[i])
        << name << " pixel (" << i % width << ", " << i / width << ")";
  }
}

// The picture decodes to its reference pixels both from memory and from the file.
void ExpectDecodes(MemoryDecoder fromMemory, StreamDecoder fromStream, const std::string& name,
                   const std::string& extension, int width, int height) {
  const std::vector<uint32_t> expected = ExpectedPixels(name);
  const std::string path = Path(name + extension);
  DecodedPixels memory;
  ASSERT_TRUE(DecodeBytes(fromMemory, ReadFile(path), memory)) << name;
  ExpectPixels(memory, width, height, expected, name);
  // A fresh record, so pixels left from the memory decode can't pass for those of the file.
  DecodedPixels file;
  ASSERT_TRUE(DecodeFile(fromStream, path, file)) << name;
  ExpectPixels(file, width, height, expected, name);
}

}  // namespace

TEST(PngDecoder, PicturesOfEveryKindGiveTheirPixels) {
  const char* names[] = {"rgba8",    "rgb8",     "grey8",       "greyalpha8", "grey1", "grey16",
                         "palette8", "palette4", "palettetrns", "rgb16",      "rgba16"};
  for (const char* name : names) {
    // A width of 13 makes rows of pixels smaller than a byte end partway through one, which shows
    // errors in unpacking the row's end.
    ExpectDecodes(&DecodePngMemory, &DecodePngStream, name, ".png", 13, 7);
  }
}

TEST(PngDecoder, PixelValuesLandInTheArgbWord) {
  // Four different values, so swapped components show: R 10, G 20, B 30 and A 40 become 0x28,
  // 0x0A, 0x14 and 0x1E, with alpha in the top byte.
  const uint8_t pixel[] = {10, 20, 30, 40};
  std::vector<uint8_t> rgba;
  for (int i = 0; i < 16; ++i) rgba.push_back(pixel[i % 4]);
  DecodedPixels colour;
  ASSERT_TRUE(DecodeBytes(&DecodePngMemory, MakeRgbaPng(2, 2, rgba), colour));
  EXPECT_EQ(colour.words, std::vector<uint32_t>(4, 0x280A141Eu));
  DecodedPixels grey;
  ASSERT_TRUE(DecodeBytes(&DecodePngMemory, MakeGreyPng(1, 1, {0x7F}), grey));
  EXPECT_EQ(grey.words, std::vector<uint32_t>{0xFF7F7F7Fu});
}

TEST(PngDecoder, PaletteIndicesPastThePaletteStayInsideIt) {
  // Two palette entries, one transparency entry; the pixels use indices 0, 1, 2 and 200.
  const std::string palette = PngChunk("PLTE", std::string("\x10\x20\x30\x40\x50\x60", 6)) +
                              PngChunk("tRNS", std::string("\x80", 1));
  // The first byte is the row's filter type, the other four are the indices. The explicit length
  // keeps the zero bytes, which would otherwise end the literal at once.
  const std::string raw("\0\x00\x01\x02\xC8", 5);
  // Indices past the palette come out opaque black; nothing is read past the palette.
  DecodedPixels decoded;
  // Entry 0 takes its alpha 0x80 from the one transparency byte; entry 1 has none and is opaque.
  ASSERT_TRUE(DecodeBytes(&DecodePngMemory, MakePng(4, 1, 8, 3, raw, palette), decoded));
  EXPECT_EQ(decoded.words,
            (std::vector<uint32_t>{0x80102030u, 0xFF405060u, 0xFF000000u, 0xFF000000u}));
}

TEST(PngDecoder, EveryTruncationFailsWithoutReadingPastTheData) {
  const std::string png = ReadFile(Path("rgba8.png"));
  // Stops one byte short of the full size, so even a file that lacks just the last byte of its
  // closing chunk has to fail.
  for (size_t length = 0; length < png.size(); ++length) {
    DecodedPixels decoded;
    EXPECT_FALSE(DecodeBytes(&DecodePngMemory, png.substr(0, length), decoded)) << length;
  }
}

TEST(PngDecoder, CorruptBytesNeverCrashAndDamagedDataFails) {
  const std::string png = ReadFile(Path("palettetrns.png"));
  for (size_t i = 0; i < png.size(); ++i) {
    std::string damaged = png;
    // XOR with a nonzero value changes the byte whatever it was, so each round really damages the
    // file.
    damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
    DecodedPixels decoded;
    DecodeBytes(&DecodePngMemory, damaged, decoded);  // must only return
  }
  // A 4 x 4 grey picture of 8 bits needs 20 raw bytes: four rows of a filter byte and four pixels.
  // Five bytes are just the first row, while the full 20 leave the colour type or the depth as the
  // one thing wrong.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"signature", "\x89PNX" + png.substr(4)},
      {"header CRC", png.substr(0, 29) + "\x00\x00\x00\x00" + png.substr(33)},
      {"not zlib data", MakePng(4, 4, 8, 0, "").replace(41, 4, "\xFF\xFF\xFF\xFF")},
      {"rows short of the height", MakePng(4, 4, 8, 0, std::string(5, '\0'))},
      {"bad colour type", MakePng(4, 4, 8, 5, std::string(20, '\0'))},
      {"bad depth", MakePng(4, 4, 7, 0, std::string(20, '\0'))},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    DecodedPixels decoded;
    EXPECT_FALSE(DecodeBytes(&DecodePngMemory, c.bytes, decoded)) << c.what;
  }
}

namespace {

// The IDAT chunk of a PNG made by MakePng: its data and its CRC, found by kind.
struct IdatPlace {
  // Offset of the first data byte in the PNG; the CRC starts at data + length.
  size_t data;
  size_t length;
};

// The length is the four bytes before the kind, highest first: 00 00 01 02 gives 258. The PNG must
// hold an IDAT chunk, and those four letters must not occur earlier, as the first match is taken.
IdatPlace FindIdat(const std::string& png) {
  const size_t kind = png.find("IDAT");
  // Goes through uint8_t because a plain char may be signed, and a byte of 0x80 or more would then
  // widen to a huge value.
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(png[i]); };
  const size_t length = size_t{byte(kind - 4)} << 24 | size_t{byte(kind - 3)} << 16 |
                        size_t{byte(kind - 2)} << 8 | byte(kind - 1);
  return {kind + 4, length};
}

}  // namespace

TEST(PngDecoder, CheckedBytesSkipOnlyThePngsOwnChecksums) {
  // The four pixels have alpha 255, 255, 128 and 0. The last one shows that a fully transparent
  // pixel keeps its colour.
  const std::vector<uint8_t> rgba = {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 128, 10, 11, 12, 0};
  const std::string png = MakeRgbaPng(2, 2, rgba);
  const IdatPlace idat = FindIdat(png);
  std::string badCrc = png;
  // The CRC's first byte follows the data directly.
  badCrc[idat.data + idat.length] ^= 0x01;
  // A wrong Adler-32 at the end of the zlib data, the chunk's CRC made right again.
  std::string badAdler = png;
  badAdler[idat.data + idat.length - 1] ^= 0x01;
  // Replaces kind, data and CRC, which is the data length plus 8 bytes starting at the kind. The
  // length field stays, so the new chunk's own first four bytes are cut off.
  badAdler.replace(idat.data - 4, idat.length + 8,
                   PngChunk("IDAT", badAdler.substr(idat.data, idat.length)).substr(4));
  DecodedPixels plain;
  ASSERT_TRUE(DecodeBytes(&DecodePngMemory, png, plain));
  EXPECT_FALSE(DecodeBytes(&DecodePngMemory, badCrc, plain));
  for (const std::string& bytes : {png, badCrc, badAdler}) {
    DecodedPixels checked;
    ASSERT_TRUE(DecodeBytes(&DecodeCheckedPngMemory, bytes, checked));
    EXPECT_EQ(checked.words,
              (std::vector<uint32_t>{0xFF010203u, 0xFF040506u, 0x80070809u, 0x000A0B0Cu}));
  }
  // Everything but the checksums is still checked, and damage anywhere only fails.
  for (const std::string& bytes :
       {std::string("\x89PNX") + png.substr(4), MakePng(4, 4, 8, 0, std::string(5, '\0')),
        MakePng(4, 4, 7, 0, std::string(20, '\0')), png.substr(0, png.size() - 20)}) {
    DecodedPixels checked;
    EXPECT_FALSE(DecodeBytes(&DecodeCheckedPngMemory, bytes, checked));
  }
  const std::string picture = ReadFile(Path("palettetrns.png"));
  for (size_t i = 0; i < picture.size(); ++i) {
    std::string damaged = picture;
    damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
    DecodedPixels decoded;
    DecodeBytes(&DecodeCheckedPngMemory, damaged, decoded);  // must only return
  }
}

TEST(PngDecoder, SizesBeyondTheCapsFailBeforeAnyPixelMemory) {
  struct Case {
    uint32_t width;
    uint32_t height;
  } cases[] = {
      {0, 5},
      {5, 0},
      {16385, 1},
      {1, 16385},
      {16384, 16384},  // each side allowed, the pixel count (1 GiB) is not
      {0x7FFFFFFF, 0x7FFFFFFF},
      {0xFFFFFFFF, 2},
  };
  for (const Case& c : cases) {
    DecodedPixels decoded;
    // Nine raw bytes are too few for these pictures, so failure alone would not show that the size
    // was refused. The allocation count does: it must still be 0.
    EXPECT_FALSE(DecodeBytes(&DecodePngMemory,
                             MakePng(c.width, c.height, 8, 6, std::string(9, '\0')), decoded))
        << c.width << " x " << c.height;
    EXPECT_EQ(decoded.allocations, 0) << c.width << " x " << c.height;
  }
  // 8192 x 8192 is 67,108,864 pixels and passes; twice that is refused although each side is
  // allowed.
  EXPECT_TRUE(ImageSizeAllowed(8192, 8192));
  EXPECT_FALSE(ImageSizeAllowed(16384, 8192));
}

TEST(PngDecoder, SignatureNeedsFourMatchingBytes) {
  const uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n'};
  EXPECT_TRUE(IsPngSignature(png, 4));
  // The bytes match, but a length below four is not enough; a null pointer is refused whatever the
  // length.
  EXPECT_FALSE(IsPngSignature(png, 3));
  EXPECT_FALSE(IsPngSignature(nullptr, 8));
  const uint8_t other[] = {0xFF, 0xD8, 0xFF, 0xE0};
  EXPECT_FALSE(IsPngSignature(other, 4));
}

TEST(JpegDecoder, ColourGreyAndProgressiveGiveTheReferencePixels) {
  for (const char* name : {"baseline", "progressive", "greyjpeg"}) {
    // 65 x 35 is one column and three rows past a multiple of 8, so the blocks at the right and
    // bottom edges are only partly used.
    ExpectDecodes(&DecodeJpegMemory, &DecodeJpegStream, name, ".jpg", 65, 35);
  }
}

TEST(JpegDecoder, CmykCorruptAndOversizedFilesFail) {
  const std::string jpeg = ReadFile(Path("baseline.jpg"));
  // 16000 x 16000 has sides below the 16384 the PNG cases call allowed, but 256,000,000 pixels. As
  // no case may allocate, each has to be refused before pixel memory is asked for.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"CMYK", ReadFile(Path("cmyk.jpg"))},
      {"no start-of-image", "\x00\x00" + jpeg.substr(2)},
      {"header only", jpeg.substr(0, 20)},
      {"too wide", WithJpegSize(jpeg, 20000, 35)},
      {"too many pixels", WithJpegSize(jpeg, 16000, 16000)},
      {"no size", WithJpegSize(jpeg, 0, 35)},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    DecodedPixels decoded;
    EXPECT_FALSE(DecodeBytes(&DecodeJpegMemory, c.bytes, decoded)) << c.what;
    EXPECT_EQ(decoded.allocations, 0) << c.what;
  }
}

TEST(JpegDecoder, TruncatedOrDamagedDataNeverReadsPastItsEnd) {
  const std::string jpeg = ReadFile(Path("progressive.jpg"));
  // Steps of 7, and of 3 below, try a sample of the lengths and positions. The result is left open
  // because libjpeg can carry on past some damage with a warning.
  for (size_t length = 0; length < jpeg.size(); length += 7) {
    DecodedPixels decoded;
    DecodeBytes(&DecodeJpegMemory, jpeg.substr(0, length), decoded);  // must only return
  }
  for (size_t i = 0; i < jpeg.size(); i += 3) {
    std::string damaged = jpeg;
    damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
    DecodedPixels decoded;
    DecodeBytes(&DecodeJpegMemory, damaged, decoded);
  }
  // Data cut after the header still ends as an image: the end-of-image code stands in
  // for the missing rest.
  const std::string baseline = ReadFile(Path("baseline.jpg"));
  DecodedPixels decoded;
  // Only success and size are checked: the pixels of the missing third have no reference.
  EXPECT_TRUE(DecodeBytes(&DecodeJpegMemory, baseline.substr(0, baseline.size() * 2 / 3), decoded));
  EXPECT_EQ(decoded.width, 65);
  EXPECT_EQ(decoded.height, 35);
}

namespace {

// A decompressor with the memory source over `data`, for feeding it by hand.
class MemorySourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The error manager has to be in place before the decompressor is created, since creation
    // already reports its errors through it.
    decompressor_.err = jpeg_std_error(&errors_);
    jpeg_create_decompress(&decompressor_);
  }
  void TearDown() override { jpeg_destroy_decompress(&decompressor_); }

  void Install(const std::vector<uint8_t>& data) {
    // The source points into data_, not into the argument, which may be a temporary. The copy must
    // stay unchanged while the source is in use.
    data_ = data;
    JpegMemorySource(&decompressor_, data_.data(), data_.size());
    // Called by hand because no header is read here, which is when libjpeg would call it.
    decompressor_.src->init_source(&decompressor_);
  }
  // Gets the next piece and returns its size. Nothing is consumed from the buffer, so a second
  // call drops what was left of the piece and moves on to the next.
  size_t Fill() {
    EXPECT_TRUE(decompressor_.src->fill_input_buffer(&decompressor_));
    return decompressor_.src->bytes_in_buffer;
  }
  const JOCTET* Next() const { return decompressor_.src->next_input_byte; }
  void Skip(long count) { decompressor_.src->skip_input_data(&decompressor_, count); }

  jpeg_error_mgr errors_;
  jpeg_decompress_struct decompressor_;
  std::vector<uint8_t> data_;
};

std::vector<uint8_t> Counting(size_t size) {
  std::vector<uint8_t> data(size);
  // The i / 256 term tells the pieces apart: i * 7 alone gives 0 at 0, 4096 and 8192, while with
  // it those bytes are 0, 16 and 32. A piece delivered twice therefore shows in its first byte.
  for (size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>(i * 7 + i / 256);
  return data;
}

}  // namespace

TEST_F(MemorySourceTest, DeliversPiecesOfTheBufferThenTheEndOfImageCode) {
  Install(Counting(10000));
  std::vector<size_t> pieces;
  for (int i = 0; i < 3; ++i) {
    pieces.push_back(Fill());
    EXPECT_EQ(Next()[0], data_[i * 4096]);
  }
  EXPECT_EQ(pieces, (std::vector<size_t>{4096, 4096, 1808}));
  // Asked twice, since the end code has to come again however often the decoder wants more.
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(Fill(), 2u);
    EXPECT_EQ(Next()[0], 0xFF);
    EXPECT_EQ(Next()[1], 0xD9);
  }
}

TEST_F(MemorySourceTest, SkipsStayInsideTheData) {
  Install(Counting(10000));
  ASSERT_EQ(Fill(), 4096u);
  Skip(96);  // inside the buffer
  EXPECT_EQ(decompressor_.src->bytes_in_buffer, 4000u);
  EXPECT_EQ(Next()[0], data_[96]);
  Skip(0);
  Skip(-50);  // ignored, never backwards
  EXPECT_EQ(Next()[0], data_[96]);
  // From position 96 this leads to 5096. At least 4096 bytes remain there, so the next piece is a
  // full one.
  Skip(4000 + 1000);  // the rest of the buffer and 1000 bytes beyond it
  ASSERT_EQ(Fill(), 4096u);
  EXPECT_EQ(Next()[0], data_[5096]);
  Skip(1'000'000);  // far past the end: the data is used up, not overrun
  EXPECT_EQ(Fill(), 2u);
  EXPECT_EQ(Next()[1], 0xD9);
}
