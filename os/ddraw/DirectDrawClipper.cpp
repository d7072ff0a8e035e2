/*
 * Counts the references to a clipper, which deletes itself at zero, and changes its window only
 * when no failure is scripted.
 */
#include "os/ddraw/DirectDrawClipper.h"

#include "os/ddraw/DirectDrawScript.h"

uint32_t IDirectDrawClipper::AddRef() { return ++count_; }

uint32_t IDirectDrawClipper::Release() {
  uint32_t left = --count_;
  if (left == 0) delete this;
  return left;
}

HRESULT IDirectDrawClipper::SetHWnd(HWND window) {
  HRESULT result = TakeScriptedDirectDrawResult("SetHWnd");
  if (FAILED(result)) return result;
  window_ = window;
  return DD_OK;
}
