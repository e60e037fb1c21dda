"""Where the program puts every picture and button on its 1024 x 768 screen.

Faces are drawn opaque, so each one is painted over a copy of exactly what
lies under it on the screen; these tables say what that is.
"""
SCREEN = (1024, 768)
PAGE = (90, 90, 934, 678)  # left, top, right, bottom
PAGE_SIZE = (844, 588)

TOP_BAR = (0, 0)
BOTTOM_BAR = (0, 678)
LEFT_BAR = (0, 90)
RIGHT_BAR = (934, 90)
BAR_HEIGHT = 90
SIDE_WIDTH = 90

TITLE_PICTURE = (282, 150)
TITLE_SIZE = (460, 468)
START_BUTTON = (450, 538, 124, 50)
TILE = 8

PAGE_LABEL = (414, 705, 196, 40)

# Tool buttons by command, with their face files.
QUIT, PRINT, CLEAR, FLIP, REMOVE, INFORMATION, PREVIOUS, NEXT = range(1001, 1009)
TOOL_BUTTONS = {
    QUIT: ("b0015", (13, 20, 128, 50)),
    PRINT: ("b0014", (885, 15, 64, 60)),
    CLEAR: ("b0001", (416, 15, 64, 60)),
    FLIP: ("b0003", (481, 15, 64, 60)),
    REMOVE: ("b0016", (546, 15, 64, 60)),
    INFORMATION: ("b0012", (951, 15, 64, 60)),
    PREVIOUS: ("b0018", (350, 694, 64, 60)),
    NEXT: ("b0002", (609, 694, 64, 60)),
}

TAB_SIZE = (60, 65)
TAB_X = (150, 215, 280, 345, 619, 684, 749, 814)
TAB_Y = 9


def tab_rect(set_index):
    return (TAB_X[set_index], TAB_Y) + TAB_SIZE


def tab_name(set_index):
    return f"b{set_index + 4:04d}"


PALETTE_SIZE = (60, 60)


def palette_position(index):
    """Top-left corner of palette button index 0 to 27, running round the page."""
    if index < 9:
        return (15, 109 + 65 * index)
    if index < 14:
        return (15 + 65 * (index - 9), 694)
    if index < 19:
        return (689 + 65 * (index - 14), 694)
    return (949, 629 - 65 * (index - 19))


def palette_rect(index):
    return palette_position(index) + PALETTE_SIZE


def sticker_name(set_index, index):
    return f"s{set_index + 1:02d}{index + 1:02d}"


def face_name(set_index, index):
    return f"b{set_index + 1:02d}{index + 1:02d}"


# Corner pieces: 8 x 8 frames cut from one image, placed in the page's corners.
CORNER = 8
CORNER_PLACES = ((0, 0), (844 - CORNER, 0), (0, 588 - CORNER), (844 - CORNER, 588 - CORNER))

PAGE_LABEL_CELLS = 26
PAGES = 3
