"""The eight sticker sets: which picture each sticker shows and how big it is.

Each set has 28 stickers in palette order. A sticker is an emoji glyph and a
size class; the size follows the subject, so an elephant comes out big and a
ladybird small. A set's emblem is the index of the sticker its tab shows.
"""
from dataclasses import dataclass

# Longest side of the finished sticker, white border and outline included.
SIZES = {"S": 86, "M": 108, "L": 132, "XL": 156}


@dataclass(frozen=True)
class Sticker:
    glyph: str
    size: str
    name: str


@dataclass(frozen=True)
class StickerSet:
    name: str
    colour: tuple  # the set's own colour: palette buttons and its tab
    emblem: int  # index of the sticker shown on the set's tab
    stickers: tuple
    rim: tuple = None  # a darker ring round the buttons, where the colour is close to the frame's


def _stickers(rows):
    return tuple(Sticker(glyph, size, name) for glyph, size, name in rows)


SETS = (
    StickerSet("animals", (255, 140, 40), 0, _stickers([
        ("\U0001F415", "L", "dog"), ("\U0001F408", "M", "cat"),
        ("\U0001F407", "M", "rabbit"), ("\U0001F439", "S", "hamster"),
        ("\U0001F401", "S", "mouse"), ("\U0001F404", "XL", "cow"),
        ("\U0001F416", "L", "pig"), ("\U0001F411", "L", "sheep"),
        ("\U0001F410", "L", "goat"), ("\U0001F40E", "XL", "horse"),
        ("\U0001F413", "M", "rooster"), ("\U0001F425", "S", "chick"),
        ("\U0001F423", "S", "hatching chick"), ("\U0001F986", "M", "duck"),
        ("\U0001F983", "M", "turkey"), ("\U0001F422", "M", "turtle"),
        ("\U0001F40C", "S", "snail"), ("\U0001F41E", "S", "ladybird"),
        ("\U0001F41D", "S", "bee"), ("\U0001F98B", "M", "butterfly"),
        ("\U0001F41B", "S", "caterpillar"), ("\U0001F994", "S", "hedgehog"),
        ("\U0001F43F", "S", "chipmunk"), ("\U0001F989", "M", "owl"),
        ("\U0001F438", "S", "frog"), ("\U0001F99C", "M", "parrot"),
        ("\U0001F429", "M", "poodle"), ("\U0001FACF", "L", "donkey"),
    ])),
    StickerSet("wild animals", (250, 200, 30), 2, _stickers([
        ("\U0001F418", "XL", "elephant"), ("\U0001F992", "XL", "giraffe"),
        ("\U0001F981", "L", "lion"), ("\U0001F405", "L", "tiger"),
        ("\U0001F993", "L", "zebra"), ("\U0001F98F", "XL", "rhinoceros"),
        ("\U0001F99B", "XL", "hippopotamus"), ("\U0001F412", "M", "monkey"),
        ("\U0001F98D", "L", "gorilla"), ("\U0001F40A", "L", "crocodile"),
        ("\U0001F40D", "M", "snake"), ("\U0001F998", "L", "kangaroo"),
        ("\U0001F428", "M", "koala"), ("\U0001F43C", "M", "panda"),
        ("\U0001F43B", "L", "bear"), ("\U0001F98A", "M", "fox"),
        ("\U0001F43A", "M", "wolf"), ("\U0001F98C", "L", "deer"),
        ("\U0001F9AC", "XL", "bison"), ("\U0001F42B", "XL", "camel"),
        ("\U0001F999", "L", "llama"), ("\U0001F9A5", "M", "sloth"),
        ("\U0001F9A6", "M", "otter"), ("\U0001F9A8", "S", "skunk"),
        ("\U0001F9A9", "L", "flamingo"), ("\U0001F99A", "L", "peacock"),
        ("\U0001F406", "L", "leopard"), ("\U0001F985", "M", "eagle"),
    ])),
    StickerSet("sea", (70, 222, 196), 0, _stickers([
        ("\U0001F420", "M", "tropical fish"), ("\U0001F41F", "S", "fish"),
        ("\U0001F421", "M", "blowfish"), ("\U0001F988", "XL", "shark"),
        ("\U0001F42C", "L", "dolphin"), ("\U0001F433", "L", "spouting whale"),
        ("\U0001F40B", "XL", "whale"), ("\U0001F419", "L", "octopus"),
        ("\U0001F991", "M", "squid"), ("\U0001F980", "M", "crab"),
        ("\U0001F99E", "M", "lobster"), ("\U0001F990", "S", "shrimp"),
        ("\U0001F41A", "S", "shell"), ("\U0001FAB8", "M", "coral"),
        ("\U0001FABC", "M", "jellyfish"), ("\U0001F9AD", "L", "seal"),
        ("\U0001F427", "M", "penguin"), ("\u2693", "M", "anchor"),
        ("\U0001F30A", "L", "wave"), ("\U0001F3DD", "XL", "island"),
        ("\U0001F3D6", "L", "beach umbrella"), ("\U0001FAA3", "S", "bucket"),
        ("\u26F5", "L", "sailing boat"), ("\U0001F93F", "S", "diving mask"),
        ("\U0001F9AA", "S", "oyster"), ("\U0001F6DF", "M", "ring buoy"),
        ("\U0001F9DC", "L", "mermaid"), ("\U0001F9A2", "L", "swan"),
    ]), rim=(0, 96, 112)),
    StickerSet("food", (240, 70, 90), 0, _stickers([
        ("\U0001F34E", "S", "apple"), ("\U0001F34C", "S", "banana"),
        ("\U0001F353", "S", "strawberry"), ("\U0001F347", "S", "grapes"),
        ("\U0001F349", "M", "watermelon"), ("\U0001F34A", "S", "tangerine"),
        ("\U0001F350", "S", "pear"), ("\U0001F352", "S", "cherries"),
        ("\U0001F34D", "M", "pineapple"), ("\U0001F95D", "S", "kiwi"),
        ("\U0001F955", "S", "carrot"), ("\U0001F33D", "M", "corn"),
        ("\U0001F966", "S", "broccoli"), ("\U0001F35E", "M", "bread"),
        ("\U0001F9C0", "M", "cheese"), ("\U0001F95A", "S", "egg"),
        ("\U0001F355", "M", "pizza"), ("\U0001F354", "M", "burger"),
        ("\U0001F35F", "M", "chips"), ("\U0001F95E", "M", "pancakes"),
        ("\U0001F9C1", "S", "cupcake"), ("\U0001F382", "L", "birthday cake"),
        ("\U0001F369", "S", "doughnut"), ("\U0001F36A", "S", "biscuit"),
        ("\U0001F366", "M", "ice cream"), ("\U0001F36D", "M", "lollipop"),
        ("\U0001F95B", "S", "milk"), ("\U0001F37F", "M", "popcorn"),
    ])),
    StickerSet("vehicles", (150, 90, 230), 5, _stickers([
        ("\U0001F697", "L", "car"), ("\U0001F695", "L", "taxi"),
        ("\U0001F68C", "XL", "bus"), ("\U0001F693", "L", "police car"),
        ("\U0001F691", "L", "ambulance"), ("\U0001F692", "XL", "fire engine"),
        ("\U0001F69A", "XL", "lorry"), ("\U0001F69C", "L", "tractor"),
        ("\U0001F3CE", "L", "racing car"), ("\U0001F3CD", "M", "motorbike"),
        ("\U0001F6B2", "M", "bicycle"), ("\U0001F6F4", "S", "scooter"),
        ("\U0001F682", "XL", "steam engine"), ("\U0001F685", "XL", "fast train"),
        ("\U0001F683", "L", "railway carriage"), ("\U0001F681", "L", "helicopter"),
        ("\u2708", "XL", "aeroplane"), ("\U0001F6E9", "L", "small plane"),
        ("\U0001F6A4", "L", "speedboat"), ("\U0001F6A2", "XL", "ship"),
        ("\U0001F6F6", "M", "canoe"), ("\U0001F6A0", "L", "cable car"),
        ("\U0001F699", "L", "jeep"), ("\U0001F6FB", "L", "pickup truck"),
        ("\U0001F6F5", "M", "moped"), ("\U0001F6A6", "S", "traffic light"),
        ("\u26FD", "S", "petrol pump"), ("\U0001FA82", "M", "parachute"),
    ])),
    StickerSet("nature and weather", (70, 190, 80), 1, _stickers([
        ("\U0001F31E", "L", "sun"), ("\U0001F308", "XL", "rainbow"),
        ("\u26C5", "L", "sun and cloud"), ("\U0001F327", "L", "rain cloud"),
        ("\u26C4", "L", "snowman"), ("\u2744", "S", "snowflake"),
        ("\u26A1", "M", "lightning"), ("\U0001F32A", "L", "whirlwind"),
        ("\u2614", "M", "umbrella"), ("\U0001F33B", "L", "sunflower"),
        ("\U0001F337", "S", "tulip"), ("\U0001F339", "S", "rose"),
        ("\U0001F338", "S", "cherry blossom"), ("\U0001F33A", "M", "hibiscus"),
        ("\U0001F344", "S", "mushroom"), ("\U0001F333", "XL", "tree"),
        ("\U0001F332", "XL", "fir tree"), ("\U0001F334", "XL", "palm tree"),
        ("\U0001F335", "L", "cactus"), ("\U0001F340", "S", "four-leaf clover"),
        ("\U0001F341", "S", "maple leaf"), ("\U0001F342", "M", "autumn leaves"),
        ("\U0001F330", "S", "chestnut"), ("\U0001F30B", "XL", "volcano"),
        ("\U0001F4A7", "S", "raindrop"), ("\U0001F331", "S", "seedling"),
        ("\U0001FABA", "M", "nest with eggs"), ("\U0001F3D4", "XL", "mountain"),
    ])),
    StickerSet("toys and music", (245, 95, 180), 0, _stickers([
        ("\U0001F9F8", "L", "teddy bear"), ("\U0001FA80", "S", "yo-yo"),
        ("\U0001FA81", "L", "kite"), ("\U0001F388", "M", "balloon"),
        ("\U0001F381", "M", "present"), ("\U0001FA85", "L", "pinata"),
        ("\U0001FA86", "M", "nesting dolls"), ("\U0001F9E9", "S", "puzzle piece"),
        ("\U0001F3B2", "S", "dice"), ("\u26BD", "S", "football"),
        ("\U0001F3C0", "S", "basketball"), ("\U0001F3BE", "S", "tennis ball"),
        ("\U0001F941", "M", "drum"), ("\U0001F3B8", "L", "guitar"),
        ("\U0001F3BA", "M", "trumpet"), ("\U0001F3B7", "M", "saxophone"),
        ("\U0001F3B9", "L", "keyboard"), ("\U0001FA97", "M", "accordion"),
        ("\U0001F3BB", "L", "violin"), ("\U0001FA87", "M", "maracas"),
        ("\U0001F3B6", "S", "music notes"), ("\U0001F514", "S", "bell"),
        ("\U0001F6FC", "M", "roller skate"), ("\U0001F3A8", "M", "paint palette"),
        ("\U0001F58D", "S", "crayon"), ("\U0001F3A0", "XL", "carousel horse"),
        ("\U0001F3A1", "XL", "big wheel"), ("\U0001F6DD", "L", "slide"),
    ])),
    StickerSet("space and fairy tale", (60, 80, 200), 0, _stickers([
        ("\U0001F680", "XL", "rocket"), ("\U0001F6F8", "L", "flying saucer"),
        ("\U0001F30D", "L", "earth"), ("\U0001FA90", "L", "ringed planet"),
        ("\U0001F31B", "M", "moon face"), ("\U0001F31D", "M", "full moon"),
        ("\u2B50", "S", "star"), ("\U0001F31F", "S", "glowing star"),
        ("\U0001F9D1\u200D\U0001F680", "L", "astronaut"), ("\U0001F3A9", "S", "magic hat"),
        ("\U0001F6F0", "L", "satellite"), ("\U0001F47D", "M", "alien"),
        ("\U0001F916", "M", "robot"), ("\U0001F52D", "M", "telescope"),
        ("\U0001F3F0", "XL", "castle"), ("\U0001F451", "S", "crown"),
        ("\U0001F984", "L", "unicorn"), ("\U0001F409", "XL", "dragon"),
        ("\U0001F9DA", "M", "fairy"), ("\U0001F9D9", "L", "wizard"),
        ("\U0001F9DE", "L", "genie"), ("\U0001F9DD", "M", "elf"),
        ("\U0001FA84", "S", "magic wand"), ("\U0001F52E", "S", "crystal ball"),
        ("\U0001F478", "M", "princess"), ("\U0001F934", "M", "prince"),
        ("\U0001F48E", "S", "jewel"), ("\U0001F47B", "M", "ghost"),
    ])),
)
