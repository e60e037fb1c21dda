"""Where the program puts every picture on its 1024 x 768 screen; the buttons
stand in furniture.py, the album's one table of them.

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
TILE = 8

PAGE_LABEL = (414, 705, 196, 40)

# Corner pieces: 8 x 8 frames cut from one image, placed in the page's corners.
CORNER = 8
CORNER_PLACES = ((0, 0), (844 - CORNER, 0), (0, 588 - CORNER), (844 - CORNER, 588 - CORNER))

PAGE_LABEL_CELLS = 26
PAGES = 3
