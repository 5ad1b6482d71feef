#!/usr/bin/env python3
"""glyphwin --print on a real print service: a private cupsd on loopback in a temporary
folder with a raster queue and a PostScript queue that keep every job they receive. The
jobs are rendered by Ghostscript and compared with the bitmap export at the same
resolution (the raster page pixel for pixel; the PostScript page, drawn by Ghostscript's
own rasteriser, exactly like the Plexa export it renders and closely like the bitmap).

Usage: print_service.py GLYPHWIN SAMPLE.gyf. Exits 77 (skipped), saying why, when the
service or a renderer cannot be had."""
import glob
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
import gyf  # noqa: E402

try:
    from PIL import Image, ImageChops
except ImportError:
    print("Pillow (python3-pil) is not installed: the print service check is skipped")
    sys.exit(77)

DPI = 300  # what a queue without a resolution of its own is printed at

# A PostScript printer as CUPS knows one; the queue takes the jobs raw.
PPD = """*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "GLYTEST.PPD"
*Manufacturer: "Glyphora"
*Product: "(Glyphora Test)"
*ModelName: "Glyphora Test PostScript"
*ShortNickName: "Glyphora Test PostScript"
*NickName: "Glyphora Test PostScript"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*OpenUI *PageSize: PickOne
*DefaultPageSize: Letter
*PageSize Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*DefaultPageRegion: Letter
*PageRegion Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: Letter
*ImageableArea Letter: "0 0 612 792"
*DefaultPaperDimension: Letter
*PaperDimension Letter: "612 792"
*DefaultResolution: 300dpi
"""


def skip(why):
    print(why + ": the print service check is skipped")
    sys.exit(77)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class PrintService:
    """cupsd with its configuration, spool and logs in folder, listening on loopback."""

    def __init__(self, folder):
        self.root = folder
        self.port = free_port()
        self.spool = os.path.join(folder, "spool")
        for sub in ("spool/tmp", "cache", "state", "log", "ppd"):
            os.makedirs(os.path.join(folder, sub))
        with open(os.path.join(folder, "cupsd.conf"), "w") as f:
            f.write("Listen 127.0.0.1:%d\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                    "PreserveJobFiles Yes\nMaxJobs 0\nLogLevel info\n"
                    "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                    "<Policy default>\n<Limit All>\nOrder deny,allow\nAllow all\n</Limit>\n</Policy>\n" % self.port)
        with open(os.path.join(folder, "cups-files.conf"), "w") as f:
            for key, value in (("ServerRoot", folder), ("RequestRoot", self.spool),
                               ("TempDir", self.spool + "/tmp"), ("CacheDir", folder + "/cache"),
                               ("StateDir", folder + "/state"), ("ErrorLog", folder + "/log/error_log"),
                               ("AccessLog", folder + "/log/access_log"), ("PageLog", folder + "/log/page_log"),
                               ("ServerBin", "/usr/lib/cups"), ("DataDir", "/usr/share/cups"),
                               ("Printcap", folder + "/printcap")):
                f.write("%s %s\n" % (key, value))
        os.chmod(folder, 0o755)
        # Leak checks of sanitizer builds leave out what Qt's font set-up keeps for good.
        suppressions = os.path.join(os.path.dirname(__file__), "..", "..", "platform", "qt", "lsan.supp")
        self.env = dict(os.environ, CUPS_SERVER="localhost:%d" % self.port,
                        LSAN_OPTIONS="suppressions=" + os.path.abspath(suppressions))
        self.process = None

    def start(self):
        self.process = subprocess.Popen(
            ["cupsd", "-f", "-c", self.root + "/cupsd.conf", "-s", self.root + "/cups-files.conf"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if self.process.poll() is not None:
                return False
            if subprocess.run(["lpstat", "-r"], env=self.env, capture_output=True, text=True).stdout.startswith(
                    "scheduler is running"):
                return True
            time.sleep(0.1)
        return False

    def add_queue(self, name, ppd=None):
        command = ["lpadmin", "-p", name, "-v", "file:///dev/null", "-E"]
        if ppd:
            command += ["-P", ppd]
        run = subprocess.run(command, env=self.env, capture_output=True, text=True)
        return run.returncode == 0

    def received(self, before):
        """The document files of the jobs completed since before (a set of names)."""
        for _ in range(100):
            jobs = subprocess.run(["lpstat", "-o"], env=self.env, capture_output=True, text=True).stdout
            if not jobs.strip():
                break
            time.sleep(0.1)
        return sorted(set(glob.glob(os.path.join(self.spool, "d*"))) - before)

    def jobs(self):
        return set(glob.glob(os.path.join(self.spool, "d*")))

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def portrait_copy(sample, path):
    """The sample document on a portrait Letter page."""
    doc = gyf.read(open(sample, "rb").read())
    doc.orientation, doc.page_x, doc.page_y = 1, 612, 792
    with open(path, "wb") as out:
        out.write(gyf.write(doc))


def same_page(printed, exported):
    """Compares the printed sheet with the export placed at its lower-left corner."""
    printed, exported = printed.convert("RGB"), exported.convert("RGB")
    assert printed.size == exported.size, (printed.size, exported.size)
    box = ImageChops.difference(printed, exported).getbbox()
    assert box is None, "the printed page differs from the export inside %s" % (box,)
    assert exported.getextrema() != ((255, 255), (255, 255), (255, 255)), "the page is blank"


def render(path, out, eps=False):
    """The file rendered by Ghostscript at DPI without antialiasing."""
    subprocess.run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", "-r%d" % DPI]
                   + (["-dEPSCrop"] if eps else []) + ["-dTextAlphaBits=1", "-dGraphicsAlphaBits=1",
                   "-sOutputFile=" + out + ".png", path], check=True, capture_output=True)
    return Image.open(out + ".png")


def main(glyphwin, sample):
    for tool in ("cupsd", "lpadmin", "lpstat", "gs"):
        if not shutil.which(tool) and not os.path.exists("/usr/sbin/" + tool):
            skip("%s is not installed (cups, cups-client, ghostscript)" % tool)
    os.environ["PATH"] += os.pathsep + "/usr/sbin"
    folder = tempfile.mkdtemp(prefix="glyprint")
    service = PrintService(os.path.join(folder, "cups"))
    try:
        if not service.start():
            skip("cupsd could not be started on loopback")
        ppd = os.path.join(service.root, "ppd", "glytest.ppd")
        with open(ppd, "w") as f:
            f.write(PPD)
        if not service.add_queue("glyraster") or not service.add_queue("glyps", ppd):
            skip("the print service refused the test queues")
        document = os.path.join(folder, "doc.gyf")
        portrait_copy(sample, document)
        exported = os.path.join(folder, "export.png")
        run = subprocess.run([glyphwin, "--export-png", document, exported, "--dpi", str(DPI)],
                             capture_output=True, text=True)
        assert run.returncode == 0, run.stderr
        reference = Image.open(exported)
        plexa = os.path.join(folder, "export.plx")
        run = subprocess.run([glyphwin, "--export-plx", document, plexa], capture_output=True, text=True)
        assert run.returncode == 0, run.stderr
        plexa_page = render(plexa, os.path.join(folder, "plexa"), eps=True)

        for queue, mode in (("glyraster", []), ("glyraster", ["--compatible"]), ("glyps", [])):
            before = service.jobs()
            run = subprocess.run([glyphwin, "--print", document, "--printer", queue] + mode, env=service.env,
                                 capture_output=True, text=True)
            assert run.returncode == 0, (queue, mode, run.returncode, run.stderr)
            received = service.received(before)
            assert len(received) == 1, (queue, mode, received)
            job = open(received[0], "rb").read()
            printed = render(received[0], os.path.join(folder, "received"))
            if queue == "glyraster":
                assert job.startswith(b"%PDF"), job[:16]
                same_page(printed, reference)
            else:
                assert job.startswith(b"%!PS-Adobe-3.0"), job[:16]
                assert b"restore showpage\r\n%%Trailer" in job and job.count(b"showpage") == 1, "the wrapper's only"
                assert b"\x04" not in job
                same_page(printed, plexa_page)
                # Ghostscript's rasteriser against ours: the same page up to edge pixels.
                assert printed.size == reference.size, (printed.size, reference.size)
                diff = ImageChops.difference(printed.convert("L"), reference.convert("L"))
                differing = sum(1 for v in diff.getdata() if v > 64)
                assert differing < printed.size[0] * printed.size[1] // 100, "%d pixels differ" % differing
            print("%s %s: received %d bytes, rendered like the export" % (queue, " ".join(mode) or "fast", len(job)))
    finally:
        service.stop()
        shutil.rmtree(folder, ignore_errors=True)
    assert service.process is None or service.process.poll() is not None, "the service was stopped"


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
