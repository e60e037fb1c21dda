"""Makes Plakora 2's image data files: stickers, button faces, screens and pages."""
