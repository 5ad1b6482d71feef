/*
 * Finds printers through CUPS and sends them documents as jobs. Every CUPS function is reached
 * through a table that Cups() fills from the library on first use; without the library the lookups
 * come back empty. ConnectCups resolves a target, connects and reads the printer's capabilities,
 * and the CupsConnection it returns is what the job calls work on. A job is created first, then
 * given its document; the connection's job number stays above zero until the document is delivered
 * or the job cancelled, and so tells what is left to cancel.
 */
#include "print/cups_jobs.h"

#include <cups/cups.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstring>

namespace plat::print {

namespace {

// libcups and the many libraries it needs are loaded when printing first asks for
// them, not at every program start.
struct CupsCalls {
  // decltype takes only the signature from the CUPS header, so no member makes the program link
  // against libcups. A new member also needs its Bind line in BindAll, or it stays null.
  decltype(&cupsGetDests2) getDests2;
  decltype(&cupsGetNamedDest) getNamedDest;
  decltype(&cupsGetDestWithURI) getDestWithURI;
  decltype(&cupsFreeDests) freeDests;
  decltype(&cupsConnectDest) connectDest;
  decltype(&httpClose) close;
  decltype(&cupsCopyDestInfo) copyDestInfo;
  decltype(&cupsFreeDestInfo) freeDestInfo;
  decltype(&cupsCheckDestSupported) checkDestSupported;
  decltype(&cupsFindDestDefault) findDestDefault;
  decltype(&ippGetValueTag) getValueTag;
  decltype(&ippGetResolution) getResolution;
  decltype(&cupsGetDestMediaDefault) getDestMediaDefault;
  decltype(&cupsGetOption) getOption;
  decltype(&cupsCreateDestJob) createDestJob;
  decltype(&cupsStartDestDocument) startDestDocument;
  decltype(&cupsWriteRequestData) writeRequestData;
  decltype(&cupsFinishDestDocument) finishDestDocument;
  decltype(&cupsCancelDestJob) cancelDestJob;
};

template <class Call>
bool Bind(void* library, const char* name, Call* call) {
  *call = reinterpret_cast<Call>(dlsym(library, name));
  return *call != nullptr;
}

// One missing name fails the whole table, so callers need to test only Cups() and not the single
// members.
bool BindAll(void* library, CupsCalls& c) {
  return Bind(library, "cupsGetDests2", &c.getDests2) && Bind(library, "cupsGetNamedDest", &c.getNamedDest) &&
         Bind(library, "cupsGetDestWithURI", &c.getDestWithURI) && Bind(library, "cupsFreeDests", &c.freeDests) &&
         Bind(library, "cupsConnectDest", &c.connectDest) && Bind(library, "httpClose", &c.close) &&
         Bind(library, "cupsCopyDestInfo", &c.copyDestInfo) && Bind(library, "cupsFreeDestInfo", &c.freeDestInfo) &&
         Bind(library, "cupsCheckDestSupported", &c.checkDestSupported) &&
         Bind(library, "cupsFindDestDefault", &c.findDestDefault) && Bind(library, "ippGetValueTag", &c.getValueTag) &&
         Bind(library, "ippGetResolution", &c.getResolution) &&
         Bind(library, "cupsGetDestMediaDefault", &c.getDestMediaDefault) &&
         Bind(library, "cupsGetOption", &c.getOption) && Bind(library, "cupsCreateDestJob", &c.createDestJob) &&
         Bind(library, "cupsStartDestDocument", &c.startDestDocument) &&
         Bind(library, "cupsWriteRequestData", &c.writeRequestData) &&
         Bind(library, "cupsFinishDestDocument", &c.finishDestDocument) &&
         Bind(library, "cupsCancelDestJob", &c.cancelDestJob);
}

// The calls, or null when libcups cannot be loaded (then there is no print service).
const CupsCalls* Cups() {
  // The static's initializer runs once, so a failed load is remembered as well and not tried again
  // until the program restarts. The library is never unloaded, which keeps the pointers valid,
  // even for connections destroyed late.
  static const CupsCalls* calls = [] {
    static CupsCalls loaded{};
    void* library = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
    return library && BindAll(library, loaded) ? &loaded : nullptr;
  }();
  return calls;
}

}  // namespace

// Owns the three CUPS objects, hence no copies, which would free them twice. Any member may still
// be null when ConnectCups gave up halfway. A non-null one proves that Cups() succeeded, so the
// destructor need not test it. Destruction does not cancel an open job.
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
    if (info) Cups()->freeDestInfo(info);
    if (http) Cups()->close(http);
    if (dest) Cups()->freeDests(1, dest);
  }
};

namespace {

constexpr int kConnectMilliseconds = 10000;
// CUPS gives media sizes in hundredths of a millimetre: a width of 21000 is 210 mm.
constexpr double kHundredthsPerMm = 100.0;

bool IsAddress(const std::string& target) {
  return target.rfind("ipp://", 0) == 0 || target.rfind("ipps://", 0) == 0;
}

// Turns a target into a destination the caller must free. "office/draft" is split into the printer
// "office" and its instance "draft"; without a slash the instance is passed as null. Addresses are
// tested first because their own slashes would be split the same way.
cups_dest_t* FindDest(const std::string& target) {
  if (IsAddress(target)) return Cups()->getDestWithURI(nullptr, target.c_str());
  const size_t slash = target.find('/');
  const std::string name = target.substr(0, slash);
  const std::string instance = slash == std::string::npos ? "" : target.substr(slash + 1);
  return Cups()->getNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), instance.empty() ? nullptr : instance.c_str());
}

bool Takes(const CupsConnection& c, const char* format) {
  return Cups()->checkDestSupported(c.http, c.dest, c.info, "document-format", format) != 0;
}

// The printer's default horizontal resolution in dots per inch, or 0 when it reports none.
int DefaultDpi(const CupsConnection& c) {
  ipp_attribute_t* attribute = Cups()->findDestDefault(c.http, c.dest, c.info, "printer-resolution");
  if (!attribute || Cups()->getValueTag(attribute) != IPP_TAG_RESOLUTION) return 0;
  int y = 0;
  ipp_res_t units = IPP_RES_PER_INCH;
  const int x = Cups()->getResolution(attribute, 0, &y, &units);
  // Converts dots per centimetre and rounds: 118 gives 299.72, plus 0.5 and cut to 300.
  return units == IPP_RES_PER_CM ? static_cast<int>(x * 2.54 + 0.5) : x;
}

// Size, margins, dpi and model are written only when the printer reports them, so the values the
// caller put into out serve as defaults. The three format flags are overwritten in every case.
void ReadCapabilities(const CupsConnection& c, CupsCapabilities& out) {
  cups_size_t size{};
  // A reported size of zero is treated like no answer, so width and length are not replaced by
  // zeros.
  if (Cups()->getDestMediaDefault(c.http, c.dest, c.info, 0, &size) && size.width > 0 && size.length > 0) {
    out.widthMm = size.width / kHundredthsPerMm;
    out.lengthMm = size.length / kHundredthsPerMm;
    out.leftMm = size.left / kHundredthsPerMm;
    out.rightMm = size.right / kHundredthsPerMm;
    out.topMm = size.top / kHundredthsPerMm;
    out.bottomMm = size.bottom / kHundredthsPerMm;
  }
  if (const int dpi = DefaultDpi(c); dpi > 0) out.dpi = dpi;
  if (const char* model = Cups()->getOption("printer-make-and-model", c.dest->num_options, c.dest->options))
    out.makeAndModel = model;
  out.takesPostScript = Takes(c, CUPS_FORMAT_POSTSCRIPT);
  out.takesPdf = Takes(c, CUPS_FORMAT_PDF);
  out.takesRaw = Takes(c, CUPS_FORMAT_RAW);
}

}  // namespace

std::vector<std::string> CupsDestinationNames() {
  if (!Cups()) return {};
  cups_dest_t* dests = nullptr;
  const int count = Cups()->getDests2(CUPS_HTTP_DEFAULT, &dests);
  std::vector<std::string> names;
  // Builds the "name/instance" form that FindDest splits again, so these names can be passed to
  // ConnectCups.
  for (int i = 0; i < count; ++i)
    names.push_back(dests[i].instance ? std::string(dests[i].name) + "/" + dests[i].instance : dests[i].name);
  Cups()->freeDests(count, dests);
  return names;
}

std::string DefaultCupsDestination() {
  if (!Cups()) return "";
  // A null name asks CUPS for the default destination.
  cups_dest_t* dest = Cups()->getNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
  if (!dest) return "";
  std::string name = dest->instance ? std::string(dest->name) + "/" + dest->instance : dest->name;
  Cups()->freeDests(1, dest);
  return name;
}

// Returns null when any step fails, and the shared pointer then frees what was acquired so far.
// capabilities must not be null, and it is filled only once destination, connection and info are
// all there.
std::shared_ptr<CupsConnection> ConnectCups(const std::string& target, CupsCapabilities* capabilities) {
  if (!Cups()) return nullptr;
  auto c = std::make_shared<CupsConnection>();
  c->dest = FindDest(target);
  if (!c->dest) return nullptr;
  char resource[1024];
  // May block for up to ten seconds while the printer is being reached. The call fills resource,
  // which is not needed afterwards.
  c->http = Cups()->connectDest(c->dest, CUPS_DEST_FLAGS_NONE, kConnectMilliseconds, nullptr, resource, sizeof resource,
                                    nullptr, nullptr);
  if (!c->http) return nullptr;
  c->info = Cups()->copyDestInfo(c->http, c->dest);
  if (!c->info) return nullptr;
  ReadCapabilities(*c, *capabilities);
  // Kept on the connection so that SendCupsPostScript can pick its format without the
  // capabilities.
  c->raw = capabilities->takesRaw;
  return c;
}

bool CreateCupsJob(CupsConnection& c, const std::string& title) {
  // Cleared first, so that after a failed creation CancelCupsJob does not act on an earlier
  // number.
  c.job = 0;
  return Cups()->createDestJob(c.http, c.dest, c.info, &c.job, title.c_str(), 0, nullptr) == IPP_STATUS_OK && c.job > 0;
}

// Streams the file into the job made by CreateCupsJob. On failure, including a file that cannot be
// opened, c.job keeps its value so the caller can still pass the connection to CancelCupsJob.
bool SendCupsDocument(CupsConnection& c, const std::string& path, const char* format) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  // The final 1 marks this as the job's last document, so each job carries exactly one.
  bool sent = Cups()->startDestDocument(c.http, c.dest, c.info, c.job, "page", format, 0, nullptr, 1) ==
              HTTP_STATUS_CONTINUE;
  char buffer[65536];
  size_t read = 0;
  while (sent && (read = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    sent = Cups()->writeRequestData(c.http, buffer, read) == HTTP_STATUS_CONTINUE;
  // fread returns 0 both at the end and on an error; without this test a file read only in part
  // would count as sent.
  sent = !std::ferror(file) && sent;
  std::fclose(file);
  // Runs before the results are combined, so the request is also finished after a failed write.
  const bool finished = Cups()->finishDestDocument(c.http, c.dest, c.info) == IPP_STATUS_OK;
  // A delivered job must print, so its number is forgotten and a later CancelCupsJob leaves it
  // alone.
  if (sent && finished) c.job = 0;
  return sent && finished;
}

// Prefers the raw format where the printer takes it, because CUPS then passes the bytes on without
// filtering them.
bool SendCupsPostScript(CupsConnection& c, const std::string& path) {
  return SendCupsDocument(c, path, c.raw ? CUPS_FORMAT_RAW : CUPS_FORMAT_POSTSCRIPT);
}

// Does nothing when no job is open, so it can be called after success or twice in a row. The
// result of the cancel request is not reported.
void CancelCupsJob(CupsConnection& c) {
  if (c.job > 0) Cups()->cancelDestJob(c.http, c.dest, c.job);
  c.job = 0;
}

}  // namespace plat::print
