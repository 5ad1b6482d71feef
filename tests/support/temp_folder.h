// A private folder for one test, removed afterwards, and environment overrides.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace testing_support {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Sets an environment variable for the lifetime of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> previous_;
};

// Runs body in a child process whose files may not grow beyond limit bytes (writes past
// it fail instead of ending the process); true when the child ran and body returned true.
bool UnderFileSizeLimit(long limit, const std::function<bool()>& body);
// The same under any resource limit of setrlimit (RLIMIT_NOFILE: no file can be opened
// beyond the limit).
bool UnderResourceLimit(int resource, long limit, const std::function<bool()>& body);

// The whole content of a file, or "<missing>" when it cannot be read.
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

}  // namespace testing_support
