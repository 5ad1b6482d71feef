// CUPS destinations through libcups: their names, their capabilities, and jobs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "plat/print.h"

namespace plat::print {

struct CupsConnection;  // a destination, its connection and its capabilities

// What a destination reports: its media, margins and resolution, and what it takes.
struct CupsCapabilities {
  int dpi = 300;
  double widthMm = 215.9, lengthMm = 279.4;
  double leftMm = 0, topMm = 0, rightMm = 0, bottomMm = 0;
  std::string makeAndModel;  // what the destination says it is
  bool takesPostScript = false;
  bool takesPdf = false;
  bool takesRaw = false;  // a CUPS queue passing jobs on unchanged
};

// The names of the print service's destinations ("name" or "name/instance").
std::vector<std::string> CupsDestinationNames();

// The print service's default destination; empty when there is none.
std::string DefaultCupsDestination();

// Connects to a destination by name or ipp:// or ipps:// address; null when it cannot
// be reached.
std::shared_ptr<CupsConnection> ConnectCups(const std::string& target, CupsCapabilities* capabilities);

// Makes the job; false when the destination refuses it.
bool CreateCupsJob(CupsConnection& connection, const std::string& title);
// Sends the job's one document (a MIME type such as application/pdf) and closes the job.
bool SendCupsDocument(CupsConnection& connection, const std::string& path, const char* format);
// Sends PostScript: raw where the queue takes raw jobs, else as application/postscript.
bool SendCupsPostScript(CupsConnection& connection, const std::string& path);
// Cancels the job made, if any.
void CancelCupsJob(CupsConnection& connection);

}  // namespace plat::print
