#include "core/storage/LogFile.h"

#include <string>

#include "core/properties/GlobalVariables.h"
#include "os/kernel32/Mutex.h"

LogFile& LogFile::Instance() {
  static LogFile instance;
  return instance;
}

LogFile::LogFile() {
  std::string name = GlobalVariables::GetGameName() + "_LOGGING_MUTEXNAME";
  mutex_ = CreateMutexA(name.c_str());
}

LogFile::~LogFile() {
  if (stream_.is_open()) stream_.close();
  if (mutex_ != nullptr) CloseHandle(mutex_);
}
