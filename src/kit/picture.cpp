/*
 * Holds the picture's source, an artwork name or encoded bytes, under the mutex and bumps a
 * generation on each change. Sync on the UI thread notices a new generation, copies the source and
 * leaves decoding to the first Paint. Pictures with several frames then advance on a one-shot
 * timer, re-armed with each frame's own delay. A new source resets the frame and stops the timer.
 */
#include "kit/picture.h"

#include "kit/artwork.h"

namespace kit {
namespace {
constexpr UINT_PTR kFrameTimer = 1;
}

Picture::Picture(Window& owner, const ControlDesc& desc) : Control(owner, desc) {
  // A picture from the description shows from the start, named after its artwork.
  if (!Skin().empty()) {
    artName_ = Skin();
    if (text_.empty()) text_ = Skin();
  }
}

Picture::~Picture() = default;

void Picture::SetPicture(std::string_view artworkName) {
  {
    std::lock_guard<std::mutex> lock(mu_);
    artName_.assign(artworkName);
    bytes_.clear();
    text_.assign(artworkName);
    // Bumped even when the name is unchanged, so Sync reloads every time.
    ++generation_;
  }
  Changed();
}

void Picture::SetPictureBytes(std::string bytes, std::string_view label) {
  {
    std::lock_guard<std::mutex> lock(mu_);
    artName_.clear();
    bytes_ = std::move(bytes);
    text_.assign(label);
    ++generation_;
  }
  Changed();
}

void Picture::Clear() { SetPictureBytes(std::string(), ""); }

void Picture::Sync() {
  std::string art, bytes;
  unsigned gen;
  {
    std::lock_guard<std::mutex> lock(mu_);
    gen = generation_;
    // The source is copied only when it changed.
    if (gen != shownGeneration_) {
      art = artName_;
      bytes = bytes_;
    }
  }
  if (gen != shownGeneration_) {
    // Decoded when first painted: pictures of pages never shown cost nothing.
    shownGeneration_ = gen;
    pendingArt_ = art;
    pendingBytes_ = std::move(bytes);
    decodePending_ = true;
    anim_.reset();
    frame_ = 0;
    if (Hwnd()) KillTimer(Hwnd(), kFrameTimer);
  }
  Control::Sync();
}

void Picture::DecodeIfPending() {
  if (!decodePending_) return;
  decodePending_ = false;
  if (!pendingArt_.empty())
    anim_ = Artwork(pendingArt_);
  else
    anim_ = pendingBytes_.empty() ? nullptr : DecodePicture(pendingBytes_);
  // The encoded bytes are freed once decoded; the animation holds the pixels.
  pendingBytes_.clear();
  pendingBytes_.shrink_to_fit();
  StartFrameTimer();
}

void Picture::StartFrameTimer() {
  if (Hwnd() && anim_ && anim_->frames.size() > 1) SetTimer(Hwnd(), kFrameTimer, anim_->delaysMs[frame_], nullptr);
}

bool Picture::OnMessage(UINT msg, WPARAM wp, LPARAM, LRESULT& result) {
  if (msg == WM_TIMER && wp == kFrameTimer) {
    KillTimer(Hwnd(), kFrameTimer);
    if (anim_ && anim_->frames.size() > 1) {
      // Wraps to frame 0 after the last.
      frame_ = (frame_ + 1) % anim_->frames.size();
      InvalidateRect(Hwnd(), nullptr, FALSE);
      StartFrameTimer();
    }
    result = 0;
    return true;
  }
  return false;
}

void Picture::Paint(HDC dc, const RECT& rc) {
  DecodeIfPending();
  if (!anim_ || anim_->frames.empty()) return;
  const Image& img = *anim_->frames[frame_ < anim_->frames.size() ? frame_ : 0];
  img.Draw(dc, 0, 0, rc.right, rc.bottom);
}

}  // namespace kit
