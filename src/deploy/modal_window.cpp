#include "deploy/modal_window.h"

#include "kit/test_hooks.h"

std::shared_ptr<kit::Window> ModalWindow::Create() {
  if (window_ && window_->Alive()) {
    kit::TraceLine(std::string("AlreadyOpen ") + desc_().caption);
    return nullptr;
  }
  window_ = kit::Window::Create(desc_());
  if (!window_) return nullptr;
  bind_(*window_);
  created_();
  return window_;
}

void ModalWindow::ShowModal() {
  std::shared_ptr<kit::Window> w = Create();
  if (!w) return;
  w->RunModal();
  // Handlers that were running when the window closed have returned by now.
  window_.reset();
}
