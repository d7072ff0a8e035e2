#include "portal/PortalServices.h"

#include "os/winmm/Timer.h"

namespace {

// One reference time for the whole process, taken by the first IntervalElapsed.
bool g_referenceTaken = false;
uint32_t g_referenceTime = 0;

}  // namespace

PortalServices* PortalServices::instance_ = nullptr;

PortalServices* PortalServices::Create(const PortalParameters& parameters,
                                       HostNotification notify) {
  Destroy();
  instance_ = new PortalServices(parameters, std::move(notify));
  return instance_;
}

void PortalServices::Destroy() {
  PortalServices* old = instance_;
  instance_ = nullptr;
  delete old;
}

PortalServices::PortalServices(const PortalParameters& parameters, HostNotification notify)
    : valueText_(parameters.valueText), notify_(notify) {
  session_ = std::make_unique<PortalSession>(parameters, std::move(notify));
}

bool PortalServices::IntervalElapsed() {
  const uint32_t now = timeGetTime();
  if (!g_referenceTaken) {
    g_referenceTaken = true;
    g_referenceTime = now;
  }
  if (intervalSeconds_ <= 0 || !intervalEnabled_) return false;
  // In 64 bits: a long interval must not wrap into a short one.
  if (uint64_t{now - g_referenceTime} <= uint64_t(intervalSeconds_) * 1000) return false;
  g_referenceTime = now;
  return true;
}

void PortalServices::SendHostNotification(const std::string& name) {
  if (notify_) notify_(name, valueText_);
}

void PortalServices::ResetIntervalReferenceForTesting() {
  g_referenceTaken = false;
  g_referenceTime = 0;
}
