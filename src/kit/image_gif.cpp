// GIF through giflib: every frame composed onto the canvas, honouring disposal and
// transparency, so each frame of the result is a whole picture.
#include <gif_lib.h>

#include <cstring>

#include "kit/image.h"

namespace kit {
namespace {
struct Reader {
  std::string_view bytes;
  size_t pos = 0;
};

// giflib's input callback copies at most n bytes from the current position and advances it; a
// short count tells giflib the data ran out, and a negative n copies nothing.
int ReadFromMemory(GifFileType* gif, GifByteType* buf, int n) {
  auto* r = static_cast<Reader*>(gif->UserData);
  size_t left = r->bytes.size() - r->pos;
  size_t take = n < 0 ? 0 : (size_t(n) < left ? size_t(n) : left);
  std::memcpy(buf, r->bytes.data() + r->pos, take);
  r->pos += take;
  return static_cast<int>(take);
}
}  // namespace

std::shared_ptr<Animation> DecodeGif(std::string_view bytes) {
  Reader reader{bytes};
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, ReadFromMemory, &error);
  if (!gif) return nullptr;
  // The 4096-pixel limit also bounds the canvas allocated below.
  if (DGifSlurp(gif) != GIF_OK || gif->SWidth <= 0 || gif->SHeight <= 0 || gif->SWidth > 4096 ||
      gif->SHeight > 4096 || gif->ImageCount < 1) {
    DGifCloseFile(gif, &error);
    return nullptr;
  }
  const int w = gif->SWidth, h = gif->SHeight;
  std::vector<uint32_t> canvas(size_t(w) * h, 0), saved;
  auto anim = std::make_shared<Animation>();
  for (int i = 0; i < gif->ImageCount; ++i) {
    SavedImage& frame = gif->SavedImages[i];
    GraphicsControlBlock gcb = {};
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, i, &gcb);
    ColorMapObject* map = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
    // The snapshot is taken before this frame is drawn, so DISPOSE_PREVIOUS can roll the canvas
    // back after the frame is emitted.
    if (gcb.DisposalMode == DISPOSE_PREVIOUS) saved = canvas;
    const GifImageDesc& d = frame.ImageDesc;
    // A frame with neither a local nor a global colour map draws nothing but still yields a frame;
    // pixels off the canvas are clipped one by one.
    for (int y = 0; map && y < d.Height; ++y) {
      int cy = d.Top + y;
      if (cy < 0 || cy >= h) continue;
      for (int x = 0; x < d.Width; ++x) {
        int cx = d.Left + x;
        if (cx < 0 || cx >= w) continue;
        int idx = frame.RasterBits[size_t(y) * d.Width + x];
        // Transparent or out-of-range indices leave the earlier frames' pixel showing through.
        if (idx == gcb.TransparentColor || idx >= map->ColorCount) continue;
        const GifColorType& c = map->Colors[idx];
        canvas[size_t(cy) * w + cx] = 0xFF000000u | (uint32_t(c.Red) << 16) | (uint32_t(c.Green) << 8) | c.Blue;
      }
    }
    auto img = std::make_shared<Image>(w, h);
    std::memcpy(img->Pixels(), canvas.data(), canvas.size() * 4);
    img->UpdateOpacity();
    anim->frames.push_back(img);
    // GIF delays count hundredths of a second, so 5 becomes 50 ms; a zero delay becomes 100 ms.
    anim->delaysMs.push_back(gcb.DelayTime > 0 ? gcb.DelayTime * 10 : 100);
    // Disposal runs after the frame is copied out, so it only affects the next frame; background
    // clears the frame's rectangle to transparent.
    if (gcb.DisposalMode == DISPOSE_BACKGROUND) {
      for (int y = 0; y < d.Height; ++y)
        for (int x = 0; x < d.Width; ++x) {
          int cx = d.Left + x, cy = d.Top + y;
          if (cx >= 0 && cx < w && cy >= 0 && cy < h) canvas[size_t(cy) * w + cx] = 0;
        }
    } else if (gcb.DisposalMode == DISPOSE_PREVIOUS) {
      canvas = saved;
    }
  }
  DGifCloseFile(gif, &error);
  if (anim->frames.size() == 1) anim->delaysMs[0] = 0;
  return anim;
}

}  // namespace kit
