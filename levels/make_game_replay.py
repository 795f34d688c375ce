#!/usr/bin/env python3
"""Writes game.replay: a new game from the title menu to the ending pictures.

    python3 levels/make_game_replay.py BUILD/mirewade > levels/game.replay

The front end is keyed to its new-game item, then each world's replay is
played in exit order and cut on the pass its door is taken, then the rival is
fought with keys chosen pass by pass from what the game shows, then the ending
is hurried back to the title. Every step runs the real game headless with a
fresh save directory, as the test does. Run it again whenever a world replay
or the game's rules change: the fight depends on everything before it (random
numbers, the frame count and the headless clock, which seeds the ball's drops,
carry over from the worlds before), and the joined worlds see the lives and
coins the worlds before them left.
"""
import json
import os
import subprocess
import sys
import tempfile

LEVELS = os.path.dirname(os.path.abspath(__file__))
EXIT_ORDER = [(0, "dirt"), (1, "tree"), (2, "water"), (3, "volcano"), (4, "space"),
              (6, "rooftops"), (7, "haunted"), (8, "computer"), (9, "desert"), (10, "store")]
ROOM, CORRIDOR = 12, 13
FORM_SPRING, FORM_BALL, FORM_INVINCIBLE = 2, 3, 10
DRIFTER = 19  # entity kinds from here on are the ball phase's drops


def read_script(path):
    """One token string per pass."""
    keys = []
    for line in open(path):
        words = line.split("#")[0].split()
        if words:
            keys += [" ".join(words[1:])] * int(words[0])
    return keys


def script_text(keys):
    lines, count = [], 0
    for i, k in enumerate(keys):
        count += 1
        if i + 1 == len(keys) or keys[i + 1] != k:
            lines.append(f"{count} {k}".rstrip() + "\n")
            count = 0
    return "".join(lines)


def run(binary, keys, parse_from=0):
    """Trace rows of a headless run of keys; rows before parse_from stay unparsed (None)."""
    with tempfile.TemporaryDirectory() as tmp:
        script, trace = os.path.join(tmp, "in.txt"), os.path.join(tmp, "trace.jsonl")
        open(script, "w").write(script_text(keys))
        subprocess.run([binary, "--headless", "--save-dir", tmp, "--input", script, "--trace", trace,
                        "--frames", str(len(keys))], check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        return [json.loads(l) if i >= parse_from else None for i, l in enumerate(open(trace))]


def front_end(binary):
    """Title: Enter on the slot screen's item; slot screen: Enter on new game (after
    the key repeat's pause); Up hurries the three pictures. Ends with the pass that
    starts the game, so the next pass is the first of play."""
    keys = ["ENTER"] + [""] * 7 + ["ENTER"] + ["UP"] * 400
    rows = run(binary, keys)
    first_play = next(i for i, d in enumerate(rows) if d["mode"] == 0)
    return keys[:first_play + 1]


def join_worlds(binary, keys):
    for world, name in EXIT_ORDER:
        start = len(keys)
        rows = run(binary, keys + read_script(os.path.join(LEVELS, name + ".replay")), start)
        left = next((i for i in range(start, len(rows)) if rows[i]["world"] != world), None)
        if left is None or any(d["mode"] != 0 for d in rows[start:left + 1]):
            sys.exit(f"{name}: the replay no longer finishes the world when joined")
        keys = keys + read_script(os.path.join(LEVELS, name + ".replay"))[:left + 1 - start]
        print(f"{name}: passes {start + 1} to {left + 1}", file=sys.stderr)
    return keys


def fight_keys(d):
    """The keys a player at the keyboard presses, given what the last pass left."""
    ents = d["entities"]
    rx, ry = ents[0][1], ents[0][2]
    px, py, dx = d["x"], d["y"], ents[0][1] - d["x"]
    form = d["form"]
    if form == FORM_INVINCIBLE:  # chase the rival; jump to meet it when it leaps over
        k = ["RIGHT"] if dx > 8 else ["LEFT"] if dx < -8 else []
        if ry < 384 and -120 < dx < 120:
            k.append("SPACE")
        return " ".join(k)
    if form == FORM_SPRING:  # bounce high; close in only from above
        if py + 40 >= ry or -4 < dx < 4:
            return "SPACE"
        return "SPACE " + ("RIGHT" if dx > 0 else "LEFT")
    if form == FORM_BALL:  # once past the ball, brake and let it roll in from behind
        if rx + 32 < px:
            return "LEFT"
        reach = 48 + 4 * int(d["vx"])
        ahead = [e[1] for e in ents[1:d["entityCount"]]
                 if e[0] >= DRIFTER and e[1] + 40 > px and e[1] < px + reach]
        # Hop a drop in the way, unless the rival is right behind it.
        return "RIGHT SPACE" if ahead and (rx > px + 600 or min(ahead) < rx - 96) else "RIGHT"
    return "RIGHT"  # the base form (0) runs to the right end, where it turns invincible


def fight(binary, keys, limit=6000):
    """Appends the fight. Each pass's keys follow from what the pass before left,
    so the script is rerun and extended or corrected from the first pass where
    it disagrees with itself, until a pass it agrees on shows the ending."""
    start, chosen = len(keys), []
    while len(chosen) < limit:
        held = chosen[-1] if chosen else "RIGHT"  # guess the keys stay as they are
        rows = run(binary, keys + chosen + [held] * 300, start - 1)
        for j in range(len(rows) - start):
            want = fight_keys(rows[start + j - 1])
            if j < len(chosen) and chosen[j] != want:
                chosen = chosen[:j] + [want]
                break
            if j == len(chosen):
                chosen.append(want)
                if want != held:
                    break  # the rows after this one were played with other keys
            if rows[start + j]["mode"] == 10:
                return keys + chosen[:j + 1]
    sys.exit("the fight did not end")


def check(binary, keys):
    rows = run(binary, keys)
    modes, worlds = [], []
    for d in rows:
        if not modes or modes[-1] != d["mode"]:
            modes.append(d["mode"])
        if d["mode"] == 0 and (not worlds or worlds[-1] != d["world"]):
            worlds.append(d["world"])
    want_worlds = [w for w, _ in EXIT_ORDER] + [ROOM, CORRIDOR]
    if modes != [3, 4, 5, 6, 7, 8, 0, 10, 11, 12, 1] or worlds != want_worlds:
        print(f"the joined game went wrong: modes {modes}, worlds {worlds}", file=sys.stderr)
        return None
    return rows


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    binary = sys.argv[1]
    joined = join_worlds(binary, front_end(binary))
    room = len(joined)
    # The fight's keys follow what the game shows, but whether it is won without a
    # death depends on the drops' timing; standing still a few passes first gives it
    # other timings to try.
    for wait in range(0, 64, 4):
        keys = fight(binary, joined + [""] * wait)
        ending = len(keys)
        keys += ["UP"] * 90  # hurries both ending pictures back to the title menu
        rows = check(binary, keys)
        if rows is not None:
            break
        print(f"rival's room: lost a life after a wait of {wait} passes; trying longer",
              file=sys.stderr)
    else:
        sys.exit("the joined game went wrong: no wait in the room wins the fight cleanly")
    title = next(i for i in range(ending, len(rows)) if rows[i]["mode"] == 1)
    keys = keys[:title + 1]
    print(f"rival's room: passes {room + 1} to {ending}; title on pass {title + 1}",
          file=sys.stderr)
    sys.stdout.write("# The whole game from a fresh start: new game from the title menu, every\n"
                     "# world of the exit sequence by its replay, the rival beaten, the ending\n"
                     "# pictures hurried back to the title. Written by make_game_replay.py; run\n"
                     "# it again after changing a world replay or the game's rules.\n")
    sys.stdout.write(script_text(keys))


if __name__ == "__main__":
    main()
