// Decoding of the picture formats the kit shows, from the program's own artwork and from
// pictures made here.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "kit/image.h"
#include "kit/image_group.h"
#include "support/test_paths.h"

namespace {

// Reads a file from the artwork folder under the source tree as raw bytes. The path is joined with
// backslashes, so it only resolves on Windows.
std::string Art(const std::string& name) {
  return testing_paths::ReadFileBytes(testing_paths::SourceDir() + "\\resources\\art\\" + name);
}

// Pixels are stored row after row, so (x, y) sits at index y * width + x. As the tests below read
// them, alpha is in bits 24-31, red in bits 16-23 and blue in bits 0-7.
uint32_t Pixel(const kit::Image& img, int x, int y) { return img.Pixels()[y * img.Width() + x]; }

// A w x h JPEG of one colour, made with libjpeg.
std::string MakeJpeg(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
  jpeg_compress_struct c = {};
  jpeg_error_mgr err = {};
  // The error manager has to be installed before jpeg_create_compress, which reports failures
  // through it.
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // libjpeg allocates and grows the output buffer itself and fills out and size at
  // jpeg_finish_compress. The bytes are copied into a string before the buffer is freed.
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = w;
  c.image_height = h;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  // jpeg_set_defaults reads in_color_space and input_components, so both must be set before this
  // call.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 95, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<unsigned char> row(w * 3);
  for (int x = 0; x < w; ++x) row[x * 3] = r, row[x * 3 + 1] = g, row[x * 3 + 2] = b;
  // The same one-colour row is written for every scanline until next_scanline reaches the height.
  while (c.next_scanline < c.image_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  std::string bytes(reinterpret_cast<char*>(out), size);
  jpeg_destroy_compress(&c);
  free(out);
  return bytes;
}

TEST(PictureDecode, StatusIconsAreTransparentDiscsOfTheirColour) {
  struct Case {
    const char* file;
    int minBlue, maxRed;  // the disc's centre-left colour
  } cases[] = {{"ok.png", 200, 90}, {"error.png", 0, 255}, {"pending.png", 150, 200}};
  for (const Case& c : cases) {
    auto a = kit::DecodePicture(Art(c.file));
    ASSERT_TRUE(a) << c.file;
    ASSERT_EQ(a->frames.size(), 1u);
    const kit::Image& img = *a->frames[0];
    EXPECT_EQ(img.Width(), 24);
    EXPECT_EQ(img.Height(), 24);
    EXPECT_EQ(Pixel(img, 0, 0) >> 24, 0u) << c.file << ": the corner is transparent";
    uint32_t p = Pixel(img, 5, 12);
    EXPECT_EQ(p >> 24, 255u) << c.file;
    EXPECT_GE(int(p & 0xFF), c.minBlue) << c.file;
    EXPECT_LE(int((p >> 16) & 0xFF), c.maxRed) << c.file;
  }
  // Premultiplied: no colour channel exceeds alpha on the anti-aliased rim.
  auto ok = kit::DecodePicture(Art("ok.png"));
  for (int i = 0; i < 24 * 24; ++i) {
    uint32_t p = ok->frames[0]->Pixels()[i], a = p >> 24;
    ASSERT_LE(p & 0xFF, a);
    ASSERT_LE((p >> 16) & 0xFF, a);
  }
}

TEST(PictureDecode, LoadingIconIsAnEighteenFrameLoopThatTurns) {
  auto a = kit::DecodePicture(Art("loading.gif"));
  ASSERT_TRUE(a);
  ASSERT_EQ(a->frames.size(), 18u);
  EXPECT_EQ(a->Width(), 24);
  for (int d : a->delaysMs) EXPECT_GT(d, 0);
  // Consecutive frames differ (the gap moves).
  int differing = 0;
  // Each comparison adds 0 or 1, so this counts the pixels that differ between the first two
  // frames.
  for (int i = 0; i < 24 * 24; ++i) differing += a->frames[0]->Pixels()[i] != a->frames[1]->Pixels()[i];
  EXPECT_GT(differing, 5);
}

TEST(PictureDecode, JpegBmpAndDamagedBytes) {
  auto j = kit::DecodePicture(MakeJpeg(16, 8, 220, 30, 40));
  ASSERT_TRUE(j);
  EXPECT_EQ(j->Width(), 16);
  EXPECT_EQ(j->Height(), 8);
  uint32_t p = Pixel(*j->frames[0], 8, 4);
  EXPECT_NEAR(int((p >> 16) & 0xFF), 220, 12);
  EXPECT_NEAR(int(p & 0xFF), 40, 12);

  // A 2 x 1 24-bit BMP: blue then red.
  std::string bmp = "BM";
  // Integers are appended low byte first, which is how BMP stores them.
  auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) bmp += char(v >> (8 * i)); };
  auto put16 = [&](uint16_t v) { bmp += char(v); bmp += char(v >> 8); };
  // File header: the total size, the two reserved fields as one zero, then the pixel offset after
  // the 14-byte file header and 40-byte info header. The size ends with 8 because two 3-byte
  // pixels take 6 bytes, padded to 8 since BMP rows are 4-byte aligned.
  put32(14 + 40 + 8); put32(0); put32(14 + 40);
  // Info header: its own size 40, width 2, height 1, one plane, 24 bits per pixel, no compression,
  // an 8-byte image, then resolution and palette fields all zero.
  put32(40); put32(2); put32(1); put16(1); put16(24); put32(0); put32(8); put32(0); put32(0); put32(0); put32(0);
  bmp += std::string("\xFF\x00\x00\x00\x00\xFF\x00\x00", 8);
  auto b = kit::DecodePicture(bmp);
  ASSERT_TRUE(b);
  // 0xFF0000FF reads as opaque alpha with full blue and no red.
  EXPECT_EQ(Pixel(*b->frames[0], 0, 0), 0xFF0000FFu);
  EXPECT_EQ(Pixel(*b->frames[0], 1, 0), 0xFFFF0000u);

  std::string png = Art("ok.png");
  // Each entry must be rejected: empty input, plain text, a PNG cut in half, a four-byte stub, and
  // a GIF signature with one byte after it.
  const std::string damaged[] = {"", "hello", png.substr(0, png.size() / 2), std::string("\xFF\xD8\xFF\x00", 4),
                                 "GIF89a\x01"};
  for (const std::string& d : damaged) EXPECT_FALSE(kit::DecodePicture(d)) << d.size() << " bytes";
}

TEST(ImageGroupTest, CutsAStripIntoPicturesOfTheGroupSize) {
  kit::ImageGroup g;
  g.Create(56, 53);
  EXPECT_EQ(g.LoadFromBytes(Art("row_icon.png")), 1);
  ASSERT_EQ(g.Count(), 1);
  BITMAP bm = {};
  // Bitmap indices start at 1. Index 0 and index Count() + 1 both give null.
  ASSERT_TRUE(GetObjectA(g.Bitmap(1), sizeof bm, &bm));
  EXPECT_EQ(bm.bmWidth, 56);
  EXPECT_EQ(bm.bmHeight, 53);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  EXPECT_EQ(g.Bitmap(0), nullptr);
  EXPECT_EQ(g.Bitmap(2), nullptr);
  // A strip three pictures wide of another height is cut and scaled.
  kit::ImageGroup three;
  three.Create(10, 10);
  // A 30 x 20 strip in a 10 x 10 group gives 30 / 10 = 3 pictures. Each one is cut 10 wide and
  // scaled from height 20 to 10.
  EXPECT_EQ(three.LoadFromBytes(MakeJpeg(30, 20, 0, 0, 255)), 3);
  // A failed load returns 0 and adds nothing, so Count stays 3.
  EXPECT_EQ(three.LoadFromBytes("nonsense"), 0);
  EXPECT_EQ(three.Count(), 3);
}

}  // namespace
