// JPEG through libjpeg; errors return to us instead of ending the process.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "kit/image.h"

namespace kit {
namespace {
struct ErrorJump {
  jpeg_error_mgr mgr;
  jmp_buf jump;
};

// libjpeg's fatal-error hook jumps back to the setjmp in DecodeJpeg instead of returning; the cast
// works because mgr is the struct's first member.
void OnJpegError(j_common_ptr cinfo) { longjmp(reinterpret_cast<ErrorJump*>(cinfo->err)->jump, 1); }
void Silent(j_common_ptr) {}
}  // namespace

std::shared_ptr<Image> DecodeJpeg(std::string_view bytes) {
  jpeg_decompress_struct cinfo = {};
  ErrorJump err = {};
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnJpegError;
  // Warnings and trace messages are not printed.
  err.mgr.output_message = Silent;
  std::shared_ptr<Image> out;
  std::vector<unsigned char> row;
  // setjmp returns nonzero when OnJpegError jumps back from any libjpeg call below; the decoder is
  // destroyed and null returned.
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return nullptr;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  // Asking for RGB makes output_components 3, grayscale sources included, which the copy loop's
  // stride of 3 relies on.
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  // Output sizes are known only after start_decompress.
  if (cinfo.output_width == 0 || cinfo.output_width > 8192 || cinfo.output_height > 8192) {
    jpeg_destroy_decompress(&cinfo);
    return nullptr;
  }
  out = std::make_shared<Image>(int(cinfo.output_width), int(cinfo.output_height));
  row.resize(size_t(cinfo.output_width) * cinfo.output_components);
  while (cinfo.output_scanline < cinfo.output_height) {
    unsigned y = cinfo.output_scanline;
    JSAMPROW rows[1] = {row.data()};
    jpeg_read_scanlines(&cinfo, rows, 1);
    uint32_t* dst = out->Pixels() + size_t(y) * cinfo.output_width;
    for (unsigned x = 0; x < cinfo.output_width; ++x) {
      const unsigned char* s = &row[size_t(x) * 3];
      dst[x] = 0xFF000000u | (uint32_t(s[0]) << 16) | (uint32_t(s[1]) << 8) | s[2];
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return out;
}

}  // namespace kit
