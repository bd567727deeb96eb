"""What the program must show, read from tests/expected/commands.tsv: the
expectations of every suite, written once and apart from the program's
own tables."""

import collections
import os

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "expected", "commands.tsv")

Button = collections.namedtuple("Button", "name caption left top width height tab texts")
MenuItem = collections.namedtuple("MenuItem", "name caption parent texts")


def _read():
    buttons, menu = [], []
    with open(TABLE, encoding="utf-8") as table:
        for line in table:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            row = line.split("\t")
            if row[0] == "button":
                buttons.append(Button(row[1], row[2], *(int(value) for value in row[3:8]), row[8:]))
            else:
                menu.append(MenuItem(row[1], row[2], row[3], row[4:]))
    return buttons, menu


BUTTONS, MENU = _read()


def button(caption):
    return next(b for b in BUTTONS if b.caption == caption)


def item(name):
    return next(m for m in MENU if m.name == name)


def configured_texts(name):
    """A menu command's texts, with the author and e-mail address that the
    build was configured with, from the file the tests' build writes
    (IONVALE_CONFIGURED_AUTHOR names it)."""
    with open(os.environ["IONVALE_CONFIGURED_AUTHOR"], encoding="utf-8") as configured:
        author, email = configured.read().split("\n")[:2]
    return [text.replace("{author}", author).replace("{email}", email) for text in item(name).texts]


# Ferric, the button most tests press: three boxes.
FERRIC = button("Ferric").texts


def in_client(caption):
    """The middle of a button in the window's client area, in pixels at
    scale 1: its place in twips, 15 to a pixel, inside the picture's
    2-pixel border."""
    b = button(caption)
    return 2 + (b.left + b.width // 2) // 15, 2 + (b.top + b.height // 2) // 15
