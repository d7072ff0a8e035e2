#pragma once
// The scripted mode of the DirectDraw stand-in: a test names a call and the result codes
// its next invocations return, so every retry chain of the display can be walked without
// a display. A scripted failure changes nothing (no surface is made, no mode is set).

#include <string>
#include <vector>

#include "os/ddraw/DirectDrawTypes.h"

// The next invocations of `call` (e.g. "CreateSurface", "SetCooperativeLevel", "Blt")
// return the codes in order, one each; after them the call works again.
void ScriptDirectDrawResults(const std::string& call, std::vector<HRESULT> results);
// Forgets every scripted result, the log of calls and the log of caps.
void ResetDirectDrawScript();
// For the stand-in itself: the scripted result of this invocation of `call`, or DD_OK
// when none is scripted. Every invocation is logged.
HRESULT TakeScriptedDirectDrawResult(const std::string& call);
// The same for the calls that run per pixel (Lock, Unlock): costs one atomic read while
// nothing is scripted, and the invocation is not logged.
HRESULT TakeScriptedHotDirectDrawResult(const std::string& call);
// Every call the stand-in was asked to make since the last reset, in order (apart from
// the per-pixel calls).
std::vector<std::string> DirectDrawCallLog();

// CreateSurface logs the caps of every request here (scripted failures included), so
// tests can follow a retry chain's requests.
void LogDirectDrawSurfaceCaps(uint32_t caps);
std::vector<uint32_t> DirectDrawSurfaceCapsLog();
