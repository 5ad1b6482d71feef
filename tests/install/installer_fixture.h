// A private world for one installer run: its own runtime, data and settings folders,
// drive C: on a folder of its own, a distribution folder, and a Session that plays the
// user on the SETTINGS dialog.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "install/installer.h"
#include "support/temp_folder.h"
#include "testing/session.h"

namespace install_tests {

struct DistributionFile {
  std::string name;
  std::string bytes;
  bool compressed = false;  // stored as mscompress makes it
};

class InstallerTest : public ::testing::Test {
 protected:
  InstallerTest();
  ~InstallerTest() override;

  // With blanks, as a folder chosen by a user may have.
  std::string distribution() const { return root_.path() + "/dist folder/"; }
  std::string path(const std::string& name) const { return root_.file(name); }
  std::string driveC() const { return root_.file("c"); }

  // Writes the files and the file list (its first line is the given one).
  void writeDistribution(const std::string& fileList, const std::vector<DistributionFile>& files);
  // Runs the installer: the script types dir into 102, runs adjust, then presses Ok.
  // Message boxes take the answers given, in order, each a moment after it opens (once
  // the messages already queued have had their turn), as a person would.
  int runInstall(const std::string& dir, const std::vector<int>& answers = {},
                 const std::function<void(plat::HWND)>& adjust = {});
  // The same, pressing Exit after Ok, for a dialog that stays open.
  int runInstallThenExit(const std::string& dir, const std::vector<int>& answers = {});
  std::vector<std::string> texts() const;
  // Clears "View ReadMe File?" and "Install Program Manager Icon?" (an adjust step).
  static void ClearReadmeAndIcon(plat::HWND dialog);
  // A new Session (the same object for `session`), for a table of runs in one test.
  void freshSession();

 private:
  int runScripted(const std::string& dir, const std::vector<int>& answers,
                  const std::function<void(plat::HWND)>& adjust, bool thenExit);

 protected:

  testing_support::TempFolder root_;
  testing_support::ScopedEnv runtime_;
  testing_support::ScopedEnv data_;
  testing_support::ScopedEnv config_;
  std::optional<plat::testing::Session> sessionStore_{std::in_place};
  plat::testing::Session& session = *sessionStore_;
};

}  // namespace install_tests
