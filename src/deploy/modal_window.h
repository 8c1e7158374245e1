// One of the deployment's modal windows: built from its description with its handlers bound
// and its created handler run, and reachable by those handlers while it exists. At most one
// window of each kind is open at a time.
#pragma once
#include <memory>

#include "kit/window.h"

class ModalWindow {
 public:
  using Bind = void (*)(kit::Window& ui);
  using Created = void (*)();
  ModalWindow(const kit::WindowDesc& (*desc)(), Bind bind, Created created)
      : desc_(desc), bind_(bind), created_(created) {}

  // Builds the window, hidden; null when it cannot be made or one is already open.
  std::shared_ptr<kit::Window> Create();
  // Builds it and shows it modally; returns when it has closed.
  void ShowModal();
  // The window, for its handlers (only while Create's window exists or ShowModal runs).
  kit::Window& Ui() const { return *window_; }

 private:
  const kit::WindowDesc& (*desc_)();
  Bind bind_;
  Created created_;
  std::shared_ptr<kit::Window> window_;
};
