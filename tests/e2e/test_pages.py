"""The album's three pages: turning between them with the keys and the page
buttons, each page's stickers coming back exactly after turning away and
after a restart, the page files as they are written, and the limit of 100
stickers on a page."""

from album import (CHOSEN, IDM_NEXT_PAGE, IDM_PREV_PAGE, RELEASED, Ears, Sticker, centred, close_face, no_dialog_comes,
                   on_screen, opaque_point, open_album, page_file, palette, saved, started, tool, wait_for_label,
                   wait_for_page, wait_for_palette_look, warm_up)
from plakora import Plakora, bitmap_dialog

PREVIOUS, NEXT = IDM_PREV_PAGE, IDM_NEXT_PAGE

# Overlapping, flipped, partly off the page: each page different.
PAGES = {
    0: [Sticker(200, -40, 500), Sticker(12, 700, 20, True)],
    1: [Sticker(0, 100, 100), Sticker(29, 150, 140, True), Sticker(57, 190, 170), Sticker(223, 790, 530)],
    2: [Sticker(150, 400, 300, True)],
}


def test_the_pages_turn_1_2_0_1_and_back_with_the_label_and_each_comes_back_exactly_after_a_restart(make_plakora):
    copy = make_plakora()
    # Files as another writer might leave them: every layer 0 and a flip of 2.
    files = {page: page_file(stickers, layers=[0] * len(stickers), flipped_value=2)
             for page, stickers in PAGES.items()}
    art = started(copy, pages=files)
    wait_for_page(copy, art, 1, PAGES[1], name="page-1.png")
    wait_for_label(copy, art, 1)

    # Forward with a key, the button and the other key; back the same way.
    for turn, page in [("Next", 2), (NEXT, 0), ("Down", 1), ("Up", 0), (PREVIOUS, 2), ("Prior", 1)]:
        if isinstance(turn, int):
            copy.click(*tool(turn))
            copy.move(*on_screen(420, 10))
        else:
            copy.key(turn)
        wait_for_page(copy, art, page, PAGES[page], name=f"turned-to-{page}.png")
        wait_for_label(copy, art, page)
    # Only looked at: each page file is as the other writer left it.
    for page in PAGES:
        assert copy.read_bytes(f"save2/{['buy_me', 'page01', 'page02'][page]}.sav") == files[page]
    assert copy.quit() == 0

    again = Plakora(copy.folder).start()
    try:
        open_album(again, art)
        wait_for_page(again, art, 1, PAGES[1])
        wait_for_label(again, art, 1)
        again.key("Next")
        wait_for_page(again, art, 2, PAGES[2])
        again.key("Next")
        wait_for_page(again, art, 0, PAGES[0])
        assert again.quit() == 0
    finally:
        again.stop()
    for page in PAGES:
        assert again.read_bytes(f"save2/{['buy_me', 'page01', 'page02'][page]}.sav") == files[page]


def test_the_stickers_changed_on_one_page_stay_with_it_as_the_pages_turn(make_plakora):
    copy = make_plakora()
    art = started(copy, pages={1: PAGES[1], 2: PAGES[2]})
    wait_for_page(copy, art, 1, PAGES[1])
    # The bottom sticker peeled to the top, another flipped, a new one.
    bottom, _, third, _ = PAGES[1]
    copy.press(*on_screen(*opaque_point(art, bottom, avoid=PAGES[1][1:])))
    copy.release(*on_screen(500, 400))
    peeled = centred(art, 0, 500, 400)
    copy.click(*on_screen(*opaque_point(art, third, avoid=[peeled])), button=3)
    copy.click(*palette(5))
    copy.click(*on_screen(650, 200))
    added = centred(art, 5, 650, 200)
    page1 = [PAGES[1][1], PAGES[1][2]._replace(flipped=True), PAGES[1][3], peeled, added]
    wait_for_page(copy, art, 1, page1)

    copy.key("Next")
    wait_for_page(copy, art, 2, PAGES[2])
    copy.click(*on_screen(*opaque_point(art, PAGES[2][0])), button=3)
    page2 = [PAGES[2][0]._replace(flipped=False)]
    wait_for_page(copy, art, 2, page2)
    copy.key("Prior")
    wait_for_page(copy, art, 1, page1, name="page-1-changed.png")
    copy.key("Down")
    wait_for_page(copy, art, 2, page2)
    assert copy.quit() == 0
    assert saved(copy, 1) == page1
    assert saved(copy, 2) == page2


def grid(count, number=3):
    return [Sticker(number, 20 + 70 * (i % 11), 20 + 60 * (i // 11)) for i in range(count)]


def test_with_99_stickers_one_more_can_be_stuck_and_then_each_try_shows_the_full_page_notice(make_plakora):
    copy = make_plakora()
    art = started(copy, pages={1: grid(99)})
    wait_for_page(copy, art, 1, grid(99))

    copy.click(*palette(0))
    copy.move(*on_screen(420, 550))
    hundredth = centred(art, 0, 420, 550)
    wait_for_page(copy, art, 1, grid(99) + [hundredth])
    copy.click(*on_screen(420, 550))
    assert no_dialog_comes(1.0)
    warm_up(copy)

    with Ears() as ears:
        for index in [1, 1, 7]:
            copy.click(*palette(index))
            wait_for_palette_look(copy, art, index, CHOSEN)
            close_face(copy, "NoMoreDialogBkg", name="full-page.png")
            # It pops back up and nothing is carried.
            wait_for_palette_look(copy, art, index, RELEASED)
            copy.move(*on_screen(300, 560))
            wait_for_page(copy, art, 1, grid(99) + [hundredth])
    ears.check()
    assert bitmap_dialog() is None
    assert copy.quit() == 0
    assert saved(copy, 1) == grid(99) + [hundredth]
