"""The magazine's page in Debian's Chromium, headless, driven through
chromedriver: what it shows and plays must be what the headless front end
shows and plays for the same input."""

import base64
import os
import struct
import unittest

from selenium.webdriver.common.action_chains import ActionChains

import browser

# Screen pixels of the reader's buttons and lines: main menu line 6 opens the
# first section, its line 4 the first article, DONE goes back.
SECTION = (60, 54)
ARTICLE = (60, 38)
DONE = (300, 60)
# Frames a page needs to be revealed and at rest after a click.
SETTLE_FRAMES = 20


class MagazinePage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.site = browser.Site().__enter__()
        cls.driver = browser.start_chromium()
        cls.driver.set_window_size(1280, 1024)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.site.__exit__(None, None, None)

    def load(self, query=""):
        self.driver.get(self.site.url + "index.html" + query)

    def run_script(self, script, *arguments):
        return self.driver.execute_script(script, *arguments)

    def console_text(self):
        return self.run_script(browser.CONSOLE_TEXT)

    def answer_prompt(self, build=browser.GUS):
        browser.wait_for(lambda: build.question in self.console_text(), what="the question")
        ActionChains(self.driver).send_keys(build.keys).perform()

    def shown_from(self, frame):
        """The canvas once it shows `frame` or a later one: (frame, pixels)."""
        def shown():
            got = browser.shown_frame(self.run_script)
            return got if got and got[0] >= frame else None
        return browser.wait_for(shown, what="frame %d" % frame)

    def canvas_box(self):
        return self.run_script("const b = document.getElementById('picture').getBoundingClientRect();"
                               "return {x: b.left, y: b.top, width: b.width, height: b.height}")

    def click(self, point):
        canvas = self.driver.find_element("id", "picture")
        x, y = browser.screen_point_to_canvas(self.canvas_box(), *point)
        ActionChains(self.driver).move_to_element_with_offset(canvas, x, y).click().perform()

    def tap(self, point):
        box = self.canvas_box()
        touch = {"x": box["x"] + (point[0] + 0.5) * box["width"] / browser.WIDTH,
                 "y": box["y"] + (point[1] + 0.5) * box["height"] / browser.HEIGHT}
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [touch]})
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def assert_shows_headless_frame(self, shown, mouse_lines=(), build=browser.GUS):
        frame, pixels = shown
        expected = browser.HeadlessRun([frame], mouse_lines, build=build).frames[frame]
        self.assertEqual(browser.differing_pixels(pixels, expected), 0, "frame %d differs" % frame)

    def test_the_prompt_is_text_on_an_80x25_screen(self):
        self.load()
        browser.wait_for(lambda: browser.PROMPT in self.console_text(), what="the prompt")
        lines = self.console_text().split("\n")
        self.assertEqual(len(lines), 25)
        self.assertEqual(lines[:6], ["", "", "Velmoor startup ...", "", "Everything is OK !", ""])
        self.assertEqual(lines[6], browser.PROMPT)
        self.assertTrue(all(len(line) <= 80 for line in lines))

    def test_the_mixing_build_asks_its_questions_as_text(self):
        self.load(browser.MIXING.query)
        browser.wait_for(lambda: "Select:" in self.console_text(), what="the dialog")
        lines = self.console_text().split("\n")
        self.assertEqual(lines[:5], ["", "", "Velmoor startup ...", "", "Everything is OK !"])
        self.assertIn("VMK 1.0 - Velmoor Module Kit", lines)
        self.assertIn("6. Soundblaster PRO               * STEREO *", lines)
        self.assertEqual(len(lines), 25)

    def test_the_main_menu_is_the_headless_frame_pixel_for_pixel(self):
        for build in browser.BUILDS:
            with self.subTest(build=build.name):
                self.load(build.query)
                self.answer_prompt(build)
                self.assert_shows_headless_frame(self.shown_from(SETTLE_FRAMES), build=build)

    def test_clicks_open_a_section_an_article_and_done_goes_back_as_headless(self):
        self.load()
        self.answer_prompt()
        frame, _ = self.shown_from(SETTLE_FRAMES)
        mouse_lines = []
        for point in [SECTION, ARTICLE, DONE]:
            self.click(point)
            # The click lands in the frames after the one last shown; the
            # headless run clicks there too, for one frame.
            at = self.shown_from(frame + 1)[0] + 1
            mouse_lines += [(at, point[0], point[1], 1), (at + 1, point[0], point[1], 0)]
            shown = self.shown_from(at + SETTLE_FRAMES)
            frame = shown[0]
            self.assert_shows_headless_frame(shown, mouse_lines)

    def test_the_picture_follows_the_page_size_at_4_to_3_with_crisp_pixels_and_no_pointer(self):
        self.load()
        self.answer_prompt()
        frame, _ = self.shown_from(SETTLE_FRAMES)
        try:
            for width, height in [(800, 600), (1400, 700), (640, 1000)]:
                self.driver.set_window_size(width, height)
                box = self.canvas_box()
                view = self.run_script("return [innerWidth, innerHeight]")
                self.assertAlmostEqual(box["width"] / box["height"], 4 / 3, delta=0.01)
                self.assertLessEqual(box["x"] + box["width"], view[0] + 0.5)
                self.assertLessEqual(box["y"] + box["height"], view[1] + 0.5)
                self.assertTrue(box["width"] >= view[0] - 1 or box["height"] >= view[1] * 0.8, (box, view))
            style = self.run_script("const s = getComputedStyle(document.getElementById('picture'));"
                                    "return [s.imageRendering, s.cursor]")
            self.assertEqual(style, ["pixelated", "none"])
            # The pointer still lands where it should at the last size.
            self.click(SECTION)
            at = self.shown_from(frame + 1)[0] + 1
            self.assert_shows_headless_frame(self.shown_from(at + SETTLE_FRAMES),
                                             [(at, SECTION[0], SECTION[1], 1), (at + 1, SECTION[0], SECTION[1], 0)])
        finally:
            self.driver.set_window_size(1280, 1024)

    def test_a_tap_is_a_click(self):
        self.load()
        self.answer_prompt()
        frame, _ = self.shown_from(SETTLE_FRAMES)
        self.tap(SECTION)
        at = self.shown_from(frame + 1)[0] + 1
        self.assert_shows_headless_frame(self.shown_from(at + SETTLE_FRAMES),
                                         [(at, SECTION[0], SECTION[1], 1), (at + 1, SECTION[0], SECTION[1], 0)])

    def test_a_touch_screen_keyboard_answers_the_prompt(self):
        self.load()
        browser.wait_for(lambda: browser.PROMPT in self.console_text(), what="the prompt")
        panel = self.run_script("const b = document.getElementById('console').getBoundingClientRect();"
                                "return {x: b.left + b.width / 2, y: b.top + b.height / 2}")
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [panel]})
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        self.assertEqual(self.run_script("return document.activeElement.id"), "keys")
        # What an on-screen keyboard types arrives as text, without key events.
        self.driver.execute_cdp_cmd("Input.insertText", {"text": "2"})
        self.assert_shows_headless_frame(self.shown_from(SETTLE_FRAMES))

    def test_done_on_the_main_menu_signs_off_and_starts_again(self):
        self.load()
        self.answer_prompt()
        self.shown_from(SETTLE_FRAMES)
        self.click(DONE)
        again = self.driver.find_element("id", "again")
        browser.wait_for(again.is_displayed, what="the sign-off")
        self.assertEqual(self.console_text().split("\n")[:4], ["", "ZOLUM = LAME", "01-06-1995 Dunholt", ""])
        self.assertFalse(self.driver.find_element("id", "picture").is_displayed())
        again.click()
        self.answer_prompt()
        self.assert_shows_headless_frame(self.shown_from(SETTLE_FRAMES))

    def test_no_vga_shows_err002_and_no_canvas(self):
        self.load("?machine=vga=0")
        browser.wait_for(lambda: "ERR002" in self.console_text(), what="ERR002")
        browser.wait_for(lambda: self.run_script("return !document.getElementById('again').hidden"),
                         what="the end of the run")
        self.assertIn("ERR002: No VGA card detected !", self.console_text().split("\n"))
        self.assertFalse(self.driver.find_element("id", "picture").is_displayed())
        self.assertNotIn(0x13, [event["detail"] for event in self.run_script("return magazine.events")
                                if event["what"] == "mode"])

    def test_the_sound_output_plays_the_headless_wav_sample_for_sample(self):
        for build in browser.BUILDS:
            with self.subTest(build=build.name):
                self.assert_plays_the_headless_wav(build)

    def assert_plays_the_headless_wav(self, build):
        # With clock=manual the output plays only what the test pulls, so no
        # real time passes: the first seconds, prompt and menu included.
        self.load((build.query + "&" if build.query else "?") + "clock=manual")
        # Blocks of the output as the audio callback fills them, until one
        # comes short: the machine then waits for something else than room.
        pull = """
        const blocks = [];
        for (let i = 0; i < arguments[0]; ++i) {
          const block = magazine.pull(1024);
          const floats = new Float32Array(block.left.slice(0, block.got).concat(block.right.slice(0, block.got)));
          let text = '';
          for (const byte of new Uint8Array(floats.buffer)) text += String.fromCharCode(byte);
          blocks.push([block.got, btoa(text)]);
          if (block.got < 1024) break;
          await new Promise((resolve) => setTimeout(resolve, 0));
        }
        return blocks;
        """
        def pull_blocks(count):
            return self.driver.execute_script("return (async () => {" + pull + "})()", count)
        browser.wait_for(lambda: self.run_script("return Module.page.sound.queued >= 2048"), what="the first sound")
        blocks = pull_blocks(10000)  # up to the question, where the machine waits for a key
        self.assertIn(build.question, self.console_text())
        for key in build.keys:
            self.driver.execute_script("document.dispatchEvent(new KeyboardEvent('keydown', {key: arguments[0]}))", key)
        seconds = 3
        blocks += pull_blocks(seconds * 48000 // 1024)
        played = []
        for got, data in blocks:
            values = struct.unpack("<%df" % (2 * got), base64.b64decode(data))
            for left, right in zip(values[:got], values[got:]):
                played += [round(left * 32768), round(right * 32768)]
        frames = len(played) // 2
        self.assertGreaterEqual(frames, seconds * 48000)
        expected = browser.HeadlessRun([2], max_frames=seconds * 70 + 10, wav=True, build=build).sound
        self.assertGreater(max(expected[:frames * 2]), 1000, "the music plays in those seconds")
        self.assertGreaterEqual(len(expected), len(played))
        mismatch = next((i for i, (a, b) in enumerate(zip(played, expected)) if a != b), None)
        self.assertIsNone(mismatch, "sample %s differs" % mismatch)

    def test_works_from_its_own_folder_and_plays_again_after_a_reload(self):
        self.site.requests.clear()
        self.load()
        self.answer_prompt()
        first = self.shown_from(SETTLE_FRAMES)
        self.driver.refresh()
        self.answer_prompt()
        again = self.shown_from(SETTLE_FRAMES)
        self.assert_shows_headless_frame(again)
        self.assertEqual(browser.differing_pixels(first[1], again[1]), 0)
        # What the browser had cached it need not ask for again.
        requested = {path.split("?")[0].lstrip("/") for path, _ in self.site.requests}
        self.assertIn("index.html", requested)
        self.assertTrue(requested <= set(os.listdir(browser.SITE)), requested)
        self.assertTrue(all(status in ("200", "304") for _, status in self.site.requests), self.site.requests)
        resources = self.run_script("return performance.getEntriesByType('resource').map(r => r.name)")
        self.assertTrue(all(name.startswith(self.site.url) or name.startswith("data:") for name in resources),
                        resources)


if __name__ == "__main__":
    unittest.main(verbosity=2)
