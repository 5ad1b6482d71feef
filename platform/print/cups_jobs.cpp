#include "print/cups_jobs.h"

#include <cups/cups.h>

#include <cstdio>
#include <cstring>

#include "base/shared_library.h"

namespace plat::print {

namespace {

// libcups, opened when printing first asks the print service, so that programs that
// never print do not load it and its libraries at start. Without it every call answers
// as a print service with no destinations does.
#define GLYPHORA_CUPS_CALLS(CALL)                                                                          \
  CALL(cupsCancelDestJob) CALL(cupsCheckDestSupported) CALL(cupsConnectDest) CALL(cupsCopyDestInfo)      \
  CALL(cupsCreateDestJob) CALL(cupsFindDestDefault) CALL(cupsFinishDestDocument) CALL(cupsFreeDestInfo)  \
  CALL(cupsFreeDests) CALL(cupsGetDestMediaDefault) CALL(cupsGetDestWithURI) CALL(cupsGetDests2)         \
  CALL(cupsGetNamedDest) CALL(cupsGetOption) CALL(cupsStartDestDocument) CALL(cupsWriteRequestData)      \
  CALL(httpClose) CALL(ippGetResolution) CALL(ippGetValueTag)

constexpr const char* kCupsLibrary = "libcups.so.2";

struct CupsCalls {
#define GLYPHORA_CUPS_MEMBER(name) decltype(&::name) name = nullptr;
  GLYPHORA_CUPS_CALLS(GLYPHORA_CUPS_MEMBER)
#undef GLYPHORA_CUPS_MEMBER
  bool loaded = false;
};

CupsCalls LoadCups() {
  CupsCalls calls;
  void* library = dlopen(kCupsLibrary, RTLD_NOW | RTLD_LOCAL);
  bool bound = library != nullptr;
#define GLYPHORA_CUPS_BIND(name) bound = bound && BindSymbol(library, #name, calls.name);
  GLYPHORA_CUPS_CALLS(GLYPHORA_CUPS_BIND)
#undef GLYPHORA_CUPS_BIND
  if (!bound) {
    const char* why = dlerror();
    std::fprintf(stderr, "The print service's library cannot be loaded: %s\n", why ? why : kCupsLibrary);
  }
  calls.loaded = bound;
  return calls;
}

const CupsCalls& Cups() {
  static const CupsCalls calls = LoadCups();
  return calls;
}

bool CupsLoaded() { return Cups().loaded; }

}  // namespace

struct CupsConnection {
  cups_dest_t* dest = nullptr;
  http_t* http = nullptr;
  cups_dinfo_t* info = nullptr;
  int job = 0;
  bool raw = false;

  CupsConnection() = default;
  CupsConnection(const CupsConnection&) = delete;
  CupsConnection& operator=(const CupsConnection&) = delete;
  ~CupsConnection() {
    if (info) Cups().cupsFreeDestInfo(info);
    if (http) Cups().httpClose(http);
    if (dest) Cups().cupsFreeDests(1, dest);
  }
};

namespace {

constexpr int kConnectMilliseconds = 10000;
constexpr double kHundredthsPerMm = 100.0;

bool IsAddress(const std::string& target) {
  return target.rfind("ipp://", 0) == 0 || target.rfind("ipps://", 0) == 0;
}

cups_dest_t* FindDest(const std::string& target) {
  if (IsAddress(target)) return Cups().cupsGetDestWithURI(nullptr, target.c_str());
  const size_t slash = target.find('/');
  const std::string name = target.substr(0, slash);
  const std::string instance = slash == std::string::npos ? "" : target.substr(slash + 1);
  return Cups().cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), instance.empty() ? nullptr : instance.c_str());
}

bool Takes(const CupsConnection& c, const char* format) {
  return Cups().cupsCheckDestSupported(c.http, c.dest, c.info, "document-format", format) != 0;
}

int DefaultDpi(const CupsConnection& c) {
  ipp_attribute_t* attribute = Cups().cupsFindDestDefault(c.http, c.dest, c.info, "printer-resolution");
  if (!attribute || Cups().ippGetValueTag(attribute) != IPP_TAG_RESOLUTION) return 0;
  int y = 0;
  ipp_res_t units = IPP_RES_PER_INCH;
  const int x = Cups().ippGetResolution(attribute, 0, &y, &units);
  return units == IPP_RES_PER_CM ? static_cast<int>(x * 2.54 + 0.5) : x;
}

void ReadCapabilities(const CupsConnection& c, CupsCapabilities& out) {
  cups_size_t size{};
  if (Cups().cupsGetDestMediaDefault(c.http, c.dest, c.info, 0, &size) && size.width > 0 && size.length > 0) {
    out.widthMm = size.width / kHundredthsPerMm;
    out.lengthMm = size.length / kHundredthsPerMm;
    out.leftMm = size.left / kHundredthsPerMm;
    out.rightMm = size.right / kHundredthsPerMm;
    out.topMm = size.top / kHundredthsPerMm;
    out.bottomMm = size.bottom / kHundredthsPerMm;
  }
  if (const int dpi = DefaultDpi(c); dpi > 0) out.dpi = dpi;
  if (const char* model = Cups().cupsGetOption("printer-make-and-model", c.dest->num_options, c.dest->options))
    out.makeAndModel = model;
  out.takesPostScript = Takes(c, CUPS_FORMAT_POSTSCRIPT);
  out.takesPdf = Takes(c, CUPS_FORMAT_PDF);
  out.takesRaw = Takes(c, CUPS_FORMAT_RAW);
}

}  // namespace

std::vector<std::string> CupsDestinationNames() {
  if (!CupsLoaded()) return {};
  cups_dest_t* dests = nullptr;
  const int count = Cups().cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i)
    names.push_back(dests[i].instance ? std::string(dests[i].name) + "/" + dests[i].instance : dests[i].name);
  Cups().cupsFreeDests(count, dests);
  return names;
}

std::string DefaultCupsDestination() {
  if (!CupsLoaded()) return "";
  cups_dest_t* dest = Cups().cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
  if (!dest) return "";
  std::string name = dest->instance ? std::string(dest->name) + "/" + dest->instance : dest->name;
  Cups().cupsFreeDests(1, dest);
  return name;
}

std::shared_ptr<CupsConnection> ConnectCups(const std::string& target, CupsCapabilities* capabilities) {
  if (!CupsLoaded()) return nullptr;
  auto c = std::make_shared<CupsConnection>();
  c->dest = FindDest(target);
  if (!c->dest) return nullptr;
  char resource[1024];
  c->http = Cups().cupsConnectDest(c->dest, CUPS_DEST_FLAGS_NONE, kConnectMilliseconds, nullptr, resource,
                                   sizeof resource, nullptr, nullptr);
  if (!c->http) return nullptr;
  c->info = Cups().cupsCopyDestInfo(c->http, c->dest);
  if (!c->info) return nullptr;
  ReadCapabilities(*c, *capabilities);
  c->raw = capabilities->takesRaw;
  return c;
}

bool CreateCupsJob(CupsConnection& c, const std::string& title) {
  c.job = 0;
  return Cups().cupsCreateDestJob(c.http, c.dest, c.info, &c.job, title.c_str(), 0, nullptr) == IPP_STATUS_OK &&
         c.job > 0;
}

bool SendCupsDocument(CupsConnection& c, const std::string& path, const char* format) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  bool sent = Cups().cupsStartDestDocument(c.http, c.dest, c.info, c.job, "page", format, 0, nullptr, 1) ==
              HTTP_STATUS_CONTINUE;
  char buffer[65536];
  size_t read = 0;
  while (sent && (read = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    sent = Cups().cupsWriteRequestData(c.http, buffer, read) == HTTP_STATUS_CONTINUE;
  sent = !std::ferror(file) && sent;
  std::fclose(file);
  const bool finished = Cups().cupsFinishDestDocument(c.http, c.dest, c.info) == IPP_STATUS_OK;
  if (sent && finished) c.job = 0;
  return sent && finished;
}

bool SendCupsPostScript(CupsConnection& c, const std::string& path) {
  return SendCupsDocument(c, path, c.raw ? CUPS_FORMAT_RAW : CUPS_FORMAT_POSTSCRIPT);
}

void CancelCupsJob(CupsConnection& c) {
  if (c.job > 0) Cups().cupsCancelDestJob(c.http, c.dest, c.job);
  c.job = 0;
}

}  // namespace plat::print
