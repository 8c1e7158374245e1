// A picture box: artwork by name, or picture bytes (PNG, JPEG, GIF animated, BMP), or a bitmap.
// Its window text is the name of the picture shown (e.g. "pending", "loading", "ok", "error").
#pragma once
#include <memory>

#include "kit/control.h"
#include "kit/image.h"

namespace kit {

class Picture : public Control {
 public:
  Picture(Window& owner, const ControlDesc& desc);
  ~Picture() override;
  // Shows the program's artwork of that name; the window text becomes the name.
  void SetPicture(std::string_view artworkName);
  // Shows a picture given as bytes; `label` becomes the window text.
  void SetPictureBytes(std::string bytes, std::string_view label);
  // Removes the picture; the window text becomes empty.
  void Clear();
  // The name of the picture shown (the window text).
  std::string PictureName() const { return Text(); }

 protected:
  void Paint(HDC dc, const RECT& rc) override;
  bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  void Sync() override;

 private:
  void StartFrameTimer();
  void DecodeIfPending();
  // Model (under mu_): where the picture comes from, bumped on every change.
  std::string artName_, bytes_;
  unsigned generation_ = 1;
  // UI thread.
  unsigned shownGeneration_ = 0;
  bool decodePending_ = false;
  std::string pendingArt_, pendingBytes_;
  std::shared_ptr<const Animation> anim_;
  size_t frame_ = 0;
};

}  // namespace kit
