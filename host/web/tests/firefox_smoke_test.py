"""The page in Debian's Firefox ESR, headless, driven through Firefox's own
Marionette protocol (Debian has no geckodriver): it loads, takes the key at
the prompt and shows the main menu as the headless front end does."""

import json
import os
import shutil
import socket
import subprocess
import tempfile
import unittest

import browser

# A profile that asks nothing of the network and picks a free port.
PREFERENCES = {
    "marionette.port": 0,
    "app.update.enabled": False,
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "datareporting.policy.dataSubmissionEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "extensions.update.enabled": False,
}


class Marionette:
    """Commands as [0, id, name, parameters], answers as [1, id, error,
    result], each sent as its length, a colon and the JSON text."""

    def __init__(self, port):
        self.connection = socket.create_connection(("127.0.0.1", port), timeout=30)
        self.buffer = b""
        self.next_id = 1
        self.receive()  # the server's greeting

    def receive(self):
        while b":" not in self.buffer:
            self.buffer += self.connection.recv(65536)
        length, _, rest = self.buffer.partition(b":")
        while len(rest) < int(length):
            rest += self.connection.recv(65536)
        self.buffer = rest[int(length):]
        return json.loads(rest[:int(length)])

    def command(self, name, parameters=None):
        message = json.dumps([0, self.next_id, name, parameters or {}]).encode()
        self.next_id += 1
        self.connection.sendall(b"%d:%s" % (len(message), message))
        _, _, error, result = self.receive()
        if error:
            raise AssertionError("%s: %s" % (name, error))
        return result

    def run_script(self, script):
        return self.command("WebDriver:ExecuteScript", {"script": script, "args": []})["value"]


class FirefoxSmoke(unittest.TestCase):
    def setUp(self):
        self.profile = tempfile.mkdtemp(prefix="web-firefox-")
        with open(os.path.join(self.profile, "user.js"), "w") as prefs:
            prefs.writelines("user_pref(%s, %s);\n" % (json.dumps(k), json.dumps(v)) for k, v in PREFERENCES.items())
        self.firefox = subprocess.Popen(
            [shutil.which("firefox-esr") or "firefox", "--headless", "--marionette", "--no-remote", "--profile", self.profile],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, "MarionetteActivePort")
        browser.wait_for(lambda: os.path.exists(port_file) and open(port_file).read().strip(), timeout=60,
                         what="Firefox's Marionette port")
        self.marionette = Marionette(int(open(port_file).read()))
        self.marionette.command("WebDriver:NewSession", {"capabilities": {}})
        self.site = browser.Site().__enter__()

    def tearDown(self):
        self.site.__exit__(None, None, None)
        self.firefox.terminate()
        self.firefox.wait(timeout=30)
        shutil.rmtree(self.profile)

    def test_the_page_loads_and_shows_the_main_menu(self):
        self.marionette.command("WebDriver:Navigate", {"url": self.site.url + "index.html"})
        browser.wait_for(lambda: browser.PROMPT in self.marionette.run_script(browser.CONSOLE_TEXT),
                         what="the prompt")
        self.marionette.run_script("document.dispatchEvent(new KeyboardEvent('keydown', {key: '2'}))")

        def menu_shown():
            shown = browser.shown_frame(self.marionette.run_script)
            return shown if shown and shown[0] >= 20 else None

        frame, pixels = browser.wait_for(menu_shown, what="the main menu")
        expected = browser.HeadlessRun([frame]).frames[frame]
        self.assertEqual(browser.differing_pixels(pixels, expected), 0, "frame %d differs" % frame)


if __name__ == "__main__":
    unittest.main(verbosity=2)
