// Scripted DDE servers for tests: top-level windows that answer the "PROGMAN"
// conversation as told and keep what they were sent.
//
//   Session s;
//   DdeScripts servers;
//   const DdeServerLog& progman = servers.add(DdeAnswer::Positive);
//   ... the client's conversation ...
//   s.pumpUntilIdle();   // progman.commands, progman.blockSizes, progman.terminates
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "plat/user.h"

namespace plat::testing {

enum class DdeAnswer {
  Positive,        // acknowledges the INITIATE and every EXECUTE
  Negative,        // acknowledges the INITIATE, refuses every EXECUTE
  Silent,          // never answers the INITIATE
  EarlyTerminate,  // acknowledges the INITIATE, answers the first EXECUTE with TERMINATE
};

struct DdeServerLog {
  HWND window;
  DdeAnswer answer = DdeAnswer::Positive;
  int initiates = 0;                 // INITIATEs received
  std::vector<std::string> commands; // each EXECUTE's text up to its NUL
  std::vector<DWORD> blockSizes;     // each EXECUTE's block size
  int terminates = 0;                // TERMINATEs received
  bool terminated = false;           // the server ended the conversation itself
};

class DdeScripts {
 public:
  DdeScripts();
  ~DdeScripts();
  DdeScripts(const DdeScripts&) = delete;
  DdeScripts& operator=(const DdeScripts&) = delete;

  // A new server window, answering after the ones made before it.
  const DdeServerLog& add(DdeAnswer answer);

 private:
  static LRESULT ServerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  std::deque<DdeServerLog> servers_;
};

}  // namespace plat::testing
