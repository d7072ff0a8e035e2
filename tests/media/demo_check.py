"""The demo game that scripts/run.sh plays without a display: the headless host runs
scripts/demo-game.txt to its end as a new player, and each screenshot shows the screen
the script expects there, so that a moved button or hint cannot make the demo click
into nothing unnoticed.

    demo_check.py <host program> <game library> <demo script>
"""

import os
import subprocess
import sys
import tempfile

from PIL import Image, ImageChops

BOARD_AREA = (0, 0, 500, 400)


def is_gold(pixel):
    return pixel[0] > 0xE0 and pixel[2] < 0x80


def is_paper(pixel):
    return pixel[0] > 0xF0 and pixel[2] > 0xD0


def changed(first, second, box):
    """The number of pixels of box in which two screenshots differ."""
    difference = ImageChops.difference(first.crop(box), second.crop(box)).convert("L")
    return sum(1 for value in difference.getdata() if value > 8)


def shot_names(script):
    with open(script) as lines:
        return [line.split()[1] for line in lines if line.split()[:1] == ["shot"]]


def check(shots, names):
    missing = [name for name in names if not os.path.exists(os.path.join(shots, name + ".png"))]
    if missing:
        return ["the demo wrote no screenshot %s" % ", ".join(missing)]
    shot = {name: Image.open(os.path.join(shots, name + ".png")).convert("RGB") for name in names}
    errors = []

    def expect(condition, text):
        if not condition:
            errors.append(text)

    title, setup, die, paths, landed = (shot[n] for n in ("02-title", "04-setup", "06-die", "08-paths", "10-landed"))
    expect(is_gold(title.getpixel((470, 327))), "02-title: the loading bar has not reached its end")
    expect(is_paper(setup.getpixel((250, 200))), "04-setup: no set-up dialog in the game area")
    expect(not is_paper(die.getpixel((250, 200))), "06-die: a dialog still covers the board")
    # the die's plate stands in the players' column while it waits for the throw
    expect(changed(die, setup, (504, 200, 636, 304)) > 2000, "06-die: the die's plate is not shown")
    # the flags of the spaces the throw reaches stand over the board, and go with the move
    expect(changed(paths, die, BOARD_AREA) > 1500, "08-paths: no flags or path over the board")
    expect(not is_paper(paths.getpixel((250, 200))), "08-paths: a hint still covers the board")
    expect(changed(landed, paths, BOARD_AREA) > 1500, "10-landed: the flags are still up: the move was not made")
    return errors


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    host, library, script = sys.argv[1:]
    with tempfile.TemporaryDirectory() as folder:
        shots = os.path.join(folder, "shots")
        os.makedirs(shots)
        environment = dict(os.environ, SDL_AUDIODRIVER="dummy", XDG_DATA_HOME=os.path.join(folder, "data"),
                           XDG_CONFIG_HOME=os.path.join(folder, "config"))
        run = subprocess.run([host, "--headless", "--script", script, "--shots", shots, library],
                             env=environment, capture_output=True, text=True)
        if run.returncode != 0:
            print(run.stdout + run.stderr)
            print("the host ended with status %d" % run.returncode)
            sys.exit(1)
        errors = check(shots, shot_names(script))
    for error in errors:
        print(error)
    sys.exit(1 if errors else 0)


main()
