// The DOS directory services over Linux folders. A path is either an absolute Linux
// path ("/home/ada/glyphora") or a drive path ("C:\GYWIN", separators "\" or "/"),
// which the drive table maps onto a folder: C:\GYWIN on a drive C: of /home/ada is
// /home/ada/GYWIN.
#pragma once

#include <string>

namespace plat {

// True for a letter, a colon and then a separator or nothing.
bool IsDrivePath(const std::string& path);
// The folder a drive letter stands for, "" when none. SetDriveFolder's choice first,
// then the key of the letter in the [Drives] section of DRIVES.INI in the Windows
// directory; drive C: is the home folder unless set otherwise.
std::string DriveFolder(char letter);
// An empty folder removes the letter (the profile and the default then apply again).
void SetDriveFolder(char letter, const std::string& folder);
// The Linux form of a path: an absolute Linux path as it is, a drive path through the
// drive table; "" for a drive without a folder or a path of neither form.
std::string LinuxPath(const std::string& path);

// The current directory, as a Linux path ("" when it cannot be read).
std::string DosGetCurrentDirectory();
// Changes the current directory; false when the path is not an existing folder.
bool DosChangeDirectory(const std::string& path);
// Makes one folder; its parent must exist. False when it cannot be made.
bool DosMakeDirectory(const std::string& path);

}  // namespace plat
