#!/usr/bin/python3
"""The page's figures, after ./web build: the site's size raw and gzipped,
the time from loading the page to the prompt and from the key to the first
frame (headless Chromium, median of 5 loads), and the CPU time of Chromium's
processes over 20 s while the main menu is shown.

    /usr/bin/python3 bench/web_page_bench.py
"""

import gzip
import os
import statistics
import sys
import time

top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
os.environ.setdefault("MAG_WEB_SITE", os.path.join(top, "build-web", "site"))
os.environ.setdefault("MAG_HOST_PROGRAMS", os.path.join(top, "build", "programs"))
os.environ.setdefault("MAG_HOST_MUSIC", os.path.join(top, "build-web", "magazine", "tombrel.mo5"))
sys.path.insert(0, os.path.join(top, "host", "web", "tests"))

import browser  # noqa: E402
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402

LOADS = 5
CPU_SECONDS = 20


def site_size():
    total_raw = total_gzip = 0
    for name in sorted(os.listdir(browser.SITE)):
        with open(os.path.join(browser.SITE, name), "rb") as file:
            data = file.read()
        packed = len(gzip.compress(data, compresslevel=9))
        print("  %-22s %8d bytes, %7d gzipped" % (name, len(data), packed))
        total_raw += len(data)
        total_gzip += packed
    print("  %-22s %8d bytes, %7d gzipped (goal: under 1 MB gzipped)" % ("site", total_raw, total_gzip))


def event_time(events, what, detail=None):
    return next(e["time"] for e in events if e["what"] == what and (detail is None or detail in str(e["detail"])))


def load_times(driver, site):
    to_prompt, to_frame = [], []
    for _ in range(LOADS):
        driver.get(site.url + "index.html")
        browser.wait_for(lambda: browser.PROMPT in driver.execute_script(browser.CONSOLE_TEXT), what="the prompt")
        ActionChains(driver).send_keys("2").perform()
        events = browser.wait_for(
            lambda: (lambda e: e if any(x["what"] == "first frame" for x in e) else None)(
                driver.execute_script("return magazine.events")), what="the first frame")
        # Event times count from the start of the page's navigation.
        to_prompt.append(event_time(events, "text", browser.PROMPT))
        to_frame.append(event_time(events, "first frame") - event_time(events, "key"))
    print("  load to prompt:      median %.0f ms (%s) (goal: under 500 ms)"
          % (statistics.median(to_prompt), ", ".join("%.0f" % t for t in to_prompt)))
    print("  key to first frame:  median %.0f ms (%s) (goal: under 500 ms)"
          % (statistics.median(to_frame), ", ".join("%.0f" % t for t in to_frame)))


def process_cpu(driver):
    """CPU seconds so far of the browser's processes (those under the
    driver's), by Chromium's process type."""
    parents = {}
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/stat" % pid) as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            parents[int(pid)] = (int(fields[1]), (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK"))
        except (OSError, IndexError):
            continue
    family = {driver.service.process.pid}
    for _ in range(4):
        family |= {pid for pid, (parent, _) in parents.items() if parent in family}
    by_type = {}
    for pid in family - {driver.service.process.pid}:
        try:
            with open("/proc/%d/cmdline" % pid, "rb") as cmdline:
                # Chromium rewrites its processes' titles: the arguments may be one string.
                arguments = cmdline.read().replace(b"\0", b" ").split()
        except OSError:
            continue
        kind = next((a[7:].decode() for a in arguments if a.startswith(b"--type=")), "browser")
        if b"--utility-sub-type=audio.mojom.AudioService" in arguments:
            kind = "audio"
        by_type[kind] = by_type.get(kind, 0.0) + parents[pid][1]
    return by_type


def cpu_while_shown(driver):
    browser.wait_for(lambda: (browser.shown_frame(driver.execute_script) or (0,))[0] >= 30, what="the menu")
    running = driver.execute_script("return Module.page.sound.running()")
    before, start = process_cpu(driver), time.monotonic()
    time.sleep(CPU_SECONDS)
    after, elapsed = process_cpu(driver), time.monotonic() - start
    print("  CPU over %d s with the main menu shown (sound output %s):"
          % (CPU_SECONDS, "running" if running else "not running"))
    for kind in sorted(after):
        share = (after[kind] - before.get(kind, 0.0)) / elapsed * 100
        print("    %-10s %5.2f %%" % (kind, share))
    total = sum(after.values()) - sum(before.values())
    print("    %-10s %5.2f %% (goal: under 3 %%; the SDL window: 0.85 %%)" % ("all", total / elapsed * 100))


def main():
    print("site size:")
    site_size()
    with browser.Site() as site:
        driver = browser.start_chromium()
        try:
            print("times (headless Chromium):")
            load_times(driver, site)
            cpu_while_shown(driver)
        finally:
            driver.quit()


if __name__ == "__main__":
    main()
