"""The setup program and the uninstaller by hand, page by page, as a parent
meets them, under Wine in a prefix of its own: the album's own picture on
their first and last pages, the credits and licences, who will use it and
the folder; to remove it, one page that says what goes and where the album
stays, with the box to remove that too, and a last page that says where the
album was kept.

The tests follow one another through one computer, as in test_install.py."""

import shutil

import pytest
from PIL import Image

from album import PAGE_FILES, Sticker, options_file, page_file
from plakora import screenshot, wait_until
from test_install import ALBUM, PROGRAM_FILES, SETUP, prefix  # noqa: F401
from wizard import NEXT, picture_difference, wait_for, windows

SETUP_CAPTION = "Plakora 2 Setup"
UNINSTALL_CAPTION = "Plakora 2 Uninstall"
PICTURE = SETUP.parent / "generated" / "installer" / "Plakora2-setup.bmp"
FOOTER = "Plakora 2, version 2.0"
# The mean difference, out of 255, between the page's picture and the one
# the build drew, stretched as the page stretches it; the stock one is
# more than 100 away.
SAME_PICTURE = 8
STOCK_WORDS = ["License Agreement", "Please review the license terms", "Choose which features", "Space required"]
BOX = "&Also remove the child's album. Its pages cannot be brought back."


def stock_words(window):
    return [word for text in window.texts() for word in STOCK_WORDS if word in text]


@pytest.fixture
def running(prefix):
    """Starts one of the prefix's programs by hand; it has ended, or is
    ended, when the test ends. The uninstaller goes on in a copy of itself
    after the one started has returned."""
    started = []

    def run(*args):
        started.append(prefix.start(*args))
        return started[-1]

    yield run
    if any(process.poll() is None for process in started) or windows(SETUP_CAPTION) or windows(UNINSTALL_CAPTION):
        prefix.run("wineserver", "-k", check=False)
    for process in started:
        process.wait(timeout=30)
    prefix.settle()


def make_album(folder):
    """An album beside the program, as the child's first sticker leaves it."""
    (folder / "save2").mkdir(parents=True, exist_ok=True)
    (folder / PAGE_FILES[1]).write_bytes(page_file([Sticker(3, 200, 150)]))
    (folder / "options2.dta").write_bytes(options_file(flip=1, remove=1))
    return {name: (folder / name).read_bytes() for name in [PAGE_FILES[1], "options2.dta"]}


def test_by_hand_the_setup_shows_the_albums_picture_its_credits_and_who_will_use_it_and_installs(
        prefix, running, tmp_path):
    picture = Image.open(PICTURE)
    setup = running(SETUP)

    welcome = wait_for(SETUP_CAPTION, "Welcome to Plakora 2")
    assert picture_difference(welcome, picture, tmp_path / "welcome.png") < SAME_PICTURE
    welcome.press(NEXT)

    licences = wait_for(SETUP_CAPTION, "Credits and licences")
    assert "Whose work the pictures and lettering of Plakora 2 come from." in licences.texts()
    assert FOOTER in licences.texts()
    assert not stock_words(licences)
    licences.press(NEXT)

    choice = wait_for(SETUP_CAPTION, "Who will use Plakora 2?")
    # Wine's account is an administrator's, for whom the page chooses everyone.
    choice.click("&Just for me")
    choice.press(NEXT)

    folder = wait_for(SETUP_CAPTION, "Choose Install Location")
    assert FOOTER in folder.texts()
    folder.press(NEXT)

    finish = wait_for(SETUP_CAPTION, "Plakora 2 is installed", timeout=60)
    assert picture_difference(finish, picture, tmp_path / "finish.png") < SAME_PICTURE
    place = prefix.windows_path(prefix.install_folder())
    assert any(text.endswith(f"The child's album is kept in the program's folder,\n{place}")
               for text in finish.texts()), finish.texts()
    # Started from here the album would not be the test's to end.
    finish.click("Start Plakora 2 now")
    finish.press(NEXT)
    assert setup.wait(timeout=30) == 0

    assert sorted(p.name for p in prefix.install_folder().iterdir()) == sorted(PROGRAM_FILES)
    assert prefix.uninstall_entry() is not None


# Where the album is as the uninstaller starts; what its page says of it,
# whether the page has the box, and what its last page says, with {album}
# the album's folder.
WHERE_THE_ALBUM_IS = {
    "beside the program": (
        "The child's album (its pages, in save2, and options2.dta) stays in that folder, so that installing "
        "Plakora 2 there again brings it back as it was left.", True,
        "The child's album is kept in:\n{album}\n"),
    "in the account's roaming folder": (
        "The child's album stays where Plakora 2 kept it, in your own folder:\n{album}", False,
        "The child's album stays where Plakora 2 kept it, in your own folder:\n{album}"),
    "nowhere": ("No album was made with this install, so there is nothing of the child's to keep.", False,
                "Plakora 2 has been removed from this computer."),
}


@pytest.mark.parametrize("where", WHERE_THE_ALBUM_IS)
def test_by_hand_the_uninstaller_says_on_one_page_what_goes_and_where_the_album_stays_and_at_the_end_where(
        prefix, running, tmp_path, where):
    folder = prefix.install_folder()
    album_folder = {"beside the program": folder, "in the account's roaming folder": prefix.roaming_folder() /
                    "Plakora 2", "nowhere": None}[where]
    for earlier in [folder, prefix.roaming_folder() / "Plakora 2"]:
        shutil.rmtree(earlier / "save2", ignore_errors=True)
        (earlier / "options2.dta").unlink(missing_ok=True)
    prefix.wine(SETUP, "/S", "/CurrentUser")
    album = make_album(album_folder) if album_folder else {}
    page_text, has_box, finish_text = WHERE_THE_ALBUM_IS[where]
    album_place = prefix.windows_path(album_folder) if album_folder else None
    running(folder / "Uninstall.exe")

    page = wait_for(UNINSTALL_CAPTION, "Remove Plakora 2")
    texts = page.texts()
    assert prefix.windows_path(folder) in texts
    assert page_text.format(album=album_place) in texts, texts
    assert [c.checked for c in page.controls() if c.visible and c.text == BOX] == ([0] if has_box else [])
    assert "&Uninstall" in texts and FOOTER in texts
    assert not stock_words(page)
    page.press(NEXT)

    finish = wait_for(UNINSTALL_CAPTION, "Plakora 2 has been removed", timeout=60)
    assert picture_difference(finish, Image.open(PICTURE), tmp_path / "removed.png") < SAME_PICTURE
    assert any(finish_text.format(album=album_place) in text for text in finish.texts()), finish.texts()
    finish.press(NEXT)
    prefix.settle()

    if where == "beside the program":
        assert sorted(p.name for p in folder.iterdir()) == sorted(ALBUM)
    else:
        assert not folder.exists()
    assert {name: (album_folder / name).read_bytes() for name in album} == album
    assert prefix.uninstall_entry() is None


def test_by_hand_the_box_removes_the_album_too_and_the_last_page_says_so(prefix, running):
    prefix.wine(SETUP, "/S", "/CurrentUser")
    folder = prefix.install_folder()
    make_album(folder)
    running(folder / "Uninstall.exe")

    page = wait_for(UNINSTALL_CAPTION, "Remove Plakora 2")
    page.click(BOX)
    assert page.control(BOX).checked == 1
    page.press(NEXT)

    finish = wait_for(UNINSTALL_CAPTION, "Plakora 2 has been removed", timeout=60)
    assert "Plakora 2 and the child's album have been removed from this computer." in finish.texts()
    finish.press(NEXT)
    prefix.settle()
    assert not folder.exists()


GUIDE_BOX = "Show the guide for parents"
LEFT_ALBUM = ("A child's album is already on this computer, left by an earlier install just for you, in:\n{folder}\n"
              "Just for me brings it back as it was left.")


@pytest.fixture
def album_left_behind(prefix):
    """An install just for the user, removed silently: its album stays in its
    folder, and nothing else of it is left."""
    prefix.wine(SETUP, "/S", "/CurrentUser")
    folder = prefix.install_folder()
    album = make_album(folder)
    prefix.wine(folder / "Uninstall.exe", "/S")
    prefix.settle()
    assert sorted(p.name for p in folder.iterdir()) == sorted(ALBUM)
    assert prefix.uninstall_entry() is None
    return folder, album


def test_by_hand_over_an_album_left_behind_the_choice_is_just_for_me_and_says_where_the_album_is(
        prefix, running, album_left_behind, tmp_path):
    folder, album = album_left_behind
    running(SETUP)
    wait_for(SETUP_CAPTION, "Welcome to Plakora 2").press(NEXT)
    wait_for(SETUP_CAPTION, "Credits and licences").press(NEXT)

    # Wine's account is an administrator's, for whom the page would choose
    # everyone, and the album would not be shown.
    choice = wait_for(SETUP_CAPTION, "Who will use Plakora 2?")
    assert choice.control("&Just for me").checked == 1
    assert choice.control("&Everyone on this computer").checked == 0
    assert LEFT_ALBUM.format(folder=prefix.windows_path(folder)) in choice.texts(), choice.texts()
    screenshot(tmp_path / "who.png")
    choice.press(NEXT)

    wait_for(SETUP_CAPTION, "Choose Install Location").press(NEXT)
    finish = wait_for(SETUP_CAPTION, "Plakora 2 is installed", timeout=60)
    # It offers the guide for parents, which it installed, and shows it.
    assert finish.control(GUIDE_BOX).checked == 0
    finish.click(GUIDE_BOX)
    finish.click("Start Plakora 2 now")
    finish.press(NEXT)
    wait_until(lambda: windows("Guide for parents.txt"), 30, what="the guide to be shown")
    prefix.run("wineserver", "-k", check=False)
    prefix.settle()
    assert prefix.unix_path(prefix.uninstall_entry()["InstallLocation"]) == folder
    assert (folder / "Guide for parents.txt").is_file()
    assert {name: (folder / name).read_bytes() for name in album} == album
    prefix.wine(folder / "Uninstall.exe", "/S")
    prefix.settle()


def test_silently_without_a_choice_an_album_left_behind_is_installed_over_just_for_me(prefix, album_left_behind):
    folder, album = album_left_behind
    prefix.wine(SETUP, "/S")
    assert prefix.unix_path(prefix.uninstall_entry()["InstallLocation"]) == folder
    assert prefix.uninstall_entry("HKLM") is None
    assert {name: (folder / name).read_bytes() for name in album} == album
    prefix.wine(folder / "Uninstall.exe", "/S")
    prefix.settle()
