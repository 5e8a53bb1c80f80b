#!/usr/bin/env python3
"""The browser build's journey in headless Chromium: a first run (age gate),
the menu, a race to its game-over popup, home with the coins, a reload that
finds them kept, and a second tab that is refused. Serves build/web on a free port of 127.0.0.1.

    tests/web/journey.py [--shots DIR]     (build first: scripts/web)

Prints the time to the main menu and the frame times it measured."""
import argparse
import base64
import json
import os
import subprocess
import sys
import tempfile
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

FIRST_RUN_AND_RACE = """
wait AgeGatePopup/ageSlider 60
slide AgeGatePopup/ageSlider 30
tap AgeGatePopup/continueButton
wait-scene MainMenu 30
wait ribbon/playButton
wait-time 0.5
tap ribbon/playButton
wait-scene Game 30
wait TutorialPopup/nextButton
tap TutorialPopup/nextButton
wait TutorialPopup/playButton
tap TutorialPopup/playButton
wait LosePopup/homeButton 180
wait-time 2.5
dump-ui /tmp/popup.json
tap LosePopup/homeButton
wait-scene MainMenu 30
wait-time 1
dump-ui /tmp/menu.json
quit
"""

AFTER_RELOAD = """
wait-scene MainMenu 60
wait settingsButton
wait-time 1
dump-ui /tmp/menu.json
quit
"""


def text_of(dump, suffix):
    for element in json.loads(dump)["elements"]:
        if element.get("path", "").endswith(suffix):
            return element.get("text", "")
    raise AssertionError(f"no element {suffix} in the dump")


def digits(text):
    return int("".join(c for c in text if c.isdigit()))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--shots", help="folder for screenshots of each stage")
    parser.add_argument("--folder", default=os.path.join(ROOT, "build", "web"))
    args = parser.parse_args()
    if not os.path.exists(os.path.join(args.folder, "laneloop.wasm")):
        sys.exit(f"journey: no browser build in {args.folder} (run scripts/web)")
    server = subprocess.Popen([sys.executable, os.path.join(ROOT, "scripts", "web-server.py"), args.folder, "--port", "0"],
                              stdout=subprocess.PIPE, text=True)
    browser = None
    try:
        address = server.stdout.readline().strip().removeprefix("Laneloop: ")
        assert address.startswith("http://127.0.0.1:"), address
        browser = Browser()
        # A region that asks the age only: the journey is the same everywhere else but for the consent screen.
        browser.call("Emulation.setTimezoneOverride", timezoneId="America/New_York")
        browser.call("Emulation.setLocaleOverride", locale="en-US")

        def shot(name):
            if args.shots:
                os.makedirs(args.shots, exist_ok=True)
                browser.screenshot(os.path.join(args.shots, name + ".png"))

        started = time.monotonic()
        browser.open(address + "?seed=3&script=" + urllib.parse.quote(FIRST_RUN_AND_RACE))
        browser.wait_console("scene: Loader", 60)
        to_loader = time.monotonic() - started
        if args.shots:
            time.sleep(1.5)  # the age gate has faded in
        shot("1-first-run")
        browser.wait_console("scene: MainMenu", 60)
        to_menu = time.monotonic() - started
        browser.wait_console("scene: Game", 60)
        browser.wait_console("frames: MainMenu", 10)
        if args.shots:
            time.sleep(6)  # cars on the track
        shot("2-race")
        browser.wait_console("run ended with code", 240)
        ended = browser.wait_console("run ended with code", 1)
        assert ended.endswith("code 0"), "the script failed:\n" + "\n".join(browser.console[-20:])
        shot("3-menu-after-race")
        popup = browser.evaluate("Module.laneloopReadFile('/tmp/popup.json')")
        menu = browser.evaluate("Module.laneloopReadFile('/tmp/menu.json')")
        earned = digits(text_of(popup, "LosePopup/Window/Face/Coins/Pop/Value"))
        coins = digits(text_of(menu, "TopBar/Coins/Amount"))
        assert earned > 0 and earned % 5 == 0, f"the race paid {earned}"
        assert coins == 100 + earned, f"the menu shows {coins} coins after earning {earned}"
        race = browser.wait_console("frames: Game", 1)
        # The page's save is the desktop's format: the desktop's save tool reads it.
        tool = os.path.join(ROOT, "build", "release", "tools", "laneloop-save")
        if os.path.exists(tool):
            with tempfile.TemporaryDirectory() as folder:
                save = os.path.join(folder, "sysmem64.bll")
                with open(save, "wb") as f:
                    f.write(base64.b64decode(browser.evaluate("Module.laneloopReadBase64('/data/sysmem64.bll')")))
                decoded = subprocess.run([tool, "decode", save], capture_output=True, text=True)
                assert decoded.returncode == 0, "the desktop cannot read the page's save: " + decoded.stderr
                assert f"<Coins>{coins}</Coins>" in decoded.stdout, decoded.stdout
        else:
            print("journey: no desktop save tool built (scripts/build release): the format check is skipped")
        browser.wait_true("Module.laneloopStored()", 10)

        browser.open(address + "?script=" + urllib.parse.quote(AFTER_RELOAD))
        reloaded = time.monotonic()
        browser.wait_console("scene: MainMenu", 60)
        warm_menu = time.monotonic() - reloaded
        browser.wait_console("run ended with code 0", 30)
        shot("4-menu-after-reload")
        kept = digits(text_of(browser.evaluate("Module.laneloopReadFile('/tmp/menu.json')"), "TopBar/Coins/Amount"))
        assert kept == coins, f"after the reload the menu shows {kept} coins, not {coins}"
        # The game is still open here: a second tab must not start a second writer of the same saves.
        mark = len(browser.console)
        browser.open_tab(address)
        browser.wait_console("already open in another tab", 30, since=mark)
        time.sleep(1)
        assert not any(line.startswith("scene: ") for line in browser.console[mark:]), "the second tab started the game"
        print(f"journey: passed; {earned} coins earned and kept ({coins}); a second tab is refused")
        print(f"journey: loader after {to_loader:.1f} s, main menu after {to_menu:.1f} s (first run, with the age gate); "
              f"{warm_menu:.1f} s after a reload")
        print("journey: race " + race.split("frames: Game", 1)[1].strip())
    except (AssertionError, TimeoutError, RuntimeError) as e:
        if browser:
            print("\n".join(browser.console[-40:]), file=sys.stderr)
        sys.exit(f"journey: FAILED: {e}")
    finally:
        if browser:
            browser.close()
        server.terminate()
        server.wait()


if __name__ == "__main__":
    main()
