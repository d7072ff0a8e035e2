/*
 * Logs each message box and finds its answer: a scripted one first, then the window system's, else
 * IDOK. The answers and the log share one mutex.
 */
#include "os/user32/MessageBox.h"

#include <cstdio>
#include <deque>
#include <mutex>

#include "os/user32/WindowSystem.h"

namespace {

struct MessageBoxes {
  std::mutex mutex;
  std::deque<int32_t> answers;
  std::vector<MessageBoxRecord> log;
};

MessageBoxes& TheMessageBoxes() {
  static MessageBoxes boxes;
  return boxes;
}

}  // namespace

int32_t MessageBoxA(HWND, const char* text, const char* caption, uint32_t type) {
  // Null texts become empty ones, since std::string cannot be built from a null pointer.
  MessageBoxRecord record{text != nullptr ? text : "", caption != nullptr ? caption : "", type};
  std::fprintf(stderr, "message box \"%s\": %s\n", record.caption.c_str(), record.text.c_str());
  {
    MessageBoxes& boxes = TheMessageBoxes();
    std::lock_guard<std::mutex> lock(boxes.mutex);
    boxes.log.push_back(record);
    if (!boxes.answers.empty()) {
      int32_t answer = boxes.answers.front();
      boxes.answers.pop_front();
      // A scripted answer wins even on the window system's thread, so no box is shown.
      return answer;
    }
  }
  int32_t answer = IDOK;
  // The mutex is already released, so other threads can log and answer their boxes while this one
  // is on screen. The lambda writes to a local variable, hence the restriction to the window
  // system's own thread.
  if (OnWindowSystemThread()) {
    CallOnWindowSystemThread([&](WindowSystemBackend& backend) {
      answer = backend.ShowMessageBox(record.text, record.caption, type);
    });
  }
  return answer;
}

void ScriptMessageBoxAnswers(std::vector<int32_t> answers) {
  MessageBoxes& boxes = TheMessageBoxes();
  std::lock_guard<std::mutex> lock(boxes.mutex);
  boxes.answers.insert(boxes.answers.end(), answers.begin(), answers.end());
}

std::vector<MessageBoxRecord> MessageBoxLog() {
  MessageBoxes& boxes = TheMessageBoxes();
  std::lock_guard<std::mutex> lock(boxes.mutex);
  return boxes.log;
}

void ResetMessageBoxes() {
  MessageBoxes& boxes = TheMessageBoxes();
  std::lock_guard<std::mutex> lock(boxes.mutex);
  boxes.answers.clear();
  boxes.log.clear();
}
